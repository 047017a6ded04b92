// PatternBorder: the animated border of an area, or of a program around the
// screen, in the preview. A pattern of the built-in border patterns (32
// pixels along the edge, 1 to 8 thick; the ones of BorderType 0 recoloured
// with the border colour) is turned once into four strips, one per side,
// each rotated so that the pattern's top row lies outside; every tick the
// strips are copied around the rectangle from an offset that moves by a
// fractional number of pixels, so that the pattern runs clockwise (style 1),
// counter-clockwise (style 2) or stands still (style 0).
// User-interface thread only.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>

#include "render/player_media.h"
#include "render/text_scroller.h"

namespace orvane {

// Border speeds move at the text scroller's speeds: one table.
inline constexpr const auto& BorderSpeedTable = ScrollSpeedTable;

class PatternBorder : public AreaBorder {
 public:
  // Takes the size from rect, the speed from BorderSpeedTable (the index
  // clamped to 0..31), and builds the strips. False when type and value name
  // no pattern: such a border draws nothing.
  bool SetupAreaBorder(const QRect& rect, int type, int value, int style, uint32_t colour, int speedIndex);
  // One tick: moves the offset and draws the four sides around rect (the
  // rectangle as it is now; strips are stretched when its size has changed
  // since the setup). Styles other than 0, 1 and 2 draw nothing.
  void Draw(QImage& target, const QRect& rect) override;

  int thickness() const { return thickness_; }
  float offset() const { return offset_; }

 private:
  bool BuildBorderStrips(int type, int value, uint32_t colour);
  void DrawSide(QImage& target, const QRect& dst, const QImage& strip, const QRect& src) const;

  int style_ = 0;
  float speed_ = 0;
  int patternWidth_ = 0;
  int thickness_ = 0;
  int width_ = 0;
  int height_ = 0;
  int period_ = 1;
  QImage horizontal_;  // top strip rows 0..t-1, bottom strip rows t..2t-1
  QImage vertical_;    // left strip columns 0..t-1, right strip columns t..2t-1
  float offset_ = 0;
  int tickCounter_ = 0;
};

// The border painter the preview installs: null when the request names no
// pattern.
std::unique_ptr<AreaBorder> MakePatternBorder(const BorderRequest& request);

}  // namespace orvane
