/*
 * Draws by writing QRgb values straight into scan lines without checking the pixel format, so
 * callers must pass 32-bit pictures. Polygon and rectangle outlines are built from lines, which
 * plot single bounds-checked pixels, while ellipses go to QPainter. Same-size copies clip the
 * rectangle once and then run over whole rows. Stretches and blends first build a table of source
 * columns and rows, then walk it.
 */
#include "Common/draw/raster.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace common::raster {

namespace {

inline void Plot(QImage& img, int x, int y, QRgb colour, const QRect* clip) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  if (clip && !clip->contains(x, y)) return;
  reinterpret_cast<QRgb*>(img.scanLine(y))[x] = colour;
}

}  // namespace

QImage BlackPicture(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::black);
  return img;
}

void Line(QImage& img, QPoint a, QPoint b, QRgb colour, bool dotted, const QRect* clip) {
  if (img.isNull()) return;
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = std::abs(b.y() - y);
  const int sx = b.x() > x ? 1 : -1, sy = b.y() > y ? 1 : -1;
  const int steps = dx > dy ? dx : dy;
  // Error term of the major axis, as Bresenham's algorithm keeps it.
  int err = (dx > dy ? dx : -dy) / 2;
  for (int i = 0; i < steps; ++i) {
    // Dashes count steps from a, including pixels that are clipped away, so clipping does not
    // shift the pattern.
    if (!dotted || (i / kDotLength) % 2 == 0) Plot(img, x, y, colour, clip);
    // Both tests need the error from before this step, since the first one changes err. From (0,
    // 0) to (3, 1), err starts at 1 and runs 0, 2, 1, which plots (0, 0), (1, 0) and (2, 1).
    const int e = err;
    if (e > -dx) {
      err -= dy;
      x += sx;
    }
    if (e < dy) {
      err += dx;
      y += sy;
    }
  }
}

void PolygonOutline(QImage& img, const QPoint* points, int count, QRgb colour) {
  // Each edge leaves out its end point and the next edge starts there, so corners are not missed;
  // the modulo closes the outline.
  for (int i = 0; i < count; ++i) Line(img, points[i], points[(i + 1) % count], colour);
}

void RectangleOutline(QImage& img, int left, int top, int right, int bottom, QRgb colour) {
  if (right - left < 1 || bottom - top < 1) return;
  // Boxes one pixel wide or high become a single line. A 1 x 1 box gets its one pixel here, where
  // four edges of zero length would draw nothing.
  if (right - left == 1) return Line(img, {left, top}, {left, bottom}, colour);
  if (bottom - top == 1) return Line(img, {left, top}, {right, top}, colour);
  const QPoint pts[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
  PolygonOutline(img, pts, 4, colour);
}

void EllipseOutline(QImage& img, int left, int top, int right, int bottom, QRgb colour) {
  if (img.isNull() || right - left < 1 || bottom - top < 1) return;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor::fromRgb(colour), 0));
  p.setBrush(Qt::NoBrush);
  // The one-pixel outline reaches one pixel past the size given to QPainter, so that size is one
  // less than the box.
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

namespace {

// Runs row(out, in, count) over the rows of the unscaled copy of src to
// dst, clipped to both pictures.
template <typename Row>
void ForEachClippedRow(QImage& to, QPoint dst, const QImage& from, const QRect& src, Row row) {
  QRect s = src & from.rect();
  // Whatever clipping cuts off the left or top of src moves the destination by the same amount:
  // with src starting at column -2, d moves 2 to the right.
  QPoint d = dst + (s.topLeft() - src.topLeft());
  const QRect target = QRect(d, s.size()) & to.rect();
  if (target.isEmpty()) return;
  // The second clip is carried back to the source, so both sides have the same size and start at
  // matching pixels.
  s = QRect(s.topLeft() + (target.topLeft() - d), target.size());
  for (int y = 0; y < target.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(from.constScanLine(s.top() + y)) + s.left();
    QRgb* out = reinterpret_cast<QRgb*>(to.scanLine(target.top() + y)) + target.left();
    row(out, in, target.width());
  }
}

}  // namespace

void Copy(QImage& to, QPoint dst, const QImage& from, const QRect& src) {
  ForEachClippedRow(to, dst, from, src, [](QRgb* out, const QRgb* in, int n) { std::copy_n(in, n, out); });
}

void Fill(QImage& img, const QRect& rect, QRgb colour) {
  const QRect r = rect & img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y)) + r.left();
    std::fill_n(row, r.width(), colour);
  }
}

namespace {

// The source column or row of every destination column or row that the
// copy touches; -1 where the source lies outside the source picture.
struct StretchMap {
  QRect target;                // the destination pixels to write (inside to)
  std::vector<int> columns;    // per target column
  std::vector<int> rows;       // per target row
};

// Offsets are counted from the unclipped dst, so clipping does not change which source pixel a
// destination pixel gets. Stretching columns 0 and 1 to a width of 4 gives 0, 0, 1, 1; if dst
// starts at column -1, the map holds 0, 1, 1. False means there is nothing to draw.
bool MakeStretchMap(const QImage& to, const QRect& dst, const QImage& from, const QRect& src, StretchMap& map) {
  if (dst.width() <= 0 || dst.height() <= 0 || src.width() <= 0 || src.height() <= 0 || from.isNull()) return false;
  map.target = dst & to.rect();
  if (map.target.isEmpty()) return false;
  const int64_t dw = dst.width(), dh = dst.height(), sw = src.width(), sh = src.height();
  map.columns.resize(static_cast<size_t>(map.target.width()));
  for (int i = 0; i < map.target.width(); ++i) {
    const int64_t offset = map.target.left() - dst.left() + i;
    // The product is formed in 64 bits, as two large widths could overflow an int.
    const int x = src.left() + static_cast<int>(offset * sw / dw);
    map.columns[static_cast<size_t>(i)] = (x >= 0 && x < from.width()) ? x : -1;
  }
  map.rows.resize(static_cast<size_t>(map.target.height()));
  for (int j = 0; j < map.target.height(); ++j) {
    const int64_t offset = map.target.top() - dst.top() + j;
    const int y = src.top() + static_cast<int>(offset * sh / dh);
    map.rows[static_cast<size_t>(j)] = (y >= 0 && y < from.height()) ? y : -1;
  }
  return true;
}

// Runs put(destination pixel, source pixel) over every mapped pixel.
template <typename Put>
void ForEachMapped(QImage& to, const QImage& from, const StretchMap& map, Put put) {
  for (int j = 0; j < map.target.height(); ++j) {
    const int y = map.rows[static_cast<size_t>(j)];
    if (y < 0) continue;
    const QRgb* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(to.scanLine(map.target.top() + j)) + map.target.left();
    for (int i = 0; i < map.target.width(); ++i) {
      const int x = map.columns[static_cast<size_t>(i)];
      if (x >= 0) put(out[i], in[x]);
    }
  }
}

}  // namespace

void StretchNearest(QImage& to, const QRect& dst, const QImage& from, const QRect& src) {
  if (dst.size() == src.size()) {
    Copy(to, dst.topLeft(), from, src);
    return;
  }
  StretchMap map;
  if (!MakeStretchMap(to, dst, from, src, map)) return;
  // Rows that repeat the row above (an enlargement) are copied whole when
  // every column has a source.
  const bool whole = std::find(map.columns.begin(), map.columns.end(), -1) == map.columns.end();
  int lastRow = -1;
  for (int j = 0; j < map.target.height(); ++j) {
    const int y = map.rows[static_cast<size_t>(j)];
    if (y < 0) continue;
    QRgb* out = reinterpret_cast<QRgb*>(to.scanLine(map.target.top() + j)) + map.target.left();
    // Source rows never decrease down the target, so y == lastRow means the row directly above was
    // drawn from the same source row. Without a source for every column, this copy would also
    // carry down background pixels from that row.
    if (whole && y == lastRow) {
      const QRgb* above = reinterpret_cast<const QRgb*>(to.constScanLine(map.target.top() + j - 1)) + map.target.left();
      std::copy_n(above, map.target.width(), out);
      continue;
    }
    const QRgb* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
    for (int i = 0; i < map.target.width(); ++i) {
      const int x = map.columns[static_cast<size_t>(i)];
      if (x >= 0) out[i] = in[x];
    }
    lastRow = y;
  }
}

void KeyBlit(QImage& to, const QRect& dst, const QImage& from, const QRect& src) {
  if (dst.size() == src.size()) {
    // The preview's every-tick case: no stretch, so no map to build.
    ForEachClippedRow(to, dst.topLeft(), from, src, [](QRgb* out, const QRgb* in, int n) {
      for (int i = 0; i < n; ++i)
        if (in[i] & 0x00FFFFFFu) out[i] = in[i];
    });
    return;
  }
  StretchMap map;
  if (!MakeStretchMap(to, dst, from, src, map)) return;
  ForEachMapped(to, from, map, [](QRgb& out, QRgb in) {
    if (in & 0x00FFFFFFu) out = in;
  });
}

void AlphaBlend(QImage& to, const QRect& dst, const QImage& from, const QRect& src, int alpha) {
  const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
  StretchMap map;
  if (!MakeStretchMap(to, dst, from, src, map)) return;
  ForEachMapped(to, from, map, [a](QRgb& out, QRgb in) {
    // Adding 127 rounds to nearest: 200 over 100 at alpha 128 gives 38427 / 255 = 150. Alpha 0
    // returns the destination exactly and 255 the source.
    const auto mix = [a](uint32_t s, uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; };
    out = qRgba(static_cast<int>(mix(qRed(in), qRed(out))), static_cast<int>(mix(qGreen(in), qGreen(out))),
                static_cast<int>(mix(qBlue(in), qBlue(out))), qAlpha(out));
  });
}

}  // namespace common::raster
