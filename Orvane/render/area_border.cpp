/*
 * Builds four pre-rotated strips from one border pattern and, at every tick, copies a moving
 * window of them around a rectangle. MakePatternBorder runs SetupAreaBorder once; that fixes size,
 * speed and style and leaves the strips in horizontal_ and vertical_, which Draw then only reads.
 * Draw turns the running offset into two source positions, forward and back, and gives each side
 * the one that makes the pattern travel the same way round. DrawSide does the copying, keyed or
 * opaque. A setup must have succeeded before Draw shows anything.
 */
#include "render/area_border.h"

#include "Common/draw/raster.h"
#include "Common/draw/water_border_patterns.h"

namespace orvane {

namespace raster = common::raster;

namespace {

// BorderType 0 and 1 have pattern groups of their own; every other type
// takes the full-colour group.
int PatternGroup(int type) { return type == 0 || type == 1 ? type : 2; }

// The pattern with its pure red (255) taken over by colour.
QImage Recoloured(const QImage& pattern, QRgb colour) {
  // The copy shares its pixels with pattern until scanLine detaches it, so the caller's image
  // stays unchanged.
  QImage out = pattern;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0xFFFFFFu) == 0xFF0000u) row[x] = colour;
  }
  return out;
}

}  // namespace

// Only the size of rect is kept; its position comes with each Draw. The style is stored unchecked,
// since Draw tests it, and a running offset_ is not reset.
bool PatternBorder::SetupAreaBorder(const QRect& rect, int type, int value, int style, uint32_t colour,
                                    int speedIndex) {
  width_ = rect.width();
  height_ = rect.height();
  speed_ = ScrollSpeedOfIndex(speedIndex);
  style_ = style;
  period_ = 1;
  return BuildBorderStrips(type, value, colour);
}

bool PatternBorder::BuildBorderStrips(int type, int value, uint32_t colour) {
  // Emptied first, so that a pattern that can't be found leaves horizontal_ null, which is what
  // Draw tests.
  horizontal_ = QImage();
  vertical_ = QImage();
  QImage pattern = common::WaterBorderPattern(PatternGroup(type), value).convertToFormat(QImage::Format_RGB32);
  if (pattern.isNull()) return false;
  // 255 is the colour the type-0 patterns are drawn in.
  if (type == 0 && colour != 255) pattern = Recoloured(pattern, common::RgbFromColorRef(colour) | 0xFF000000u);
  const int pw = pattern.width();
  const int t = pattern.height();
  patternWidth_ = pw;
  thickness_ = t;
  // One pattern longer than the side, so that any offset up to pw fits.
  const int across = (std::max(width_, 0) + pw - 1) / pw + 1;
  // For a height of 100 and a 32-pixel pattern this gives 4 + 1 repeats, 160 rows; the furthest
  // window, 32 + 100, ends at 132.
  const int down = (std::max(height_, 0) + pw - 1) / pw + 1;
  horizontal_ = QImage(pw * across, 2 * t, QImage::Format_RGB32);
  vertical_ = QImage(2 * t, pw * down, QImage::Format_RGB32);
  if (horizontal_.isNull() || vertical_.isNull()) return false;
  for (int y = 0; y < t; ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
    auto* top = reinterpret_cast<QRgb*>(horizontal_.scanLine(y));
    // Filled from the last row upwards: with t = 4, pattern row 0 lands in strip row 7, the
    // outermost one.
    auto* bottom = reinterpret_cast<QRgb*>(horizontal_.scanLine(2 * t - 1 - y));
    for (int x = 0; x < horizontal_.width(); ++x) {
      top[x] = p[x % pw];
      bottom[x] = p[pw - 1 - x % pw];  // turned by 180 degrees
    }
    for (int r = 0; r < vertical_.height(); ++r) {
      auto* row = reinterpret_cast<QRgb*>(vertical_.scanLine(r));
      row[y] = p[pw - 1 - r % pw];      // left: turned counter-clockwise, running up
      row[2 * t - 1 - y] = p[r % pw];  // right: turned clockwise, running down
    }
  }
  return true;
}

void PatternBorder::DrawSide(QImage& target, const QRect& dst, const QImage& strip, const QRect& src) const {
  // A rectangle lower than two thicknesses leaves the left and right sides no height; they are
  // skipped here.
  if (dst.width() <= 0 || dst.height() <= 0 || src.width() <= 0 || src.height() <= 0) return;
  if (transparent)
    raster::KeyBlit(target, dst, strip, src);
  else
    raster::StretchNearest(target, dst, strip, src);
}

void PatternBorder::Draw(QImage& target, const QRect& rect) {
  if (horizontal_.isNull()) return;
  if (++tickCounter_ >= period_) {
    offset_ += speed_;
    // One subtraction is enough while a step is no longer than the pattern. The offset may equal
    // patternWidth_, which the spare repeat in the strips allows for.
    if (offset_ > static_cast<float>(patternWidth_)) offset_ -= static_cast<float>(patternWidth_);
    tickCounter_ = 0;
  }
  if (style_ == 0) offset_ = 0;
  if (style_ < 0 || style_ > 2) return;
  // The sides are drawn into a view of the rectangle alone: a rectangle
  // thinner than the pattern is drawn on, never what lies around it.
  const QRect clip = rect & target.rect();
  if (clip.isEmpty() || (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32))
    return;
  // The view shares the target's memory and keeps its line stride, so drawing into it changes the
  // target. The 4 bytes per pixel hold only for the two formats let through above.
  QImage view(target.bits() + clip.top() * target.bytesPerLine() + clip.left() * 4, clip.width(), clip.height(),
              target.bytesPerLine(), target.format());
  // The left or top may be negative here when the rectangle starts outside the target.
  const QRect r = rect.translated(-clip.topLeft());
  const int t = thickness_;
  // With offset 3 and width 32, forward is 29, so pattern column 0 shows 3 pixels from the left;
  // as the offset grows, the top side runs right. back moves its side the opposite way.
  const int forward = static_cast<int>(static_cast<float>(patternWidth_) - offset_);
  const int back = static_cast<int>(offset_);
  const bool clockwise = style_ != 2;
  const int right = r.left() + r.width();   // exclusive
  const int bottom = r.top() + r.height();  // exclusive
  const int sideHeight = r.height() - 2 * t;
  // Source lengths come from the size at setup and destination lengths from the current rectangle;
  // their difference is what stretches a strip.
  const int stripHeight = height_ - 2 * t;
  DrawSide(view, QRect(r.left(), r.top(), r.width(), t), horizontal_, QRect(clockwise ? forward : back, 0, width_, t));
  DrawSide(view, QRect(r.left(), bottom - t, r.width(), t), horizontal_,
           QRect(clockwise ? back : forward, t, width_, t));
  DrawSide(view, QRect(r.left(), r.top() + t, t, sideHeight), vertical_,
           QRect(0, clockwise ? back : forward, t, stripHeight));
  DrawSide(view, QRect(right - t, r.top() + t, t, sideHeight), vertical_,
           QRect(t, clockwise ? forward : back, t, stripHeight));
}

std::unique_ptr<AreaBorder> MakePatternBorder(const BorderRequest& request) {
  auto border = std::make_unique<PatternBorder>();
  if (!border->SetupAreaBorder(request.rect, request.type, request.value, request.style, request.colour,
                               request.speed))
    return nullptr;
  return border;
}

}  // namespace orvane
