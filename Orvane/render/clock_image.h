// CClockImage: the preview's picture of a dial clock area. The face (the
// hour and minute marks and the custom text) is the controller's own
// (Common/clock/dial_face), drawn once; the hour, minute and second hands of
// the local time, moved by the area's time lag, are drawn over a copy of it
// whenever the shown second changes, and the square dial is copied centred
// into the area's picture at every step.
//
// The time comes from LocalNow (a test sets it), the cycle from
// GetTickCount, the text through a GlyphEngine at 96 dpi.
// User-interface thread only.
#pragma once

#include <QDateTime>
#include <QImage>
#include <cstdint>

#include "Common/draw/glyph_engine.h"
#include "tivrel.h"

namespace orvane {

class CClockImage {
 public:
  explicit CClockImage(const common::GlyphEngine& engine = common::QtGlyphEngine());
  virtual ~CClockImage();
  CClockImage(const CClockImage&) = delete;
  CClockImage& operator=(const CClockImage&) = delete;

  // params must outlive the image; returns 1.
  int Init(int width, int height, const ::ClockAreaParams* params);
  void ApplyTimeLag();
  // Redraws the dial when the shown second changed; returns 1.
  int Render();
  // Copies the dial centred into picture; 0 once more than 1000 ms have
  // passed since TimeBase (the area's cycle has ended).
  int Draw(QImage& picture);

  int Side() const { return side_; }
  int Radius() const { return radius_; }
  const QImage& Dial() const { return dial_; }
  uint32_t TimeBase = 0;

 private:
  void DrawHands(int hour, int minute, int second);

  const common::GlyphEngine& engine_;
  int width_ = 0;
  int height_ = 0;
  const ::ClockAreaParams* params_ = nullptr;
  int radius_ = 0;
  QDateTime shownTime_;
  int lastSecond_ = -1;
  int side_ = 0;
  QImage face_;  // the marks and the text, drawn once
  QImage dial_;  // the face with the hands of the last shown second
};

}  // namespace orvane
