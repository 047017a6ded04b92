/*
 * Frames one block of a payload as a request packet and judges the replies to it. BuildPacket
 * writes into the caller's buffer, AnnouncedReplyLength tells from a header alone how long a reply
 * is, and CheckReply turns a received reply into a result code.
 */
#include "link/protocol.h"

#include <algorithm>
#include <cstring>

#include "generator/bytes.h"
#include "tivrel.h"

namespace tivrel {

size_t BuildPacket(uint8_t* out, int cardAddress, uint16_t command, uint32_t blockIndex, const uint8_t* payload,
                   uint32_t length) {
  const uint64_t offset = uint64_t(blockIndex) * kBlockData;
  // With length 1000, block 1 starts at 512 and carries 488 bytes; a block past the end carries
  // none.
  const size_t n = offset < length ? static_cast<size_t>(std::min<uint64_t>(kBlockData, length - offset)) : 0;
  PutLE32(out, kMagic);
  out[4] = static_cast<uint8_t>(cardAddress);
  out[5] = 1;
  PutLE16(out + 6, command);
  PutLE16(out + 8, 0);
  PutLE32(out + 10, blockIndex);
  PutLE32(out + 14, length);
  PutLE16(out + 18, static_cast<int64_t>(n));
  if (n) std::memcpy(out + kPacketHeader, payload + offset, n);
  uint8_t* trailer = out + kPacketHeader + n;
  trailer[0] = 0;
  trailer[1] = 0;
  trailer[2] = 0x0D;
  trailer[3] = 0x0A;
  return n + kPacketHeader + kPacketTrailer;
}

size_t AnnouncedReplyLength(const uint8_t* header) { return kPacketHeader + GetLE16(header + 18) + kPacketTrailer; }

bool HasReplyMagic(const uint8_t* reply) { return GetLE32(reply) == kMagic; }

int CheckReply(const uint8_t* reply, size_t n, bool checkStatus) {
  // The length is tested first, so the magic is read only from a reply long enough to hold it.
  if (n < kMinReply || !HasReplyMagic(reply)) return KX_ERR_BAD_REPLY;
  if (!checkStatus) return 0;
  const uint32_t status = GetLE32(reply + kPacketHeader);
  return status <= 1 ? 0 : static_cast<int>(status);
}

}  // namespace tivrel
