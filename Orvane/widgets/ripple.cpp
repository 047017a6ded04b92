/*
 * Runs a damped wave over a grid of heights, one per pixel, and shifts a picture's pixels by the
 * slopes. Init sizes the buffers and starts the timer; each tick spreads the heights, renders them
 * and repaints the window. Drop writes into the heights that the next tick reads. After Free,
 * Drop, Spread and Render return at once until another Init succeeds.
 */
#include "widgets/ripple.h"

#include <cstring>

namespace orvane {

CRipple::CRipple() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
}

CRipple::~CRipple() { Free(); }

bool CRipple::Init(QWidget* window, const QImage& bitmap) {
  Free();
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) return false;
  width_ = bitmap.width();
  height_ = bitmap.height();
  // Rounds a row of 3-byte pixels up to a multiple of four: 5 pixels need 15 bytes and take 16.
  rowLength_ = (3 * width_ + 3) & ~3;
  const size_t points = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  heightsA_.assign(points, 0);
  heightsB_.assign(points, 0);
  current_ = &heightsA_;
  previous_ = &heightsB_;
  // 24-bit rows, top-down, blue, green, red, as the picture's memory copy.
  const QImage rows = bitmap.convertToFormat(QImage::Format_BGR888);
  source_.assign(static_cast<size_t>(rowLength_) * static_cast<size_t>(height_), 0);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&source_[static_cast<size_t>(y) * rowLength_], rows.constScanLine(y), static_cast<size_t>(3 * width_));
  output_ = source_;
  // copy() gives memory_ its own pixels instead of a view into output_, so Render has to copy the
  // finished rows across.
  memory_ = QImage(output_.data(), width_, height_, rowLength_, QImage::Format_BGR888).copy();
  window_ = window;
  timer_.start(kStepMs);
  return true;
}

void CRipple::Drop(int x, int y, int strength) {
  if (current_->empty()) return;
  for (int dy = -2; dy <= 1; ++dy)
    for (int dx = -2; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      // The square of offsets is cut to a rough disc: (-2, 0) stays with 4, (-2, -1) goes with 5.
      if (px < 0 || px >= width_ || py < 0 || py >= height_ || dx * dx + dy * dy > 4) continue;
      (*current_)[static_cast<size_t>(py) * width_ + px] = strength;
    }
}

void CRipple::Spread() {
  if (height_ < 3) return;
  std::vector<int32_t>& c = *current_;
  std::vector<int32_t>& p = *previous_;
  const int w = width_;
  const int end = (height_ - 1) * w;
  for (int i = w; i < end; ++i) {
    // p holds the step before c and is overwritten with the step after it. Beside a lone height of
    // 64, a point at 0 becomes 64 >> 1 = 32, then 31 after damping.
    p[i] = ((c[i - w] + c[i + w] + c[i - 1] + c[i + 1]) >> 1) - p[i];
    p[i] -= p[i] >> 5;
  }
  std::swap(current_, previous_);
}

void CRipple::Render() {
  if (height_ < 3) return;
  const std::vector<int32_t>& c = *current_;
  const int w = width_;
  for (int y = 1; y <= height_ - 2; ++y)
    for (int x = 0; x < w; ++x) {
      const int i = y * w + x;
      const int sx = x + c[i - 1] - c[i + 1];
      const int sy = y + c[i - w] - c[i + w];
      // A sample outside the picture is skipped, so the pixel keeps what output_ already held.
      if (sx < 0 || sx >= w || sy < 0 || sy >= height_) continue;
      std::memcpy(&output_[static_cast<size_t>(y) * rowLength_ + 3 * x],
                  &source_[static_cast<size_t>(sy) * rowLength_ + 3 * sx], 3);
    }
  for (int y = 0; y < height_; ++y)
    std::memcpy(memory_.scanLine(y), &output_[static_cast<size_t>(y) * rowLength_], static_cast<size_t>(3 * w));
}

void CRipple::Step() {
  // Spread must come first: it swaps the buffers, and Render reads the new current heights.
  Spread();
  Render();
  if (window_) window_->repaint(QRect(0, 0, width_, height_));
}

void CRipple::Free() {
  timer_.stop();
  heightsA_.clear();
  heightsB_.clear();
  source_.clear();
  output_.clear();
  memory_ = QImage();
  width_ = height_ = rowLength_ = 0;
}

}  // namespace orvane
