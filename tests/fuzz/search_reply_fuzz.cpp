// Search replies from anyone on the network: a datagram of up to 512 bytes
// (the search's receive buffer) parsed into a settings record.
#include <cstdint>
#include <cstring>

#include "link/protocol.h"
#include "link/udp_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > tivrel::kSearchBuffer) size = tivrel::kSearchBuffer;
  // Exactly what arrived, in a buffer of its own size, so that a read past
  // the datagram is caught.
  uint8_t* datagram = new uint8_t[size ? size : 1];
  std::memcpy(datagram, data, size);
  if (size >= tivrel::kMinReply && tivrel::HasReplyMagic(datagram)) {
    LedSettingInfo record{};
    tivrel::ParseSearchReply(datagram, size, record);
    // Every text is terminated within its field.
    const kxchar* texts[] = {record.name, record.ipAddress, record.subnetMask, record.gateway, record.macAddress,
                             record.secondAddress};
    const size_t sizes[] = {16, 16, 16, 16, 18, 16};
    for (size_t t = 0; t < 6; ++t)
      if (texts[t][sizes[t] - 1] != 0) __builtin_trap();
    if (record.grayLevel < 0 || record.grayMode < 0) __builtin_trap();
  }
  delete[] datagram;
  return 0;
}
