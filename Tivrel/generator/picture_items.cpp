// Still pictures, animated GIF pictures and frame files as pages of a
// picture-and-text area.
#include <QBrush>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <new>

#include "Common/framefile.h"
#include "generator/media_items.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace media {

uint8_t* AllocatePages(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx, int pageCount,
                       size_t* planeBytes, size_t* pageStep) {
  if (pageCount < 1 || pageCount > 0xFFFF) return nullptr;
  size_t plane = 0;
  const size_t size = FrameDataSize(rect, ctx.colorType, pageCount, &plane);
  item.pageData.assign(size, 0xFF);
  item.pageCount = pageCount;
  *planeBytes = plane;
  *pageStep = ctx.colorType >= 4 ? plane : plane * static_cast<size_t>(ctx.colorType);
  return item.pageData.data() + static_cast<size_t>(pageCount) * 8;
}

void EncodeWorkingPicture(const uint8_t* top, ptrdiff_t rowStep, const InclusiveRect& rect, const GenContext& ctx,
                          size_t planeBytes, uint8_t* page) {
  const PixelRows rows{top, rowStep};
  if (ctx.virtualPixel) {
    EncodeBitPlanesHalf(rows, WorkingWidth(rect, ctx), WorkingHeight(rect, ctx), page,
                        planeBytes / static_cast<size_t>(rect.height()), BitOffset(rect));
  } else {
    EncodeBitPlanes(rows, rect.width(), rect.height(), page, planeBytes, BitOffset(rect), ctx.colorType);
  }
}

}  // namespace media

namespace {

using media::WorkingHeight;
using media::WorkingWidth;

constexpr int kGifEffect = 93;

// The working picture: black, of the working size. A working size of zero
// (a one-pixel side in virtual-pixel mode) gives a null picture that draws
// nothing and encodes nothing.
QImage MakeWorkingPicture(const InclusiveRect& rect, const GenContext& ctx) {
  const int w = WorkingWidth(rect, ctx), h = WorkingHeight(rect, ctx);
  if (w <= 0 || h <= 0) return {};
  QImage work(w, h, QImage::Format_RGB32);
  if (work.isNull()) throw std::bad_alloc();
  work.fill(Qt::black);
  return work;
}

void EncodeQImage(const QImage& work, const InclusiveRect& rect, const GenContext& ctx, size_t planeBytes,
                  uint8_t* page) {
  if (work.isNull()) return;
  const QImage bgr = work.convertToFormat(QImage::Format_BGR888);
  if (bgr.isNull()) throw std::bad_alloc();
  media::EncodeWorkingPicture(bgr.constBits(), bgr.bytesPerLine(), rect, ctx, planeBytes, page);
}

// Pictures are read from a file we opened ourselves, so the reader never
// goes looking for other files by name, and the format comes from the content.
bool OpenPicture(const std::u16string& path, QFile& file, QImageReader& reader) {
  file.setFileName(QString::fromStdU16String(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  reader.setDevice(&file);
  return true;
}

// A colour table shorter than the indices a damaged file uses is made whole
// with black, so that such pixels are black rather than whatever the
// conversion makes of them.
void FillColourTable(QImage& picture) {
  if (picture.format() != QImage::Format_Indexed8) return;
  QList<QRgb> table = picture.colorTable();
  if (table.size() >= 256) return;
  table.resize(256, qRgb(0, 0, 0));
  picture.setColorTable(table);
}

// Reads a still picture into an image that starts filled with index or
// colour 0, so that pixels a damaged file leaves unset (run-length pictures
// that end early or skip ahead) are the same on every run. The image is made
// beforehand only within the reader's own allocation limit.
QImage ReadStillPicture(QImageReader& reader) {
  QImage picture;
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  if (size.isValid() && !size.isEmpty() && format != QImage::Format_Invalid) {
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit == 0 || bytes <= limit) {
      picture = QImage(size, format);
      if (!picture.isNull()) {
        if (format == QImage::Format_Indexed8) picture.setColorCount(256);
        picture.fill(0);
      }
    }
  }
  if (!reader.read(&picture)) return {};
  FillColourTable(picture);
  return picture;
}

void DrawStretched(QImage& work, const QImage& picture) {
  QPainter p(&work);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(0, 0, work.width(), work.height()), picture);
}

// Every tile shows the picture's top-left block from its own corner, the
// last column and row cut to what is left of the working picture.
void DrawTiled(QImage& work, const QImage& picture) {
  QPainter p(&work);
  p.setBrushOrigin(0, 0);
  p.fillRect(QRect(0, 0, work.width(), work.height()), QBrush(picture));
}

int RenderImage(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  QFile file;
  QImageReader reader;
  if (!OpenPicture(item.text, file, reader)) return KX_ERR_DRAWING;
  const QImage picture = ReadStillPicture(reader);
  if (picture.isNull()) return KX_ERR_DRAWING;
  QImage work = MakeWorkingPicture(rect, ctx);
  if (!work.isNull()) DrawStretched(work, picture);

  size_t plane = 0, step = 0;
  uint8_t* page = media::AllocatePages(item, rect, ctx, 1, &plane, &step);
  const ItemPlayParams& pp = item.playParams;
  WritePageHeader(item.pageData.data(), pp.entryEffect, pp.speed, pp.delayTime, rect.height(), rect.width());
  EncodeQImage(work, rect, ctx, plane, page);
  return 0;
}

int RenderGif(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  QFile file;
  QImageReader reader;
  if (!OpenPicture(item.text, file, reader)) return KX_ERR_DRAWING;
  if (!reader.canRead()) return KX_ERR_DRAWING;
  const int frames = std::max(1, reader.imageCount());
  if (frames > 0xFFFF) return KX_ERR_OUT_OF_RANGE;

  int speed = item.playParams.speed;
  if (speed <= 0) speed = frames == 1 ? 5 : std::min(255, FirstGifFrameDelay(item.text) * 10 / 30);

  QImage work = MakeWorkingPicture(rect, ctx);
  size_t plane = 0, step = 0;
  uint8_t* page = media::AllocatePages(item, rect, ctx, frames, &plane, &step);
  for (int i = 0; i < frames; ++i)
    WritePageHeader(item.pageData.data() + 8 * static_cast<size_t>(i), kGifEffect, speed, 0, rect.height(),
                    rect.width());
  for (int i = 0; i < frames; ++i, page += step) {
    QImage frame = reader.read();
    if (frame.isNull()) return KX_ERR_DRAWING;
    FillColourTable(frame);
    if (work.isNull()) continue;
    work.fill(Qt::black);
    if (item.tile == 0)
      DrawStretched(work, frame);
    else
      DrawTiled(work, frame);
    EncodeQImage(work, rect, ctx, plane, page);
  }
  return 0;
}

int CopyPak(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  common::FrameFileReader reader;
  switch (reader.Open(QString::fromStdU16String(item.text))) {
    case common::FrameFileStatus::Ok: break;
    case common::FrameFileStatus::CannotOpen: return KX_ERR_OPEN_FILE;
    default: return KX_ERR_NOT_FRAME_FILE;
  }
  const common::FrameFileHeader& h = reader.header();
  if (h.width != WorkingWidth(rect, ctx) || h.height != WorkingHeight(rect, ctx)) return KX_ERR_NOT_FRAME_FILE;

  // The last-frame extent gives a page's height (continuous moves up and
  // down) or width (left and right); where it is used it must lie in the frame.
  const int effect = item.playParams.entryEffect;
  const bool extentIsHeight = effect == 94 || (effect == 95 && h.frameCount > 1);
  const bool extentIsWidth = effect == 96 || effect == 97;
  if (extentIsHeight && (h.lastExtent < 1 || h.lastExtent > h.height)) return KX_ERR_NOT_FRAME_FILE;
  if (extentIsWidth && (h.lastExtent < 1 || h.lastExtent > h.width)) return KX_ERR_NOT_FRAME_FILE;
  const int extent = !(extentIsHeight || extentIsWidth) ? 0 : ctx.virtualPixel ? h.lastExtent * 2 : h.lastExtent;

  size_t plane = 0, step = 0;
  uint8_t* page = media::AllocatePages(item, rect, ctx, h.frameCount, &plane, &step);
  const ItemPlayParams& pp = item.playParams;
  for (int i = 0; i < h.frameCount; ++i, page += step) {
    int height = rect.height(), width = rect.width();
    const bool last = i == h.frameCount - 1;
    if (last && effect == 94) height = extent;
    if (last && (effect == 96 || effect == 97)) width = extent;
    if (!last && i == 0 && effect == 95) height = extent;
    WritePageHeader(item.pageData.data() + 8 * static_cast<size_t>(i), effect, pp.speed, pp.delayTime, height,
                    width);
    if (!reader.ReadNextFrame()) return KX_ERR_OPEN_FILE;
    EncodeAreaBitmap(plane, BitOffset(rect), rect.width(), rect.height(), reader.frame(), page, reader.stride(),
                     ctx.colorType, ctx.virtualPixel);
  }
  return 0;
}

// Reads `size` bytes, false at the end of the file.
bool ReadExactly(QFile& f, char* out, qint64 size) { return f.read(out, size) == size; }

bool SkipExactly(QFile& f, qint64 size) {
  const qint64 to = f.pos() + size;
  return to <= f.size() && f.seek(to);
}

}  // namespace

int FirstGifFrameDelay(const std::u16string& path) {
  QFile f(QString::fromStdU16String(path));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  char head[13];
  if (!ReadExactly(f, head, 13) || std::string_view(head, 3) != "GIF") return 0;
  const uint8_t packed = static_cast<uint8_t>(head[10]);
  if ((packed & 0x80) && !SkipExactly(f, 3 * (qint64{1} << ((packed & 7) + 1)))) return 0;
  int delay = 0;
  // Every pass consumes at least one byte, so the walk ends with the file.
  for (;;) {
    char intro;
    if (!f.getChar(&intro)) return delay;
    if (static_cast<uint8_t>(intro) == 0x2C) return delay;  // the first frame
    if (static_cast<uint8_t>(intro) != 0x21) return delay;  // trailer or damage
    char label;
    if (!f.getChar(&label)) return delay;
    bool first = true;
    for (;;) {
      char len;
      if (!f.getChar(&len)) return delay;
      const int n = static_cast<uint8_t>(len);
      if (n == 0) break;
      char data[255];
      if (!ReadExactly(f, data, n)) return delay;
      if (first && static_cast<uint8_t>(label) == 0xF9 && n >= 4)
        delay = static_cast<uint8_t>(data[1]) | (static_cast<uint8_t>(data[2]) << 8);
      first = false;
    }
  }
}

int RenderImageItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return RenderImage(item, rect, ctx); });
}

int RenderGifItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return RenderGif(item, rect, ctx); });
}

int CopyPakItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return CopyPak(item, rect, ctx); });
}

}  // namespace tivrel
