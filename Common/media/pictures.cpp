#include "Common/media/pictures.h"

#include <QBrush>
#include <QPainter>
#include <new>
#include <string_view>

namespace common {
namespace {

// The working picture: black, of the working size. A working size of zero
// (a one-pixel side in virtual-pixel mode) gives a null picture that draws
// nothing.
QImage MakeWorkingPicture(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage work(width, height, QImage::Format_RGB32);
  if (work.isNull()) throw std::bad_alloc();
  work.fill(Qt::black);
  return work;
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

// Reads `size` bytes, false at the end of the file.
bool ReadExactly(QFile& f, char* out, qint64 size) { return f.read(out, size) == size; }

bool SkipExactly(QFile& f, qint64 size) {
  const qint64 to = f.pos() + size;
  return to <= f.size() && f.seek(to);
}

}  // namespace

bool OpenPicture(const std::u16string& path, QFile& file, QImageReader& reader) {
  file.setFileName(QString::fromStdU16String(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  reader.setDevice(&file);
  return true;
}

// The picture starts filled with index or colour 0, so that pixels a damaged
// file leaves unset (run-length pictures that end early or skip ahead) are
// the same on every run. It is made beforehand only within the reader's own
// allocation limit.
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

bool DrawPicturePage(QImageReader& reader, int width, int height, const PageTiming& timing, PageSink& sink) {
  const QImage picture = ReadStillPicture(reader);
  if (picture.isNull()) return false;
  QImage work = MakeWorkingPicture(width, height);
  if (!work.isNull()) DrawStretched(work, picture);
  sink.Begin(1);
  sink.Page(work, timing);
  return true;
}

bool DrawGifPages(QImageReader& reader, int frameCount, int width, int height, bool tile, const PageTiming& timing,
                  PageSink& sink) {
  QImage work = MakeWorkingPicture(width, height);
  sink.Begin(frameCount);
  for (int i = 0; i < frameCount; ++i) {
    QImage frame = reader.read();
    if (frame.isNull()) return false;
    FillColourTable(frame);
    if (!work.isNull()) {
      work.fill(Qt::black);
      if (tile)
        DrawTiled(work, frame);
      else
        DrawStretched(work, frame);
    }
    sink.Page(work, timing);
  }
  return true;
}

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

}  // namespace common
