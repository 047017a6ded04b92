// Frame files from anywhere: the reader's checks, reading pages and strip
// pieces, the staleness test, and the display library's frame-file item.
#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "Common/framefile.h"
#include "generator/media_items.h"

namespace {

void ReadAll(const uint8_t* data, size_t size, common::FrameFileUse use) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  buffer->open(QIODevice::ReadOnly);
  common::FrameFileReader reader;
  if (reader.Open(std::move(buffer), use) != common::FrameFileStatus::Ok) return;
  for (int i = 0; i < 64; ++i) {
    if (use == common::FrameFileUse::Strip) {
      common::FrameFileReader::StripPiece piece;
      if (!reader.ReadStripPiece(i % 2 == 1, &piece)) break;
      if (piece.columns < 0 || piece.x < 0 || piece.x + piece.columns > reader.header().width) __builtin_trap();
    } else if (!reader.ReadNextFrame()) {
      break;
    }
    if (i == 0 && reader.header().width * int64_t{reader.header().height} <= 4096) (void)reader.FrameImage();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAll(data, size, common::FrameFileUse::Pages);
  ReadAll(data, size, common::FrameFileUse::Strip);

  // The same bytes as a file for the staleness test and the library.
  static const int fd = memfd_create("framefile", 0);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const common::FrameFileHeader h =
      size >= 24 ? common::GetFrameFileHeader(data) : common::FrameFileHeader{};
  (void)common::IsFrameFileStale(QString::fromLatin1(path), h.width, h.height, h.backColor);

  // An area that fits the header's frames when they are small, so that the
  // pages get encoded; the last bytes choose the effect and the colour type.
  const bool vp = size > 0 && (data[size - 1] & 0x80);
  const int colorType = size > 0 ? 1 + data[size - 1] % 4 : 1;
  const int effect = size > 1 ? 93 + data[size - 2] % 6 : 0;
  const int w = (h.width >= 1 && h.width <= 256) ? h.width : 8;
  const int hh = (h.height >= 1 && h.height <= 256) ? h.height : 8;
  tivrel::ImageTextItem item;
  item.fileKind = ITEM_PAK;
  item.text = QString::fromLatin1(path).toStdU16String();
  item.playParams.entryEffect = effect;
  const int left = size > 2 ? data[size - 3] % 8 : 0;
  const tivrel::InclusiveRect rect{left, 0, left + (vp ? 2 * w : w) - 1, (vp ? 2 * hh : hh) - 1};
  const tivrel::GenContext ctx{512, 512, vp ? 1 : colorType, vp};
  const int rc = tivrel::CopyPakItem(item, rect, ctx);
  if (rc == 0) {
    size_t plane = 0;
    if (item.pageData.size() != tivrel::FrameDataSize(rect, ctx.colorType, item.pageCount, &plane)) __builtin_trap();
  }
  return 0;
}
