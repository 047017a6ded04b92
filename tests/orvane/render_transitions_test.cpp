// Entry transitions of the preview: what every effect 2..38 shows at a
// given step, worked out here from the effects' descriptions, with the
// blink's phases, the random pick and the step count.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <vector>

#include "render/transitions.h"

namespace {

using orvane::DrawTransitionStep;
using orvane::Transition;

// The alpha byte is part of the value because QImage::pixel gives 0xFF there for Format_RGB32 and
// the tests compare whole values.
constexpr QRgb kOld = 0xFF102030;  // A
constexpr QRgb kNew = 0xFFC0D0E0;  // B

QImage Filled(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// (x, y, tag) coded so that every pixel of a picture differs.
QImage Numbered(int w, int h, int tag) {
  // qRgb keeps 8 bits of each coordinate, so the pixels differ only while both sides are at most
  // 256.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x, y, tag));
  return img;
}

// Where the new picture shows at step p of s, by the effect's description.
bool ShowsNew(int effect, int x, int y, int w, int h, int p, int s) {
  const int dw = w * p / s, dh = h * p / s;
  const auto blinds = [&](int v, int extent, bool far) {
    // Eight bands each show a stripe of a + 1 pixels that grows from the near or the far side. For
    // 37 columns at step 7 of 15, b is 5 and a is 2: band 1 starts at 4 and shows 4..6, or 6..8
    // from the far side. At the last step a equals b, and the stripes reach into the next band,
    // which leaves no gaps.
    const int b = (extent + 7) / 8, a = b * p / s;
    for (int k = 0; k < 8; ++k) {
      const int start = k * extent / 8;
      const int from = far ? start + b - a - 1 : start;
      if (v >= from && v < from + a + 1) return true;
    }
    return false;
  };
  // Effects in one group uncover the same area but may differ in which pixels they put there.
  // Solid pictures cannot show that difference; the test with numbered pixels does.
  switch (effect) {
    case 2: case 6: case 19: return x >= w - dw;
    case 3: case 7: case 20: return x < dw;
    case 4: case 8: case 21: return y >= h - dh;
    case 5: case 9: case 22: return y < dh;
    case 15: case 17: return y % 2 == 0 ? x < dw : x >= w - dw;
    case 16: case 18: return x % 2 == 0 ? y < dh : y >= h - dh;
    case 23: return blinds(x, w, false);
    case 24: return blinds(x, w, true);
    case 25: return blinds(y, h, true);
    case 26: return blinds(y, h, false);
    case 27: return x >= (w - dw) / 2 && x < (w - dw) / 2 + dw;
    case 28: return y >= (h - dh) / 2 && y < (h - dh) / 2 + dh;
    // Two bands close in from the edges. At step 7 of 15 a width of 37 gives 18 * 7 / 15 + 1 = 9,
    // so columns 0..8 and 28..36 are new. The added 1 covers the middle column of an odd width at
    // the last step.
    case 29: { const int band = (w / 2) * p / s + 1; return x < band || x >= w - band; }
    case 30: { const int band = (h / 2) * p / s + 1; return y < band || y >= h - band; }
    default: return true;  // lasers, stretches and the held effects cover everything
  }
}

TEST(Transitions, EveryEffectShowsItsMaskAtEachStep) {
  // Neither side divides evenly by 2, 8 or 15, so a different rounding in the drawing code shows
  // up as a wrong pixel.
  const int w = 37, h = 23, s = 15;
  for (int effect = 2; effect <= 38; ++effect) {
    if (effect == 10) continue;  // the blink has a test of its own
    for (int p : {1, 7, 14, 15}) {
      QImage target = Filled(w, h, kOld);
      const QImage old = target.copy();
      ASSERT_TRUE(DrawTransitionStep(effect, target, old, Filled(w, h, kNew), p, s));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(target.pixel(x, y), ShowsNew(effect, x, y, w, h, p, s) ? kNew : kOld)
              << "effect " << effect << " p " << p << " at " << x << "," << y;
    }
  }
}

TEST(Transitions, MovesCutInsLasersAndStretchesTakeTheRightPixels) {
  const int w = 20, h = 10, s = 10, p = 3;  // d = 6 across, 3 down
  const QImage old = Numbered(w, h, 1), fresh = Numbered(w, h, 2);
  struct Case {
    int effect;
    std::function<QRgb(int x, int y)> want;
  } cases[] = {
      {2, [&](int x, int y) { return x < w - 6 ? old.pixel(x + 6, y) : fresh.pixel(x - (w - 6), y); }},
      {3, [&](int x, int y) { return x >= 6 ? old.pixel(x - 6, y) : fresh.pixel(w - 6 + x, y); }},
      {4, [&](int x, int y) { return y < h - 3 ? old.pixel(x, y + 3) : fresh.pixel(x, y - (h - 3)); }},
      {5, [&](int x, int y) { return y >= 3 ? old.pixel(x, y - 3) : fresh.pixel(x, h - 3 + y); }},
      {11, [&](int x, int y) { return fresh.pixel(x, std::max(y, h - 3)); }},
      {12, [&](int x, int y) { return fresh.pixel(x, std::min(y, 3)); }},
      {13, [&](int x, int y) { return fresh.pixel(std::max(x, w - 6), y); }},
      {14, [&](int x, int y) { return fresh.pixel(std::min(x, 6), y); }},
      {17, [&](int x, int y) {
         // Even rows come in from the left with the last 6 columns of the new picture, odd rows
         // from the right with its first 6. The old pixels stay in place, unlike in effects 2 to
         // 5, which push them along.
         if (y % 2 == 0) return x < 6 ? fresh.pixel(w - 6 + x, y) : old.pixel(x, y);
         return x >= w - 6 ? fresh.pixel(x - (w - 6), y) : old.pixel(x, y);
       }},
      {18, [&](int x, int y) {
         if (x % 2 == 0) return y < 3 ? fresh.pixel(x, h - 3 + y) : old.pixel(x, y);
         return y >= h - 3 ? fresh.pixel(x, y - (h - 3)) : old.pixel(x, y);
       }},
      {31, [&](int x, int y) { return fresh.pixel(x * 6 / w, y); }},
      {32, [&](int x, int y) { return fresh.pixel(w - 6 + x * 6 / w, y); }},
      {33, [&](int x, int y) { return fresh.pixel(x, y * 3 / h); }},
      {34, [&](int x, int y) { return fresh.pixel(x, h - 3 + y * 3 / h); }},
  };
  for (const Case& c : cases) {
    QImage target = old.copy();
    ASSERT_TRUE(DrawTransitionStep(c.effect, target, old, fresh, p, s));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(target.pixel(x, y), c.want(x, y)) << c.effect << " at " << x << "," << y;
  }
}

TEST(Transitions, CloseOnAnOddWidthEndsWithOverlappingBands) {
  const int w = 101, s = 15;
  QImage target = Filled(w, 2, kOld);
  DrawTransitionStep(29, target, target.copy(), Filled(w, 2, kNew), s - 1, s);
  // band = 50 * 14 / 15 + 1 = 47
  EXPECT_EQ(target.pixel(46, 0), kNew);
  // The right band starts at 101 - 47 = 54, so columns 47..53 still show the old picture one step
  // before the end.
  EXPECT_EQ(target.pixel(47, 0), kOld);
  EXPECT_EQ(target.pixel(53, 0), kOld);
  EXPECT_EQ(target.pixel(54, 0), kNew);
  // The last step: two bands of 51 (0..50 and 50..100) meet in column 50.
  QImage left = Filled(w, 1, kOld);
  QImage fresh = Numbered(w, 1, 3);
  DrawTransitionStep(29, left, left.copy(), fresh, s, s);
  for (int x = 0; x < w; ++x) EXPECT_EQ(left.pixel(x, 0), fresh.pixel(x, 0)) << x;
}

// Speed 5 gives 15 steps, and 15 / 8 phases is one step each in whole numbers. Odd steps are black
// and even ones show the new picture, so this run ends on black.
TEST(Transitions, BlinkAtSpeedFiveAlternatesEveryStep) {
  QImage target = Filled(8, 4, kOld);
  const QImage fresh = Filled(8, 4, kNew);
  Transition t;
  ASSERT_TRUE(t.Create(&target, &fresh, 5, orvane::EFFECT_BLINK));
  EXPECT_EQ(t.steps(), 15);
  for (int p = 1; p <= 15; ++p) {
    ASSERT_EQ(t.Step(), 1);
    EXPECT_EQ(target.pixel(3, 2), p % 2 == 0 ? kNew : 0xFF000000u) << p;
  }
  EXPECT_EQ(t.Step(), 0);
}

TEST(Transitions, ShortBlinkKeepsAPhaseOfOneStep) {
  // Speed 1 gives 3 steps, fewer than the 8 phases: still one step a phase.
  QImage target = Filled(4, 4, kOld);
  const QImage fresh = Filled(4, 4, kNew);
  Transition t;
  ASSERT_TRUE(t.Create(&target, &fresh, 1, orvane::EFFECT_BLINK));
  std::vector<QRgb> shown;
  while (t.Step()) shown.push_back(target.pixel(0, 0));
  EXPECT_EQ(shown, (std::vector<QRgb>{0xFF000000u, kNew, 0xFF000000u}));
}

TEST(Transitions, RandomEffectIsAlwaysOneOfTwoToThirtyEight) {
  uint32_t next = 0;
  const std::vector<uint32_t> draws = {0, 1, 35, 36, 37, 73, 0x7FFFFFFF, 0xFFFFFFFF};
  // The effect is 2 plus the draw modulo 37: 36 gives 38 and 37 wraps to 2. The expected list also
  // relies on one draw for each Create, as a second would shift it. The largest value checks that
  // the draw is taken as unsigned.
  orvane::SetTransitionRandom([&] { return draws[next++ % draws.size()]; });
  QImage target = Filled(4, 4, kOld);
  const QImage fresh = Filled(4, 4, kNew);
  std::vector<int> picked;
  for (size_t i = 0; i < draws.size(); ++i) {
    Transition t;
    ASSERT_TRUE(t.Create(&target, &fresh, 5, orvane::EFFECT_RANDOM));
    picked.push_back(t.effect());
  }
  // The function installed above refers to locals of this test, so it must be taken out before
  // they go.
  orvane::SetTransitionRandom({});
  EXPECT_EQ(picked, (std::vector<int>{2, 3, 37, 38, 2, 38, 2 + int(0x7FFFFFFFu % 37), 2 + int(0xFFFFFFFFu % 37)}));
  for (int e : picked) {
    EXPECT_GE(e, 2);
    EXPECT_LE(e, 38);
  }
}

TEST(Transitions, EffectsWithoutRoutineAndStepCounts) {
  QImage target = Filled(4, 4, kOld);
  const QImage fresh = Filled(4, 4, kNew);
  for (int effect : {0, 39, -1, 1000}) {
    Transition t;
    EXPECT_FALSE(t.Create(&target, &fresh, 5, effect)) << effect;
  }
  // The step count is three times the speed, but at least 1: 160 gives 480 and -20 gives 1. A
  // single step is also the last one, so it shows the whole new picture.
  Transition slow;
  ASSERT_TRUE(slow.Create(&target, &fresh, 160, orvane::EFFECT_COVER_LEFT));
  EXPECT_EQ(slow.steps(), 480);
  Transition broken;
  ASSERT_TRUE(broken.Create(&target, &fresh, -20, orvane::EFFECT_COVER_LEFT));
  EXPECT_EQ(broken.steps(), 1);
  EXPECT_EQ(broken.Step(), 1);
  EXPECT_EQ(target.pixel(0, 0), kNew);
  EXPECT_EQ(broken.Step(), 0);
}

}  // namespace
