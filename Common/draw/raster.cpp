#include "Common/draw/raster.h"

#include <QPainter>
#include <cstdlib>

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
    if (!dotted || (i / kDotLength) % 2 == 0) Plot(img, x, y, colour, clip);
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
  for (int i = 0; i < count; ++i) Line(img, points[i], points[(i + 1) % count], colour);
}

void RectangleOutline(QImage& img, int left, int top, int right, int bottom, QRgb colour) {
  if (right - left < 1 || bottom - top < 1) return;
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
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Copy(QImage& to, QPoint dst, const QImage& from, const QRect& src) {
  QRect s = src & from.rect();
  QPoint d = dst + (s.topLeft() - src.topLeft());
  const QRect target = QRect(d, s.size()) & to.rect();
  if (target.isEmpty()) return;
  s = QRect(s.topLeft() + (target.topLeft() - d), target.size());
  for (int row = 0; row < target.height(); ++row) {
    const QRgb* in = reinterpret_cast<const QRgb*>(from.constScanLine(s.top() + row)) + s.left();
    QRgb* out = reinterpret_cast<QRgb*>(to.scanLine(target.top() + row)) + target.left();
    std::copy_n(in, target.width(), out);
  }
}

}  // namespace common::raster
