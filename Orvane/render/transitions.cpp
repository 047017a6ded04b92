/*
 * Paints the entry effects of the preview, each by a routine that works out one step from the step
 * number and keeps nothing between steps. Transition::Step raises its counter and passes it, with
 * the target, the saved old picture and the new one, to DrawTransitionStep, which bundles them as
 * StepArgs and calls the routine that kSteps holds for the effect. The state that outlives a
 * Transition is the random generator, which Create uses when the effect is to be picked.
 */
#include "render/transitions.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <chrono>
#include <random>

#include "Common/draw/raster.h"

namespace orvane {
namespace {

namespace raster = common::raster;

// One step of an effect: p of s steps on a w x h picture.
struct StepArgs {
  QImage& target;
  const QImage& oldPicture;
  const QImage& newPicture;
  // Extents are worked out from p and s afresh at each step, so rounding does not add up: 100
  // pixels in 3 steps give 33, 66 and then exactly 100.
  int p, s, w, h;
  // d = extent * p / s with the integer arithmetic of the display.
  int Part(int extent) const { return static_cast<int>(int64_t{extent} * p / s); }
};

using TransitionStep = void (*)(const StepArgs&);

// Copies rect of the new picture to the same place of the target.
void Reveal(const StepArgs& a, const QRect& rect) { raster::Copy(a.target, rect.topLeft(), a.newPicture, rect); }

// Both pictures travel as one strip. With w = 100 and p/s = 3/10, d is 30: old columns 30..99 land
// on 0..69 and new columns 0..29 on 70..99.
void MoveLeft(const StepArgs& a) {
  const int d = a.Part(a.w);
  raster::Copy(a.target, {0, 0}, a.oldPicture, QRect(d, 0, a.w - d, a.h));
  raster::Copy(a.target, {a.w - d, 0}, a.newPicture, QRect(0, 0, d, a.h));
}

// The new picture sits left of the old one in the strip, so its right-hand d columns come in
// first.
void MoveRight(const StepArgs& a) {
  const int d = a.Part(a.w);
  raster::Copy(a.target, {d, 0}, a.oldPicture, QRect(0, 0, a.w - d, a.h));
  raster::Copy(a.target, {0, 0}, a.newPicture, QRect(a.w - d, 0, d, a.h));
}

void MoveUp(const StepArgs& a) {
  const int d = a.Part(a.h);
  raster::Copy(a.target, {0, 0}, a.oldPicture, QRect(0, d, a.w, a.h - d));
  raster::Copy(a.target, {0, a.h - d}, a.newPicture, QRect(0, 0, a.w, d));
}

void MoveDown(const StepArgs& a) {
  const int d = a.Part(a.h);
  raster::Copy(a.target, {0, d}, a.oldPicture, QRect(0, 0, a.w, a.h - d));
  raster::Copy(a.target, {0, 0}, a.newPicture, QRect(0, a.h - d, a.w, d));
}

// A transition shorter than 8 steps would make the phase 0 steps long; it
// is held at one step so that such a blink alternates at every step.
void Blink(const StepArgs& a) {
  // With 24 steps a phase lasts 3: steps 1 and 2 show the picture, 3 to 5 are black, and step 24
  // is phase 8, which shows it again.
  const int phase = a.p / std::max(1, a.s / 8);
  if (phase % 2 == 0)
    Reveal(a, QRect(0, 0, a.w, a.h));
  else
    raster::Fill(a.target, QRect(0, 0, a.w, a.h), qRgb(0, 0, 0));
}

// The picture builds up from the bottom; its topmost revealed row y is smeared over all the rows
// above it, which gives the beam.
void LaserUp(const StepArgs& a) {
  const int y = a.h - a.Part(a.h);
  Reveal(a, QRect(0, y, a.w, a.h - y));
  raster::StretchNearest(a.target, QRect(0, 0, a.w, y), a.newPicture, QRect(0, y, a.w, 1));
}

void LaserDown(const StepArgs& a) {
  const int d = a.Part(a.h);
  Reveal(a, QRect(0, 0, a.w, d));
  raster::StretchNearest(a.target, QRect(0, d, a.w, a.h - d), a.newPicture, QRect(0, d, a.w, 1));
}

void LaserLeft(const StepArgs& a) {
  const int x = a.w - a.Part(a.w);
  Reveal(a, QRect(x, 0, a.w - x, a.h));
  raster::StretchNearest(a.target, QRect(0, 0, x, a.h), a.newPicture, QRect(x, 0, 1, a.h));
}

void LaserRight(const StepArgs& a) {
  const int d = a.Part(a.w);
  Reveal(a, QRect(0, 0, d, a.h));
  raster::StretchNearest(a.target, QRect(d, 0, a.w - d, a.h), a.newPicture, QRect(d, 0, 1, a.h));
}

// Even rows grow from the left edge and odd rows from the right, with the pixels already at their
// final places.
void CrossCurtainH(const StepArgs& a) {
  const int d = a.Part(a.w);
  for (int y = 0; y < a.h; ++y) Reveal(a, QRect(y % 2 == 0 ? 0 : a.w - d, y, d, 1));
}

void CrossCurtainV(const StepArgs& a) {
  const int d = a.Part(a.h);
  for (int x = 0; x < a.w; ++x) Reveal(a, QRect(x, x % 2 == 0 ? 0 : a.h - d, 1, d));
}

// Unlike CrossCurtainH, the rows themselves slide: even rows enter from the left with their right
// end first, odd rows from the right with their left end first.
void CutInH(const StepArgs& a) {
  const int d = a.Part(a.w);
  for (int y = 0; y < a.h; ++y) {
    if (y % 2 == 0)
      raster::Copy(a.target, {0, y}, a.newPicture, QRect(a.w - d, y, d, 1));
    else
      raster::Copy(a.target, {a.w - d, y}, a.newPicture, QRect(0, y, d, 1));
  }
}

void CutInV(const StepArgs& a) {
  const int d = a.Part(a.h);
  for (int x = 0; x < a.w; ++x) {
    if (x % 2 == 0)
      raster::Copy(a.target, {x, 0}, a.newPicture, QRect(x, a.h - d, 1, d));
    else
      raster::Copy(a.target, {x, a.h - d}, a.newPicture, QRect(x, 0, 1, d));
  }
}

// The cover effects uncover a new picture that stands still, whereas the moves shift it along.
void CoverLeft(const StepArgs& a) { const int d = a.Part(a.w); Reveal(a, QRect(a.w - d, 0, d, a.h)); }
void CoverRight(const StepArgs& a) { Reveal(a, QRect(0, 0, a.Part(a.w), a.h)); }
void CoverUp(const StepArgs& a) { const int d = a.Part(a.h); Reveal(a, QRect(0, a.h - d, a.w, d)); }
void CoverDown(const StepArgs& a) { Reveal(a, QRect(0, 0, a.w, a.Part(a.h))); }

// Eight slats, each b = ceil(extent / 8) wide, starting at k * extent / 8;
// the revealed part of each is a + 1 wide (a slat overlaps its neighbour by
// a pixel at the end, as on the display).
template <bool Horizontal, bool FromFar>
void Blinds(const StepArgs& a) {
  const int extent = Horizontal ? a.w : a.h;
  const int b = (extent + 7) / 8;
  // At the last step part equals b. For an extent of 100, b is 13 and the slats start at 0, 12,
  // 25, 37, 50, 62, 75 and 87, so the rounded starts leave no gap.
  const int part = static_cast<int>(int64_t{b} * a.p / a.s);
  for (int k = 0; k < 8; ++k) {
    const int start = k * extent / 8;
    // From the far side, the end of the revealed part stays at start + b while its beginning walks
    // back by part.
    const int from = FromFar ? start + b - part - 1 : start;
    Reveal(a, Horizontal ? QRect(from, 0, part + 1, a.h) : QRect(0, from, a.w, part + 1));
  }
}

void SplitOpenH(const StepArgs& a) { const int d = a.Part(a.w); Reveal(a, QRect((a.w - d) / 2, 0, d, a.h)); }
void SplitOpenV(const StepArgs& a) { const int d = a.Part(a.h); Reveal(a, QRect(0, (a.h - d) / 2, a.w, d)); }

// The band is worked out in floating point from the integer half, so a
// 101-pixel picture closes with two bands of 51 that share the middle column.
int CloseBand(int extent, int p, int s) { return static_cast<int>(static_cast<double>(extent / 2) * p / s + 1); }

// Each band is at least one column wide from the first step on, because CloseBand adds 1 after the
// division.
void CloseH(const StepArgs& a) {
  const int band = CloseBand(a.w, a.p, a.s);
  Reveal(a, QRect(0, 0, band, a.h));
  Reveal(a, QRect(a.w - band, 0, band, a.h));
}

void CloseV(const StepArgs& a) {
  const int band = CloseBand(a.h, a.p, a.s);
  Reveal(a, QRect(0, 0, a.w, band));
  Reveal(a, QRect(0, a.h - band, a.w, band));
}

// The source rectangle grows step by step while the destination stays the whole picture, so a
// strongly enlarged strip relaxes to normal size at the last step.
void StretchOver(const StepArgs& a, const QRect& source) {
  raster::StretchNearest(a.target, QRect(0, 0, a.w, a.h), a.newPicture, source);
}
void StretchLeft(const StepArgs& a) { StretchOver(a, QRect(0, 0, a.Part(a.w), a.h)); }
void StretchRight(const StepArgs& a) { const int d = a.Part(a.w); StretchOver(a, QRect(a.w - d, 0, d, a.h)); }
void StretchUp(const StepArgs& a) { StretchOver(a, QRect(0, 0, a.w, a.Part(a.h))); }
void StretchDown(const StepArgs& a) { const int d = a.Part(a.h); StretchOver(a, QRect(0, a.h - d, a.w, d)); }

void HoldWhole(const StepArgs& a) { Reveal(a, QRect(0, 0, a.w, a.h)); }

// The step routine of each effect 2..38 (index effect - 2).
constexpr std::array<TransitionStep, 37> kSteps = {
    MoveLeft, MoveRight, MoveUp, MoveDown,                    // 2..5
    MoveLeft, MoveRight, MoveUp, MoveDown,                    // 6..9
    Blink, LaserUp, LaserDown, LaserLeft, LaserRight,         // 10..14
    CrossCurtainH, CrossCurtainV, CutInH, CutInV,             // 15..18
    CoverLeft, CoverRight, CoverUp, CoverDown,                // 19..22
    Blinds<true, false>, Blinds<true, true>,                  // 23, 24
    Blinds<false, true>, Blinds<false, false>,                // 25, 26
    SplitOpenH, SplitOpenV, CloseH, CloseV,                   // 27..30
    StretchLeft, StretchRight, StretchUp, StretchDown,        // 31..34
    HoldWhole, HoldWhole, HoldWhole, HoldWhole,               // 35..38
};

// The range check guards the table index. EFFECT_RANDOM is refused here too, which is why Create
// replaces it beforehand.
TransitionStep SelectTransitionStep(int effect) {
  if (effect < EFFECT_MOVE_LEFT || effect > EFFECT_SNOW) return nullptr;
  return kSteps[static_cast<size_t>(effect - EFFECT_MOVE_LEFT)];
}

TransitionRandom& InstalledRandom() {
  static TransitionRandom random;
  return random;
}

uint32_t NextRandom() {
  if (const TransitionRandom& r = InstalledRandom()) return r();
  // Seeded once and kept: after an installed source is removed, this sequence goes on where it
  // stopped.
  static std::mt19937 generator(
      static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return generator();
}

}  // namespace

void SetTransitionRandom(TransitionRandom random) { InstalledRandom() = std::move(random); }

// A draw of 40 gives 40 % 37 = 3, hence effect 5.
int RandomEffect() { return EFFECT_MOVE_LEFT + static_cast<int>(NextRandom() % 37u); }

// The size is taken from target alone and p is not checked, so the caller keeps to the stated
// range and sizes.
bool DrawTransitionStep(int effect, QImage& target, const QImage& oldPicture, const QImage& newPicture, int p,
                        int steps) {
  const TransitionStep step = SelectTransitionStep(effect);
  if (!step || steps < 1) return false;
  step(StepArgs{target, oldPicture, newPicture, p, steps, target.width(), target.height()});
  return true;
}

bool Transition::Create(QImage* target, const QImage* newPicture, int speed, int effect) {
  target_ = target;
  newPicture_ = newPicture;
  // The clamp comes before the multiplication so that 3 x speed fits an int; a speed of 0 or less
  // ends as one step.
  steps_ = std::max(1, 3 * std::clamp(speed, 0, 0x7FFFFFFF / 3));
  counter_ = 0;
  // A deep copy, since the steps paint into target and the moves still need its earlier pixels.
  old_ = target ? target->copy() : QImage();
  effect_ = effect == EFFECT_RANDOM ? RandomEffect() : effect;
  return target && newPicture && SelectTransitionStep(effect_) != nullptr;
}

// The counter is raised before drawing, so speed 1 draws p = 1, 2 and 3, and the fourth call
// returns 0.
int Transition::Step() {
  if (!target_ || !newPicture_) return 0;
  ++counter_;
  if (counter_ > steps_) return 0;
  return DrawTransitionStep(effect_, *target_, old_, *newPicture_, counter_, steps_) ? 1 : 0;
}

}  // namespace orvane
