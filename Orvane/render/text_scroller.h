// TextScroller: moves a single-line text strip (the frame file that the
// single-line renderer wrote: pieces of the area's width, the last one
// possibly narrower) continuously left or right through an area's picture.
// Pieces are read one at a time as the position crosses their boundaries,
// and the position moves by a fractional number of pixels per step, kept as
// a 32-bit float, so that slow speeds still move smoothly.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <memory>

namespace common {
class FrameFileReader;
}

namespace orvane {

// Pixels per step by speed index (InSpeed, 0 fastest .. 31 slowest).
inline constexpr std::array<float, 32> ScrollSpeedTable = {
    4.0f, 3.0f, 2.0f, 1.5f, 1.2f, 1.1f,  1.0f, 0.95f, 0.9f, 0.85f, 0.8f,  0.75f, 0.7f,  0.65f, 0.6f,  0.55f,
    0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.28f, 0.26f, 0.24f, 0.22f, 0.2f, 0.19f, 0.18f, 0.17f, 0.16f, 0.15f, 0.14f};

// The table's entry for a speed index, clamped to 0..31.
float ScrollSpeedOfIndex(int speedIndex);

// How many times a strip of stripWidth is run through a picture of
// pictureWidth: enough to fill the picture when the strip is narrower (a
// width of 0 or less counts as 16), else once.
int ScrollPasses(int stripWidth, int pictureWidth);

class TextScroller {
 public:
  TextScroller();
  ~TextScroller();
  TextScroller(const TextScroller&) = delete;
  TextScroller& operator=(const TextScroller&) = delete;

  // OpenTextScroller: target (the area's picture, which must outlive the
  // scroller), the strip's frame file, the picture's size, pixels per step,
  // passes, and the direction (right: the strip moves to the right and
  // pieces enter at the left edge). The file is opened at the first step.
  bool Open(QImage* target, const QString& path, int width, int height, float pixelStep, int passes,
            bool directionRight);
  // One step on the target of width x height: 1 while the strip moves, 0
  // when the passes are done or the file cannot be opened.
  int Step(int width, int height);

  float offset() const { return offset_; }
  int passesDone() const { return passesDone_; }
  int pieceWidth() const { return pieceWidth_; }

 private:
  bool OpenRun();
  bool NextPiece();
  void EndPass();
  void Compose(int d, int width, int height);

  QString path_;
  QImage* target_ = nullptr;
  int pieceWidth_ = 0;
  int pieceHeight_ = 0;
  float pixelStep_ = 0;
  int passes_ = 0;
  float offset_ = 0;
  QImage source_;
  QImage previous_;
  int passesDone_ = 0;
  std::unique_ptr<common::FrameFileReader> reader_;
  bool directionRight_ = false;
};

}  // namespace orvane
