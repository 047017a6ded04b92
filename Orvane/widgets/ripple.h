// CRipple: water ripples over a picture. Drops set the water's height at a
// few points; every 30 ms the heights spread (a damped wave) and the
// picture is redrawn with each pixel taken from where the slope of the
// water bends the view; the window then shows the result.
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace orvane {

class CRipple {
 public:
  static constexpr int kStepMs = 30;

  CRipple();
  ~CRipple();
  CRipple(const CRipple&) = delete;
  CRipple& operator=(const CRipple&) = delete;

  // Takes the picture and starts the 30 ms steps that repaint the window.
  // False (and no timer) when the picture has no size.
  bool Init(QWidget* window, const QImage& bitmap);
  // Sets the water's height to strength at (x, y) and its neighbours within
  // a distance of 2 (offsets -2..+1 in each direction).
  void Drop(int x, int y, int strength);
  // One step of the wave over every pixel but those of the first and last
  // rows; then the current and previous heights swap.
  void Spread();
  // The output pixels from the source pixels and the current heights; the
  // first and last rows keep the picture.
  void Render();
  // Stops the steps and frees everything.
  void Free();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int RowLength() const { return rowLength_; }
  const std::vector<int32_t>& CurrentHeights() const { return *current_; }
  // The picture as it is shown now.
  const QImage& Output() const { return memory_; }

 private:
  void Step();

  QPointer<QWidget> window_;
  int width_ = 0, height_ = 0, rowLength_ = 0;
  std::vector<int32_t> heightsA_, heightsB_;
  std::vector<int32_t>* current_ = &heightsA_;
  std::vector<int32_t>* previous_ = &heightsB_;
  std::vector<uint8_t> source_, output_;
  QImage memory_;
  QTimer timer_;
};

}  // namespace orvane
