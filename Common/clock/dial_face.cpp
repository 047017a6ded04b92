/*
 * Paints the still part of a dial into a new image: the marks first, then the fixed text over
 * them. DialMargin sets how far the marks stay inside the edge, DrawMarks works out their centres
 * for a circle or a square, and Mark fills the pixels of each one, clipped to the image.
 */
#include "Common/clock/dial_face.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "Common/clock/clock_layout.h"

namespace common {

namespace {

// The controller's own value of pi: the marks stand where it puts them.
constexpr float kPi = 3.1415926525f;

// A filled mark of size s centred at (x, y), its outline included: the
// circle or the square in the box of side s whose corner is (x - s/2,
// y - s/2), or the diamond through the points s/2 from (x, y).
void Mark(QImage& img, float x, float y, const DialMark& m) {
  const int s = m.size;
  if (s <= 0 || m.shape < kMarkCircle || m.shape > kMarkDiamond) return;
  // Box corners and diamond centre are truncated separately. A size of 4 covers 4 pixels as a box,
  // but 5 across as a diamond, from cx - 2 to cx + 2.
  const int64_t left = TruncToInt(x - s * 0.5f), top = TruncToInt(y - s * 0.5f);
  const int64_t cx = TruncToInt(x), cy = TruncToInt(y), half = s / 2;
  int64_t x0 = left, y0 = top, x1 = left + s, y1 = top + s;  // end-exclusive
  if (m.shape == kMarkDiamond) {
    x0 = cx - half;
    y0 = cy - half;
    x1 = cx + half + 1;
    y1 = cy + half + 1;
  }
  // Clipping comes before the loops, because rows and pixels are written through raw pointers
  // without further checks.
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, img.width());
  y1 = std::min<int64_t>(y1, img.height());
  const double radius = s * 0.5, ecx = static_cast<double>(left) + radius, ecy = static_cast<double>(top) + radius;
  // The colour holds blue in bits 16 to 23 and red in the lowest byte, so these shifts give the
  // byte order of Format_BGR888.
  const uint8_t bgr[3] = {static_cast<uint8_t>(m.colour >> 16), static_cast<uint8_t>(m.colour >> 8),
                          static_cast<uint8_t>(m.colour)};
  for (int64_t py = y0; py < y1; ++py) {
    uint8_t* row = img.scanLine(static_cast<int>(py));
    for (int64_t px = x0; px < x1; ++px) {
      bool inside = true;
      if (m.shape == kMarkCircle) {
        const double dx = (static_cast<double>(px) + 0.5 - ecx) / radius;
        const double dy = (static_cast<double>(py) + 0.5 - ecy) / radius;
        inside = dx * dx + dy * dy <= 1.0;
      } else if (m.shape == kMarkDiamond) {
        inside = std::llabs(px - cx) + std::llabs(py - cy) <= half;
      }
      if (inside) std::copy_n(bgr, 3, row + 3 * px);
    }
  }
}

void DrawMarks(QImage& img, const DialFaceFormat& f, int w, int h, int margin) {
  const float cx = w * 0.5f, cy = h * 0.5f;
  auto mark = [&img](float x, float y, const DialMark& m) { Mark(img, x, y, m); };
  if (f.type == 0) {
    const float r = std::min(w, h) * 0.5f - static_cast<float>(margin);
    for (int i = 0; i < 60; ++i) {
      // Angle 0 is at the top and grows clockwise: i = 15 lands at the right. Every fifth mark is
      // an hour.
      const float a = static_cast<float>(i) * 2 * kPi / 60;
      mark(cx + r * std::sin(a), cy - r * std::cos(a), i % 5 == 0 ? f.hour : f.minute);
    }
  } else if (f.type == 1) {
    // The lower limit of 2 keeps the half side positive even when the margin eats up the whole
    // area.
    const int64_t side = std::max<int64_t>(static_cast<int64_t>(std::min(w, h)) - 2 * static_cast<int64_t>(margin), 2);
    const float half = static_cast<float>(side) * 0.5f;
    // Walks from the top to 84 degrees and mirrors each point into all four quarters. Up to 42
    // degrees (i = 7) the tangent is at most 1 and the ray meets the top or bottom edge; beyond
    // that it meets a side, at height half / t.
    for (int i = 0; i <= 14; ++i) {
      const float t = std::tan(static_cast<float>(i) * 2 * kPi / 60);
      const DialMark& s = i % 5 == 0 ? f.hour : f.minute;
      if (t <= 1) {
        mark(cx + t * half, cy - half, s);
        mark(cx + t * half, cy + half, s);
        mark(cx - t * half, cy + half, s);
        mark(cx - t * half, cy - half, s);
      } else {
        mark(cx + half, cy - half / t, s);
        mark(cx + half, cy + half / t, s);
        mark(cx - half, cy + half / t, s);
        mark(cx - half, cy - half / t, s);
      }
    }
    // The marks at 90 and 270 degrees are set directly, since the tangent has no finite value
    // there.
    mark(cx + half, cy, f.hour);
    mark(cx - half, cy, f.hour);
  }
}

}  // namespace

int DialMargin(const DialFaceFormat& f) {
  return static_cast<int>(std::max<int64_t>(f.minute.size, f.hour.size) / 2 + 1);
}

QImage DrawDialFace(const DialFaceFormat& f, const GlyphEngine& engine, int w, int h) {
  QImage img(w, h, QImage::Format_BGR888);
  // An image of zero size is null by nature; null with a positive size means the allocation
  // failed.
  if (w > 0 && h > 0 && img.isNull()) throw std::bad_alloc();
  img.fill(Qt::black);
  DrawMarks(img, f, w, h, DialMargin(f));
  if (!f.text.isEmpty() && w > 0 && h > 0) {
    const QSize size = engine.Measure(f.font, f.text);
    QPainter painter(&img);
    const QRgb ink = RgbFromColorRef(f.textColour);
    // Centres the text across the width and on the line a quarter down: h = 200 and a text 20 high
    // give y = 40.
    engine.Draw(painter, f.font, (w - size.width()) / 2, h / 4 - size.height() / 2, f.text, GlyphStyle::kText, ink,
                ink);
  }
  return img;
}

}  // namespace common
