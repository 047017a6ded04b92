// CPictures: one still picture of a media item in the preview. The file is
// decoded once, drawn stretched to the area's size into a 32-bit picture of
// its own, reduced to the colours the screen can show, and then only copied
// for the item's stay time. User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

namespace orvane {

// Pictures larger than this (width x height of the file) are refused before
// they are decoded: a preview item never needs more, and a hostile header
// cannot make the preview allocate gigabytes.
inline constexpr int64_t kMaxStillPicturePixels = int64_t{8192} * 8192;

// Reduces picture (Format_RGB32) to a screen's colour type (its LedColor) as
// the controller shows it (common::ReduceToColourType).
void ReduceToLedColor(QImage& picture, int ledColor);

class CPictures {
 public:
  CPictures() = default;
  virtual ~CPictures() = default;
  CPictures(const CPictures&) = delete;
  CPictures& operator=(const CPictures&) = delete;

  // Decodes path (the format from the content), draws it stretched over
  // width x height and reduces it to ledColor. False when the file cannot be
  // read or decoded, is too large, or the size is empty.
  bool Load(const QString& path, int width, int height, int ledColor);
  // Copies the picture to (0, 0) of target, stretched (nearest pixel) when
  // width x height differs from its size.
  void Draw(int width, int height, QImage& target) const;
  // Starts the stay: tenths of a second from now (GetTickCount).
  void StartStay(int stayTime);
  // The stay has passed.
  bool StayOver() const;

  const QImage& picture() const { return picture_; }

 private:
  QImage picture_;
  int stayMs_ = 0;
  uint32_t startTick_ = 0;
};

}  // namespace orvane
