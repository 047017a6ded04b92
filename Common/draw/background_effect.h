// Drawn backgrounds: small animations of lines or shapes in one colour or in
// cycling colours, stepped one frame (tick) at a time into a black picture.
//
// An effect combines a pattern (0..11, the motion), a kind (0..6: vertical
// lines, slanted lines, squares, diamonds, circles, triangles, stars) and a
// colour index (one fixed colour, or -1 / -2 for a cycle through 3 / 7).
#pragma once

#include <QImage>

#include "Common/draw/raster.h"

namespace common {

// The effect colours by index: red, green, yellow, blue, magenta, cyan,
// white, black.
inline constexpr ColorRef kEffectColors[8] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000,
                                              0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x000000};

// Progress per tick by speed index 0 (fastest) .. 31.
inline constexpr float kEffectSpeedSteps[32] = {1.0f,  0.9f,  0.8f,  0.7f,   0.6f,  0.5f,   0.45f, 0.4f,
                                                0.35f, 0.3f,  0.28f, 0.26f,  0.24f, 0.22f,  0.2f,  0.19f,
                                                0.18f, 0.17f, 0.16f, 0.15f,  0.14f, 0.13f,  0.12f, 0.11f,
                                                0.1f,  0.095f, 0.09f, 0.088f, 0.085f, 0.083f, 0.08f, 0.075f};

enum BackgroundPattern {
  BG_STATIC = 0,
  BG_MOVE_LEFT = 1,
  BG_MOVE_RIGHT = 2,
  BG_MOVE_UP = 3,
  BG_MOVE_UP_2 = 4,
  BG_SPREAD_OUT = 5,
  BG_CLOSE_IN = 6,
  BG_GROW = 7,
  BG_SHRINK = 8,
  BG_PULSE = 9,
  BG_SWEEP = 10,
  BG_BLINK = 11,
};

enum BackgroundKind {
  BG_VERTICAL_LINES = 0,
  BG_SLANTED_LINES = 1,
  BG_SQUARES = 2,
  BG_DIAMONDS = 3,
  BG_CIRCLES = 4,
  BG_TRIANGLES = 5,
  BG_STARS = 6,
};

struct BackgroundEffect {
  int width = 0;
  int height = 0;
  QImage figure;  // the effect's own picture (patterns 7 to 9 with lines, pattern 10)
  int kind = 0;
  int colorIndex = 0;  // 0..7 one colour; -1 three colours; -2 seven colours
  float stepPerTick = 1.0f;
  int repeatCount = 1;
  int runsDone = 0;
  int colorCount = 0;
  int colorCursor = 0;
  int shapeCount = 0;
  int cellSize = 18;
  float framesPerCycle = 0.0f;
  float progress = 0.0f;
  int pattern = -1;  // the step routine; -1 when there is none
};

// Fills effect (which starts as a default-constructed one) for a pattern
// 0..11 at width x height. Returns the number of steps that the whole
// animation (all repeats) lasts at a step of 1.0. A pattern outside 0..11 or
// a colour index outside -2..7 leaves the effect without a step routine and
// gives 0. A repeat count below 1 is taken as 1.
int SetupBackgroundEffect(BackgroundEffect& effect, int pattern, int width, int height, int kind, int colorIndex,
                          float stepPerTick = 1.0f, int repeatCount = 1);

// The same count without making the effect (no pictures are drawn).
int BackgroundEffectLength(int pattern, int width, int height, int kind, int colorIndex, int repeatCount);

// Draws the current step on picture (cleared to black by the caller) and
// advances. 1 = go on, 0 = the effect has finished (nothing drawn).
int StepBackgroundEffect(BackgroundEffect& effect, QImage& picture);

// The progress per tick of a speed index (clamped to 0..31).
float EffectStepForSpeed(int speedIndex);

// The shapes, in the cell whose top-left corner is (x, y), shrunk by inset
// (0 full size, 7 a dot), as one-pixel outlines.
void DrawEffectRectangle(QImage& img, int x, int y, int inset, QRgb colour);
void DrawEffectDiamond(QImage& img, int x, int y, int inset, QRgb colour);
void DrawEffectEllipse(QImage& img, int x, int y, int inset, QRgb colour);
void DrawEffectTriangle(QImage& img, int x, int y, int inset, QRgb colour);
void DrawEffectStar(QImage& img, int x, int y, int inset, QRgb colour);
// The shape of a kind 2..6; other kinds draw nothing.
void DrawEffectShape(QImage& img, int kind, int x, int y, int inset, QRgb colour);

}  // namespace common
