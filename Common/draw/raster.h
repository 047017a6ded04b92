// One-pixel drawing on 32-bit pictures, pixel for pixel the way the LED
// renderers expect it: lines leave out their end point, rectangles and
// ellipses take an end-exclusive box, and nothing is anti-aliased.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

namespace common {

// A colour as the records store it: 0x00BBGGRR (red in the low byte).
using ColorRef = uint32_t;

inline QRgb RgbFromColorRef(ColorRef c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline ColorRef ColorRefFromRgb(QRgb c) {
  return static_cast<ColorRef>(qRed(c)) | (static_cast<ColorRef>(qGreen(c)) << 8) |
         (static_cast<ColorRef>(qBlue(c)) << 16);
}

namespace raster {

// Pixels per dash and per gap of a dotted pen.
inline constexpr int kDotLength = 3;

// A black picture of width x height (Format_RGB32), null when either is 0.
QImage BlackPicture(int width, int height);

// A line from a toward b; b itself is not drawn. dotted: kDotLength pixels
// on, kDotLength off, starting with on. Only pixels inside clip (and inside
// the picture) are set.
void Line(QImage& img, QPoint a, QPoint b, QRgb colour, bool dotted = false, const QRect* clip = nullptr);

// The closed outline through count points.
void PolygonOutline(QImage& img, const QPoint* points, int count, QRgb colour);

// The outline of the box from (left, top) to (right, bottom), right and
// bottom excluded.
void RectangleOutline(QImage& img, int left, int top, int right, int bottom, QRgb colour);

// The outline of the ellipse inscribed in the same box.
void EllipseOutline(QImage& img, int left, int top, int right, int bottom, QRgb colour);

// Copies the part of from that src covers to the same size at dst, clipped
// to both pictures.
void Copy(QImage& to, QPoint dst, const QImage& from, const QRect& src);

// The copies below keep the display's own arithmetic, so that a preview
// picture is the same pixel for pixel on every run. Each maps the source
// rectangle src of from onto the destination rectangle dst of to by nearest
// pixel, without smoothing: destination column dst.left() + i takes source
// column src.left() + i * src.width() / dst.width() (integer quotient), rows
// alike. Destination pixels outside to, and those whose source pixel lies
// outside from, are left alone; an empty src or dst draws nothing.

// Fills the part of rect that lies inside the picture.
void Fill(QImage& img, const QRect& rect, QRgb colour);

// The nearest-pixel stretch (a plain copy when the sizes agree).
void StretchNearest(QImage& to, const QRect& dst, const QImage& from, const QRect& src);

// The same stretch with black as the transparent colour: a source pixel
// whose red, green and blue are all 0 leaves the destination pixel as it is.
void KeyBlit(QImage& to, const QRect& dst, const QImage& from, const QRect& src);

// The same stretch blended with a constant opacity alpha (0..255, clamped):
// each channel becomes (source * alpha + destination * (255 - alpha) + 127)
// / 255; the source's own alpha is not used.
void AlphaBlend(QImage& to, const QRect& dst, const QImage& from, const QRect& src, int alpha);

}  // namespace raster
}  // namespace common
