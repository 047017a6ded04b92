// The parser of the Flash host helper's messages on arbitrary bytes: it
// takes one whole, well-formed answer within the wire's bounds or refuses.
#include <QByteArrayView>
#include <cstdlib>

#include "render/flash_wire.h"
#include "render/ruffle_flash_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::FlashAnswer answer;
  if (!orvane::ParseFlashAnswer(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &answer))
    return 0;
  if (answer.kind == orvane::kFlashFrame &&
      (answer.width < 1 || answer.height < 1 || answer.width > int(orvane::kFlashWireMaxSide) ||
       answer.height > int(orvane::kFlashWireMaxSide) ||
       answer.pixels.size() != qsizetype(answer.width) * answer.height * 4 ||
       answer.calls.size() > qsizetype(orvane::kFlashWireMaxCalls)))
    std::abort();
  return 0;
}
