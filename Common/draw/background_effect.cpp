/*
 * Turns a pattern, kind, size and colour choice into frame counts, then draws the animation one
 * frame per call. ComputeTiming feeds both BackgroundEffectLength and SetupBackgroundEffect, so
 * the predicted length and the stored timing come from the same numbers. Setup must run before
 * StepBackgroundEffect, because it fills the fields that stepping reads and prepares the figure
 * that some patterns copy from. Between steps the state lives in progress (position in the current
 * pass), colorCursor and runsDone. Each step draws onto a picture the caller has cleared, then
 * adds stepPerTick to progress.
 */
#include "Common/draw/background_effect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace common {

namespace {

// Division rounded up for a >= 0 and b > 0, so a partly filled cell still counts: 64 / 18 gives 4,
// and 0 gives 0.
int CeilDiv(int a, int b) { return a / b + (a % b != 0 ? 1 : 0); }

// Negative kinds also count as lines here, so drawing code checks IsDrawableKind as well.
bool IsLines(int kind) { return kind < BG_SQUARES; }
bool IsDrawableKind(int kind) { return kind >= BG_VERTICAL_LINES && kind <= BG_STARS; }

// Timing of one pattern: colour count, shape count, cell size and frames per
// colour pass, as integers before they become the effect's fields.
struct Timing {
  int colorCount = 0;
  int shapeCount = 0;
  // Pixels a moving group advances per whole frame. The spacing within a group stays 8 for lines
  // and 18 for shapes even when this doubles for large areas.
  int cellSize = 18;
  int framesPerCycle = 0;
};

// Expects arguments that have passed IsValid and sizes of at least 0. Divisions drop the
// remainder, so a pass may stop slightly short of the full travel distance.
Timing ComputeTiming(int pattern, int w, int h, int kind, int colorIndex) {
  Timing t;
  const int cycle = colorIndex == -1 ? 3 : colorIndex == -2 ? 7 : 1;
  // Pattern 0 keeps a colour count of 0, because its frames are its colours: framesPerCycle holds
  // the 1, 3 or 7 instead.
  if (pattern != BG_STATIC) t.colorCount = cycle;
  const bool lines = IsLines(kind);
  // A slanted line is h pixels wider than a vertical one, so its travel needs h more pixels to
  // carry both ends across.
  const int slant = kind == BG_SLANTED_LINES ? h : 0;
  switch (pattern) {
    case BG_STATIC:
      t.framesPerCycle = cycle;
      break;
    case BG_MOVE_LEFT:
    case BG_MOVE_RIGHT:
      if (lines) {
        t.cellSize = w > 256 ? 16 : 8;
        // A group holds at most 16 lines. At w = 64 there are 8 lines, and with vertical ones the
        // pass lasts (64 + 8 * 8) / 8 = 16 frames.
        t.shapeCount = std::min(16, CeilDiv(w, 8));
        t.framesPerCycle = (w + 8 * t.shapeCount + slant) / t.cellSize;
      } else {
        t.cellSize = w <= 256 ? 18 : 36;
        t.shapeCount = std::min(16, CeilDiv(w, 18));
        t.framesPerCycle = (w + 18 * t.shapeCount) / t.cellSize;
      }
      break;
    case BG_MOVE_UP:
    case BG_MOVE_UP_2:
      if (lines) {
        t.cellSize = h > 256 ? 16 : 8;
        t.shapeCount = std::min(16, CeilDiv(h, 8));
        t.framesPerCycle = kind == BG_SLANTED_LINES ? (w + 8 * t.shapeCount + h) / t.cellSize
                                                    : (h + 8 * t.shapeCount) / t.cellSize;
      } else {
        t.cellSize = h <= 256 ? 18 : 36;
        t.shapeCount = std::min(16, CeilDiv(h, 18));
        t.framesPerCycle = (h + 18 * t.shapeCount) / t.cellSize;
      }
      break;
    case BG_SPREAD_OUT:
    case BG_CLOSE_IN:
      if (lines) {
        t.cellSize = w > 512 ? 16 : 8;
        // Two mirrored groups share the width, so each needs lines for only half of it: w = 64
        // gives 4 lines per side and, when vertical, (32 + 32) / 8 = 8 frames.
        t.shapeCount = std::min(16, CeilDiv(w, 16));
        t.framesPerCycle = (w / 2 + 8 * t.shapeCount + slant) / t.cellSize;
      } else {
        t.cellSize = w <= 512 ? 18 : 36;
        t.shapeCount = std::min(16, CeilDiv(w, 36));
        t.framesPerCycle = (w / 2 + 18 * t.shapeCount) / t.cellSize;
      }
      break;
    case BG_GROW:
    case BG_SHRINK:
      t.framesPerCycle = 8;
      break;
    case BG_PULSE:
      t.framesPerCycle = 14;
      break;
    case BG_SWEEP:
      // One pass covers the width in strips of 8 or 16 pixels. The colours are already in the
      // figure, so they do not multiply the length.
      t.framesPerCycle = lines ? CeilDiv(w, 8) : CeilDiv(w, 16);
      break;
    case BG_BLINK:
      t.framesPerCycle = 2;
      break;
  }
  return t;
}

bool IsValid(int pattern, int colorIndex) {
  return pattern >= BG_STATIC && pattern <= BG_BLINK && colorIndex >= -2 && colorIndex <= 7;
}

// Works in double so that large repeat counts cannot overflow an int, and stops at INT_MAX. A
// blink through 3 colours repeated twice gives 2 * 3 * 2 = 12 steps.
int LengthOf(int pattern, const Timing& t, int repeat) {
  const double rep = std::max(1, repeat);
  double n;
  switch (pattern) {
    case BG_STATIC:
    case BG_SWEEP: n = rep * t.framesPerCycle; break;
    case BG_BLINK: n = 2.0 * t.colorCount * rep; break;
    default: n = static_cast<double>(t.colorCount) * t.framesPerCycle * rep; break;
  }
  return n >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

QRgb PaletteColour(int index) { return RgbFromColorRef(kEffectColors[std::clamp(index, 0, 7)]); }

// The sweep's zig-zag picture, drawn once.
void DrawSweepFigure(BackgroundEffect& e) {
  const int w = e.width, h = e.height;
  // Gives each line segment or shape its own colour when cycling. The sweep's steps do not read
  // colorCursor afterwards, so it may end at any position.
  auto nextColour = [&e]() {
    if (e.colorIndex >= 0) return PaletteColour(e.colorIndex);
    const QRgb c = PaletteColour(e.colorCursor);
    if (++e.colorCursor >= e.colorCount) e.colorCursor = 0;
    return c;
  };
  if (IsLines(e.kind)) {
    // Also keeps run below from being 0, which would divide by zero.
    if (h <= 1 || !IsDrawableKind(e.kind)) return;  // no slope to draw in a single row
    const bool dotted = e.kind == BG_SLANTED_LINES;
    const int run = h - 1;
    // Even segments fall and odd ones rise, each about h - 1 pixels wide. For w = 64 and h = 16,
    // run is 15 and 64 / 15 + 2 = 6 segments reach past the right edge.
    const int segments = w / run + 2;
    for (int i = 0; i < segments; ++i) {
      QPoint a, b;
      if (i == 0) {
        a = {0, 0};
        b = {h, h};
      } else if (i % 2 == 0) {
        a = {run * i, 0};
        b = {run * (i + 1) + 1, h};
      } else {
        a = {run * i - 1, h};
        b = {run * (i + 1) + 1, -1};
      }
      raster::Line(e.figure, a, b, nextColour(), dotted);
    }
    return;
  }
  if (!IsDrawableKind(e.kind)) return;
  const int rows = CeilDiv(h, 16);
  // Each square block holds one diagonal of shapes, descending in even blocks and ascending in odd
  // ones. With h = 32 the first four shapes sit at (0,0), (16,16), (32,16) and (48,0).
  const int block = 16 * rows;
  if (block <= 0) return;
  const int blocks = CeilDiv(w, block);
  for (int b = 0; b < blocks; ++b)
    for (int j = 0; j < rows; ++j) {
      const int y = b % 2 == 0 ? 16 * j : 16 * (rows - 1) - 16 * j;
      DrawEffectShape(e.figure, e.kind, b * block + 16 * j, y, 0, nextColour());
    }
}

// The still figure of pattern 0: lines every 8 pixels or a shape in every
// 18-pixel cell.
void DrawStaticFigure(QImage& img, int kind, int w, int h, int inset, QRgb colour) {
  if (kind == BG_VERTICAL_LINES) {
    for (int i = 0; i <= w / 8; ++i) raster::Line(img, {8 * i, 0}, {8 * i, h}, colour);
  } else if (kind == BG_SLANTED_LINES) {
    // The index runs to (w + h) / 8 because each line starts h pixels left of its lower end;
    // stopping at w / 8 would leave the upper right corner empty.
    for (int i = 0; i <= (w + h) / 8; ++i) raster::Line(img, {8 * i - h, 0}, {8 * i, h}, colour);
  } else {
    for (int i = 0; i <= w / 18; ++i)
      for (int j = 0; j <= h / 18; ++j) DrawEffectShape(img, kind, 18 * i, 18 * j, inset, colour);
  }
}

void ShapeColumn(QImage& img, int kind, int x, int h, QRgb colour) {
  const int n = CeilDiv(h, 18);
  for (int j = 0; j < n; ++j) DrawEffectShape(img, kind, x, 18 * j, 0, colour);
}

void ShapeRow(QImage& img, int kind, int y, int w, QRgb colour) {
  const int n = CeilDiv(w, 18);
  for (int j = 0; j < n; ++j) DrawEffectShape(img, kind, 18 * j, y, 0, colour);
}

// Patterns 1 to 6: the moving groups.
void DrawGroups(const BackgroundEffect& e, QImage& img, int pattern, int o, QRgb colour) {
  // Offset o is how far the group has travelled in this pass. Positions are recomputed from it
  // each frame, so nothing about single shapes is stored.
  const int w = e.width, h = e.height, n = e.shapeCount, half = w / 2;
  const int kind = e.kind;
  const QRect leftHalf(0, 0, half, h);
  const QRect rightHalf(half, 0, w - half, h);
  for (int i = 1; i <= n; ++i) {
    switch (pattern) {
      case BG_MOVE_LEFT:
        if (kind == BG_VERTICAL_LINES) {
          const int x = w + 8 * i - o;
          raster::Line(img, {x, 0}, {x, h}, colour);
        } else if (kind == BG_SLANTED_LINES) {
          const int x = w + 8 * i - o;
          raster::Line(img, {x, 0}, {x + h, h}, colour);
        } else {
          ShapeColumn(img, kind, w + 18 * i - o, h, colour);
        }
        break;
      case BG_MOVE_RIGHT:
        if (kind == BG_VERTICAL_LINES) {
          const int x = o + 8 * (i - n);
          raster::Line(img, {x, 0}, {x, h}, colour);
        } else if (kind == BG_SLANTED_LINES) {
          const int x = o + 8 * (i - n);
          raster::Line(img, {x - h, 0}, {x, h}, colour);
        } else {
          ShapeColumn(img, kind, o + 18 * (i - n), h, colour);
        }
        break;
      case BG_MOVE_UP:
      case BG_MOVE_UP_2:
        if (kind == BG_VERTICAL_LINES) {
          const int y = h + 8 * i - o;
          raster::Line(img, {0, y}, {w, y}, colour);
        } else if (kind == BG_SLANTED_LINES) {
          // Moving this falling diagonal right makes it appear to rise: at a fixed column its
          // crossing point gets smaller in y.
          const int x = o + 8 * (i - n);
          raster::Line(img, {x - h, 0}, {x, h}, colour);
        } else {
          ShapeRow(img, kind, h + 18 * i - o, w, colour);
        }
        break;
      case BG_SPREAD_OUT:
        if (IsLines(kind)) {
          const int xl = half + 8 * i - 8 - o;
          const int xr = half + o + 8 * (i - n);
          if (kind == BG_VERTICAL_LINES) {
            // Lines that have not yet crossed the centre are skipped. The strict test here and the
            // inclusive one below give the centre column to the right half only, so it is not
            // drawn twice.
            if (xl < half) raster::Line(img, {xl, 0}, {xl, h}, colour);
            if (xr >= half) raster::Line(img, {xr, 0}, {xr, h}, colour);
          } else {
            // A slanted line can reach over the centre while its lower end is on its own side, so
            // each half is clipped to its rectangle.
            if (xl <= half) raster::Line(img, {xl + h, 0}, {xl, h}, colour, false, &leftHalf);
            if (xr >= half) raster::Line(img, {xr - h, 0}, {xr, h}, colour, false, &rightHalf);
          }
        } else {
          const int xl = half + 18 * i - 18 - o;
          const int xr = half + o + 18 * (i - n);
          if (xl < half) ShapeColumn(img, kind, xl, h, colour);
          if (xr >= half) ShapeColumn(img, kind, xr, h, colour);
        }
        break;
      case BG_CLOSE_IN:
        if (IsLines(kind)) {
          const int xl = o + 8 * (i - n) - 8;
          const int xr = w + 8 * i - o;
          if (kind == BG_VERTICAL_LINES) {
            if (xl < half) raster::Line(img, {xl, 0}, {xl, h}, colour);
            if (xr >= half) raster::Line(img, {xr, 0}, {xr, h}, colour);
          } else {
            if (xl - h <= half) raster::Line(img, {xl, 0}, {xl - h, h}, colour, false, &leftHalf);
            if (xr + h >= half) raster::Line(img, {xr, 0}, {xr + h, h}, colour, false, &rightHalf);
          }
        } else {
          // d is the distance lost when framesPerCycle was rounded down. At w = 64, n is 2 and
          // there are 3 frames, so d = 68 - 54 = 14; in the last frame the inner cells start at 14
          // and 32 and meet at the centre.
          const float d = static_cast<float>(18 * n + half) - 18.0f * e.framesPerCycle;
          const int xl = static_cast<int>(static_cast<float>(o + 18 * (i - 1 - n)) + d);
          const int xr = static_cast<int>(static_cast<float>(w + 18 * i - o) - d);
          if (xl < half) ShapeColumn(img, kind, xl, h, colour);
          if (xr >= half) ShapeColumn(img, kind, xr, h, colour);
        }
        break;
    }
  }
}

}  // namespace

int BackgroundEffectLength(int pattern, int width, int height, int kind, int colorIndex, int repeatCount) {
  if (!IsValid(pattern, colorIndex) || width < 0 || height < 0) return 0;
  return LengthOf(pattern, ComputeTiming(pattern, width, height, kind, colorIndex), repeatCount);
}

int SetupBackgroundEffect(BackgroundEffect& e, int pattern, int width, int height, int kind, int colorIndex,
                          float stepPerTick, int repeatCount) {
  if (!IsValid(pattern, colorIndex) || width < 0 || height < 0) {
    // Makes StepBackgroundEffect return 0 at once; the other fields keep their values.
    e.pattern = -1;
    return 0;
  }
  // progress, colorCursor and runsDone are not reset here, which is why the effect has to start
  // out default-constructed.
  e.width = width;
  e.height = height;
  e.kind = kind;
  e.colorIndex = colorIndex;
  e.stepPerTick = stepPerTick;
  e.repeatCount = std::max(1, repeatCount);
  const Timing t = ComputeTiming(pattern, width, height, kind, colorIndex);
  e.colorCount = t.colorCount;
  e.shapeCount = t.shapeCount;
  e.cellSize = t.cellSize;
  e.framesPerCycle = static_cast<float>(t.framesPerCycle);
  // Growing, shrinking and pulsing lines are not redrawn at another size: the full figure is kept
  // and a horizontal band of it is copied.
  const bool lineBand = IsLines(kind) && pattern >= BG_GROW && pattern <= BG_PULSE;
  if (lineBand || pattern == BG_SWEEP) e.figure = raster::BlackPicture(width, height);
  // Must follow the field assignments above, since the drawing reads size, kind and colours from
  // the effect.
  if (pattern == BG_SWEEP && !e.figure.isNull()) DrawSweepFigure(e);
  e.pattern = pattern;
  return LengthOf(pattern, t, e.repeatCount);
}

int StepBackgroundEffect(BackgroundEffect& e, QImage& picture) {
  const int w = e.width, h = e.height;
  switch (e.pattern) {
    case BG_STATIC: {
      if (e.framesPerCycle <= e.progress) {
        if (++e.runsDone >= e.repeatCount) return 0;
        e.progress = 0.0f;
      }
      if (!IsDrawableKind(e.kind)) return 1;
      // When cycling, whole progress is the palette index, so each colour lasts one frame at a
      // step of 1.0.
      const QRgb colour =
          e.colorIndex < 0 ? PaletteColour(static_cast<int>(e.progress)) : PaletteColour(e.colorIndex);
      DrawStaticFigure(picture, e.kind, w, h, 0, colour);
      e.progress += e.stepPerTick;
      return 1;
    }
    case BG_SWEEP: {
      if (e.framesPerCycle <= e.progress) {
        ++e.runsDone;
        e.progress = 0.0f;
        if (e.runsDone >= e.repeatCount) return 0;
      }
      const int q = static_cast<int>(e.progress);
      if (IsLines(e.kind)) {
        // The window is h wide and its right edge is at 8 * (q + 1). At h = 16 the first frame
        // starts at x = -8, so just the first 8 columns fall inside the picture.
        raster::Copy(picture, {8 * q - h + 8, 0}, e.figure, QRect(8 * q - h + 8, 0, h, h));
      } else {
        const int block = 16 * CeilDiv(h, 16);
        raster::Copy(picture, {16 * (q + 1) - block, 0}, e.figure, QRect(16 * (q + 1) - block, 0, block, h));
      }
      e.progress += e.stepPerTick;
      return 1;
    }
    case BG_MOVE_LEFT:
    case BG_MOVE_RIGHT:
    case BG_MOVE_UP:
    case BG_MOVE_UP_2:
    case BG_SPREAD_OUT:
    case BG_CLOSE_IN:
    case BG_GROW:
    case BG_SHRINK:
    case BG_PULSE:
    case BG_BLINK:
      break;
    default:
      return 0;
  }

  // The colour pass: the next colour once the pass is over, and the end of
  // the run after the last colour.
  if (e.framesPerCycle <= e.progress) {
    // One run is a pass through every colour. A fixed colour has a count of 1, so there each pass
    // is a whole run.
    ++e.colorCursor;
    e.progress = 0.0f;
    if (e.colorCursor >= e.colorCount) {
      ++e.runsDone;
      e.colorCursor = 0;
      if (e.runsDone >= e.repeatCount) return 0;
    }
  }
  const QRgb colour = PaletteColour(e.colorIndex < 0 ? e.colorCursor : e.colorIndex);
  // Only whole progress moves the drawing: a step of 0.5 shows each frame for two ticks.
  const int q = static_cast<int>(e.progress);
  const int o = q * e.cellSize;
  if (IsDrawableKind(e.kind)) {
    switch (e.pattern) {
      case BG_GROW:
      case BG_SHRINK:
      case BG_PULSE: {
        // v is the visible size in sevenths. A pulse climbs from 0 to 7 and returns to 1 at frame
        // 13, so the next pass can begin at 0 without repeating it.
        int v = e.pattern == BG_GROW ? q : e.pattern == BG_SHRINK ? 7 - q : (q <= 7 ? q : 14 - q);
        v = std::clamp(v, 0, 7);
        if (IsLines(e.kind)) {
          // Progress is exactly 0 only at the start of a pass, since it is assigned there, so the
          // figure is recoloured once per colour.
          if (e.progress == 0.0f) DrawStaticFigure(e.figure, e.kind, w, h, 0, colour);
          const int band = h * v / 7;
          // Centres the band: h = 32 and v = 3 give a band of 13 rows starting at row 9.
          const int top = (h - band) / 2;
          raster::Copy(picture, {0, top}, e.figure, QRect(0, top, w, band));
        } else {
          const int inset = e.pattern == BG_GROW ? 7 - q : e.pattern == BG_SHRINK ? q : std::abs(q - 7);
          DrawStaticFigure(picture, e.kind, w, h, std::clamp(inset, 0, 7), colour);
        }
        break;
      }
      case BG_BLINK:
        // The second frame draws nothing and relies on the caller's cleared picture for the dark
        // phase.
        if (q == 0) DrawStaticFigure(picture, e.kind, w, h, 0, colour);
        break;
      default:
        DrawGroups(e, picture, e.pattern, o, colour);
        break;
    }
  }
  e.progress += e.stepPerTick;
  return 1;
}

float EffectStepForSpeed(int speedIndex) { return kEffectSpeedSteps[std::clamp(speedIndex, 0, 31)]; }

void DrawEffectRectangle(QImage& img, int x, int y, int k, QRgb colour) {
  // The side is 15 - 2 * k, from 15 down to 1 at k = 7.
  raster::RectangleOutline(img, x + 1 + k, y + k, x + 16 - k, y + 15 - k, colour);
}

void DrawEffectDiamond(QImage& img, int x, int y, int k, QRgb colour) {
  // The points lie 7 - k from the centre (x + 8, y + 7) and all coincide there at k = 7.
  const QPoint pts[4] = {{x + 8, y + k}, {x + 1 + k, y + 7}, {x + 8, y + 14 - k}, {x + 15 - k, y + 7}};
  raster::PolygonOutline(img, pts, 4, colour);
}

void DrawEffectEllipse(QImage& img, int x, int y, int k, QRgb colour) {
  const int l = x + 1 + k, t = y + k, r = x + 16 - k, b = y + 15 - k;
  // Boxes of a pixel or two are their own outline.
  if (r - l <= 2 || b - t <= 2)
    raster::RectangleOutline(img, l, t, r, b, colour);
  else
    raster::EllipseOutline(img, l, t, r, b, colour);
}

void DrawEffectTriangle(QImage& img, int x, int y, int k, QRgb colour) {
  raster::Line(img, {x + 8, y + k}, {x + 2 + k, y + 14 - k}, colour);
  raster::Line(img, {x + 1 + k, y + 14 - k}, {x + 16 - k, y + 14 - k}, colour);
  raster::Line(img, {x + 14 - k, y + 14 - k}, {x + 8, y + k}, colour);
}

void DrawEffectStar(QImage& img, int x, int y, int k, QRgb colour) {
  // Offsets from the cell's centre, alternating tips and inner corners, clockwise from the top.
  static const int kStar[10][2] = {{0, -7}, {2, -2}, {7, -2},  {3, 2},   {6, 7},
                                   {0, 4},  {-6, 7}, {-3, 2}, {-7, -2}, {-2, -2}};
  QPoint pts[10];
  // Multiplying before dividing keeps the scale from becoming 0 for every k above 0. Truncation
  // towards zero keeps left and right symmetrical: at k = 4, 7 becomes 3 and -7 becomes -3.
  for (int i = 0; i < 10; ++i)
    pts[i] = QPoint(kStar[i][0] * (8 - k) / 8 + x + 8, kStar[i][1] * (8 - k) / 8 + y + 8);
  raster::PolygonOutline(img, pts, 10, colour);
}

void DrawEffectShape(QImage& img, int kind, int x, int y, int inset, QRgb colour) {
  switch (kind) {
    case BG_SQUARES: DrawEffectRectangle(img, x, y, inset, colour); break;
    case BG_DIAMONDS: DrawEffectDiamond(img, x, y, inset, colour); break;
    case BG_CIRCLES: DrawEffectEllipse(img, x, y, inset, colour); break;
    case BG_TRIANGLES: DrawEffectTriangle(img, x, y, inset, colour); break;
    case BG_STARS: DrawEffectStar(img, x, y, inset, colour); break;
    default: break;
  }
}

}  // namespace common
