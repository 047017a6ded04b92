// Drawn backgrounds: timing of every pattern, the motion, the colour passes,
// the shapes, and the sizes that have rules of their own.
#include <gtest/gtest.h>

#include <vector>

#include "Common/draw/background_effect.h"

namespace {

using common::BackgroundEffect;

// Drives the drawn background animations on black pictures and reads single pixels back. Most
// tests set an effect up and pass it to StepMany, which calls the step function a given number of
// times and keeps the picture and result of each call, so a frame is looked up by its call index.
// Setup has to come first, because StepMany takes the picture size from the effect. Px masks the
// alpha byte off, so colours compare as 0xRRGGBB and black counts as unlit. The shape test
// bypasses the effect and draws single shapes directly.
uint32_t Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
bool Lit(const QImage& img, int x, int y) { return Px(img, x, y) != 0; }

// Steps an effect `calls` times on a cleared picture each time; the frames
// and the step results.
struct Steps {
  std::vector<QImage> frames;
  std::vector<int> results;
};
// The effect is passed by reference and keeps its progress, so a second call would go on where the
// first stopped. Each step gets a new black picture, so a lit pixel in frame i was drawn by call i
// and is not left over from an earlier one.
Steps StepMany(BackgroundEffect& e, int calls) {
  Steps s;
  for (int i = 0; i < calls; ++i) {
    QImage img(e.width, e.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    s.results.push_back(common::StepBackgroundEffect(e, img));
    s.frames.push_back(img);
  }
  return s;
}

// The first six numbers of a row are the input, the last four the expected result. Colour -1 runs
// three colours and -2 runs seven, so the last row gives 14 frames * 3 colours * 2 repeats = 84.
// Pattern 0 spends one frame on each colour instead: with -2 its cycle is 7 frames and its length
// also 7.
TEST(BackgroundEffect, TimingOfEveryPattern) {
  struct Case {
    int pattern, width, height, kind, colour, repeat;
    int length, cell, count, frames;
  } cases[] = {
      {1, 100, 32, 0, 0, 1, 25, 8, 13, 25},
      {1, 300, 32, 2, 0, 1, 16, 36, 16, 16},
      {1, 64, 32, 0, -1, 1, 48, 8, 8, 16},
      {11, 64, 32, 0, -2, 2, 28, 18, 0, 2},
      {0, 64, 32, 0, 5, 3, 3, 18, 0, 1},
      {0, 64, 32, 2, -2, 1, 7, 18, 0, 7},
      // All twelve patterns with vertical lines on 64 x 32.
      {2, 64, 32, 0, 0, 1, 16, 8, 8, 16},
      {3, 64, 32, 0, 0, 1, 8, 8, 4, 8},
      {4, 64, 32, 0, 0, 1, 8, 8, 4, 8},
      {5, 64, 32, 0, 0, 1, 8, 8, 4, 8},
      {6, 64, 32, 0, 0, 1, 8, 8, 4, 8},
      {7, 64, 32, 0, 0, 1, 8, 18, 0, 8},
      {8, 64, 32, 0, 0, 1, 8, 18, 0, 8},
      {9, 64, 32, 0, 0, 1, 14, 18, 0, 14},
      {10, 64, 32, 0, 0, 1, 8, 18, 0, 8},
      // Slanted lines add the height; shapes move by 18-pixel cells.
      {1, 64, 32, 1, 0, 1, 20, 8, 8, 20},
      {3, 64, 32, 1, 0, 1, 16, 8, 4, 16},
      {5, 64, 32, 1, 0, 1, 12, 8, 4, 12},
      {1, 64, 32, 2, 0, 1, 7, 18, 4, 7},
      {3, 64, 32, 2, 0, 1, 3, 18, 2, 3},
      {5, 64, 32, 2, 0, 1, 3, 18, 2, 3},
      {10, 64, 32, 2, 0, 1, 4, 18, 0, 4},
      {5, 600, 32, 0, 0, 1, 26, 16, 16, 26},
      {9, 64, 32, 3, -1, 2, 84, 18, 0, 14},
  };
  for (const Case& c : cases) {
    BackgroundEffect e;
    const int length = common::SetupBackgroundEffect(e, c.pattern, c.width, c.height, c.kind, c.colour, 1.0f, c.repeat);
    const std::string what = "pattern " + std::to_string(c.pattern) + " kind " + std::to_string(c.kind);
    EXPECT_EQ(length, c.length) << what;
    // BackgroundEffectLength needs no effect object, so it has to agree with what the setup
    // returns for the same input.
    EXPECT_EQ(common::BackgroundEffectLength(c.pattern, c.width, c.height, c.kind, c.colour, c.repeat), c.length)
        << what;
    EXPECT_EQ(e.cellSize, c.cell) << what;
    EXPECT_EQ(e.shapeCount, c.count) << what;
    EXPECT_EQ(e.framesPerCycle, static_cast<float>(c.frames)) << what;
  }
}

// Pattern 12 and -1 lie just outside the range 0 to 11, and colours -3 and 8 are refused as well.
// A refused setup returns 0, and stepping that effect must also report 0 instead of running.
TEST(BackgroundEffect, ValuesOutsideTheTablesGiveNoAnimation) {
  struct Case {
    int pattern, colour;
  } cases[] = {{12, 0}, {-1, 0}, {1, -3}, {1, 8}};
  for (const Case& c : cases) {
    BackgroundEffect e;
    EXPECT_EQ(common::SetupBackgroundEffect(e, c.pattern, 32, 16, 0, c.colour), 0);
    EXPECT_EQ(common::BackgroundEffectLength(c.pattern, 32, 16, 0, c.colour, 1), 0);
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(Qt::black);
    EXPECT_EQ(common::StepBackgroundEffect(e, img), 0);
  }
}

TEST(BackgroundEffect, LinesEnterFromTheRightEightPixelsPerTick) {
  BackgroundEffect e;
  common::SetupBackgroundEffect(e, common::BG_MOVE_LEFT, 100, 10, common::BG_VERTICAL_LINES, 0);
  const Steps s = StepMany(e, 26);
  // A result of 1 means a frame was shown; the 0 that follows marks the end of the animation.
  for (int i = 0; i < 25; ++i) ASSERT_EQ(s.results[i], 1) << i;
  EXPECT_EQ(s.results[25], 0);  // ends on the 26th call
  // At progress q the lines stand at x = 100 + 8 i - 8 q.
  EXPECT_TRUE(Lit(s.frames[2], 92, 0));
  EXPECT_FALSE(Lit(s.frames[2], 84, 0));
  // The leading line has gone from x 92 in frame 2 to x 68 in frame 5: three calls at 8 pixels
  // each. Row 9 is the bottom row, so the lines span the full height. The dark pixels below are
  // the next place the leader will reach and a gap between two lines.
  for (int x : {68, 76, 84, 92}) EXPECT_EQ(Px(s.frames[5], x, 9), 0xFF0000u) << x;  // red
  EXPECT_FALSE(Lit(s.frames[5], 60, 0));
  EXPECT_FALSE(Lit(s.frames[5], 69, 0));
}

TEST(BackgroundEffect, SevenColourPassesOneAfterTheOther) {
  BackgroundEffect e;
  // Rising horizontal lines on 16 x 32: 8 frames a pass.
  common::SetupBackgroundEffect(e, common::BG_MOVE_UP, 16, 32, common::BG_VERTICAL_LINES, -2);
  // Seven passes of 8 frames make 56 calls, and the 57th reports the end.
  const Steps s = StepMany(e, 57);
  const uint32_t passes[7] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // The sixth frame of each pass has a line on row 0, so one pixel shows the colour of the pass.
  // Green, for example, is read from frame 1 * 8 + 5 = 13.
  for (int pass = 0; pass < 7; ++pass) EXPECT_EQ(Px(s.frames[pass * 8 + 5], 3, 0), passes[pass]) << pass;
  EXPECT_EQ(s.results[55], 1);
  EXPECT_EQ(s.results[56], 0);
}

TEST(BackgroundEffect, StillFigureWalksTheThreeColours) {
  BackgroundEffect e;
  common::SetupBackgroundEffect(e, common::BG_STATIC, 16, 8, common::BG_VERTICAL_LINES, -1,
                                common::EffectStepForSpeed(0));
  // A still figure has no motion to wait for, so every call takes the next colour and the fourth
  // call ends the animation.
  const Steps s = StepMany(e, 4);
  EXPECT_EQ(Px(s.frames[0], 8, 3), 0xFF0000u);
  EXPECT_EQ(Px(s.frames[1], 8, 3), 0x00FF00u);
  EXPECT_EQ(Px(s.frames[2], 8, 3), 0xFFFF00u);
  EXPECT_EQ(s.results, (std::vector<int>{1, 1, 1, 0}));
}

TEST(BackgroundEffect, PulsingSquaresGrowThenShrink) {
  BackgroundEffect e;
  common::SetupBackgroundEffect(e, common::BG_PULSE, 18, 18, common::BG_SQUARES, 0);
  const Steps s = StepMany(e, 14);
  // The inset falls from 7 to 0 and rises to 6 again. It stops short of 7 because that is the
  // first frame of the next cycle, which makes 14 frames.
  const int insets[14] = {7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 14; ++i) {
    const int k = insets[i];
    EXPECT_TRUE(Lit(s.frames[i], 1 + k, k)) << i;   // the square's top-left corner
    // At inset 0 the pixel diagonally outside the corner would be (0, -1), which is not in the
    // picture.
    if (k > 0) {
      EXPECT_FALSE(Lit(s.frames[i], k, k - 1)) << i;
    }
  }
}

TEST(BackgroundEffect, SlowestSpeedMovesOnTheFifteenthCall) {
  BackgroundEffect e;
  common::SetupBackgroundEffect(e, common::BG_MOVE_RIGHT, 100, 10, common::BG_VERTICAL_LINES, 0,
                                common::EffectStepForSpeed(31));
  const Steps s = StepMany(e, 15);
  // The small step has to add up to a whole tick before anything moves, so the first 14 frames
  // look alike at x 0 and x 8.
  for (int i = 0; i < 14; ++i) {
    EXPECT_TRUE(Lit(s.frames[i], 0, 0)) << i;
    EXPECT_FALSE(Lit(s.frames[i], 8, 0)) << i;
  }
  EXPECT_TRUE(Lit(s.frames[14], 8, 0));
}

TEST(BackgroundEffect, ShapeColumnsFillTheHeight) {
  BackgroundEffect e;
  common::SetupBackgroundEffect(e, common::BG_SPREAD_OUT, 200, 200, common::BG_SQUARES, 0);
  const Steps s = StepMany(e, 1);
  // The right group's first column stands at the middle: ceil(200 / 18) = 12 squares.
  int squares = 0;
  // The tops are probed at y = 0, 18, ... 198. The last square starts 2 pixels above the lower
  // edge and still counts, hence the rounding up. Column 101 is the middle, 100, plus the
  // one-pixel offset of a square in its cell.
  for (int j = 0; j * 18 < 200; ++j) squares += Lit(s.frames[0], 101, 18 * j);
  EXPECT_EQ(squares, 12);
  EXPECT_FALSE(Lit(s.frames[0], 99, 0));  // nothing left of the middle yet
}

// Points are relative to the cell's corner at (0, 0). At inset 0 a square covers x 1 to 15 and y 0
// to 14, and each inset pulls all sides in by one, so inset 7 leaves only the centre (8, 7). Dark
// centres show that the larger shapes are outlines. The 20 x 20 picture leaves room to probe just
// outside them.
TEST(BackgroundEffect, ShapesInTheirCells) {
  struct Case {
    const char* what;
    int kind, inset;
    std::vector<QPoint> lit, dark;
  } cases[] = {
      {"square", 2, 0, {{1, 0}, {15, 0}, {1, 14}, {15, 14}}, {{0, 0}, {16, 0}, {8, 7}, {1, 15}}},
      {"square dot", 2, 7, {{8, 7}}, {{9, 7}, {8, 8}, {7, 7}}},
      {"diamond", 3, 0, {{8, 0}, {1, 7}, {8, 14}, {15, 7}}, {{8, 7}, {1, 0}}},
      {"diamond shrunk", 3, 3, {{8, 3}, {4, 7}, {8, 11}, {12, 7}}, {{8, 0}, {8, 2}}},
      {"circle", 4, 0, {{8, 0}, {1, 7}, {8, 14}, {15, 7}}, {{8, 7}, {1, 0}, {15, 14}}},
      {"triangle", 5, 0, {{8, 0}, {1, 14}, {15, 14}, {2, 14}}, {{16, 14}, {8, 7}, {8, 15}}},
      {"star", 6, 0, {{8, 1}, {15, 6}, {14, 15}, {2, 15}, {1, 6}}, {{8, 8}, {8, 0}}},
      {"star shrunk", 6, 4, {{8, 5}, {11, 7}}, {{8, 1}, {8, 4}}},
  };
  for (const Case& c : cases) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    common::DrawEffectShape(img, c.kind, 0, 0, c.inset, qRgb(255, 255, 255));
    for (const QPoint& p : c.lit) EXPECT_TRUE(Lit(img, p.x(), p.y())) << c.what << " " << p.x() << "," << p.y();
    for (const QPoint& p : c.dark) EXPECT_FALSE(Lit(img, p.x(), p.y())) << c.what << " " << p.x() << "," << p.y();
  }
}

TEST(BackgroundEffect, SweepShowsAWindowOfTheZigZag) {
  BackgroundEffect e;
  // Height 9: the zig-zag's segments span 8 pixels; the first runs from
  // (0, 0) down to (8, 8).
  common::SetupBackgroundEffect(e, common::BG_SWEEP, 32, 9, common::BG_VERTICAL_LINES, 1);
  // The whole zig-zag is already drawn into the effect's own picture by the setup, before the
  // first step.
  EXPECT_EQ(Px(e.figure, 8, 8), 0x00FF00u);
  const Steps s = StepMany(e, 5);
  EXPECT_EQ(Px(s.frames[0], 3, 3), 0x00FF00u);
  EXPECT_FALSE(Lit(s.frames[0], 3, 4));
  EXPECT_FALSE(Lit(s.frames[0], 8, 8));  // beyond the first window (x -1 .. 7)
  EXPECT_TRUE(Lit(s.frames[1], 8, 8));
}

TEST(BackgroundEffect, SweepOfASingleRowDrawsNothing) {
  BackgroundEffect e;
  // The length stays 8 although colour -2 selects seven colours; it is not multiplied to 56. With
  // one row the zig-zag's segments would span 1 - 1 = 0 pixels, so there is nothing to draw, yet
  // the animation keeps its normal length.
  EXPECT_EQ(common::SetupBackgroundEffect(e, common::BG_SWEEP, 64, 1, common::BG_SLANTED_LINES, -2), 8);
  const Steps s = StepMany(e, 9);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.results[i], 1);
    for (int x = 0; x < 64; ++x) ASSERT_FALSE(Lit(s.frames[i], x, 0)) << i;
  }
  EXPECT_EQ(s.results[8], 0);
}

TEST(BackgroundEffect, GrowingBandOfLines) {
  BackgroundEffect e;
  common::SetupBackgroundEffect(e, common::BG_GROW, 16, 14, common::BG_VERTICAL_LINES, 0);
  const Steps s = StepMany(e, 8);
  // At progress 0 the band has 14 * 0 / 7 = 0 rows.
  for (int y = 0; y < 14; ++y) EXPECT_FALSE(Lit(s.frames[0], 0, y));
  // q = 3: a band of 14 * 3 / 7 = 6 rows from row 4.
  EXPECT_FALSE(Lit(s.frames[3], 0, 3));
  // Six rows centred in 14 leave (14 - 6) / 2 = 4 above, so rows 4 to 9 are lit and rows 3 and 10
  // stay dark.
  EXPECT_TRUE(Lit(s.frames[3], 0, 4));
  EXPECT_TRUE(Lit(s.frames[3], 8, 9));
  EXPECT_FALSE(Lit(s.frames[3], 0, 10));
  // At progress 7 the band is 14 * 7 / 7 = 14 rows, the full height.
  EXPECT_TRUE(Lit(s.frames[7], 0, 0));
  EXPECT_TRUE(Lit(s.frames[7], 0, 13));
}

}  // namespace
