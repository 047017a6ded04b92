/*
 * Draws text effects as passes of glyph drawing laid over each other, and rainbow fills as
 * one-pixel lines whose colour changes step by step. The order of the passes decides what lies on
 * top, so shadows come before the text. The three rainbow functions share one ramp routine and
 * differ only in the direction of its lines.
 */
#include "Common/draw/text_effects.h"

namespace common {

bool IsSameGlyphRun(const GlyphRun& a, const GlyphRun& b) {
  return a.colour == b.colour && a.lfHeight == b.lfHeight && a.italic == b.italic && a.face == b.face &&
         a.underline == b.underline && a.weight == b.weight && a.extra == b.extra;
}

void DrawGlyphRunEffect(QPainter& p, const GlyphEngine& engine, const GlyphFont& font, int x, int y,
                        const QString& text, ColorRef runColour, ColorRef effectColour, int effect) {
  const QRgb ink = RgbFromColorRef(runColour);
  const QRgb fx = RgbFromColorRef(effectColour);
  auto shadow = [&] {
    // Four copies run down and to the left, from (x - 4, y + 4) to (x - 1, y + 1).
    for (int d = 4; d >= 1; --d) engine.Draw(p, font, x - d, y + d, text, GlyphStyle::kText, fx, fx);
  };
  switch (effect) {
    case FONT_EFFECT_PLAIN:
      engine.Draw(p, font, x, y, text, GlyphStyle::kText, ink, ink);
      break;
    case FONT_EFFECT_SHADOW:
      shadow();
      engine.Draw(p, font, x, y, text, GlyphStyle::kText, ink, ink);
      break;
    case FONT_EFFECT_DROP_SHADOW:
      engine.Draw(p, font, x + 1, y + 1, text, GlyphStyle::kText, fx, fx);
      engine.Draw(p, font, x, y, text, GlyphStyle::kText, ink, ink);
      break;
    case FONT_EFFECT_OUTLINED:
      engine.Draw(p, font, x, y, text, GlyphStyle::kStrokeAndFill, ink, fx);
      break;
    case FONT_EFFECT_HOLLOW:
      engine.Draw(p, font, x, y, text, GlyphStyle::kStroke, ink, ink);
      break;
    case FONT_EFFECT_SHADOW_HOLLOW:
      shadow();
      engine.Draw(p, font, x, y, text, GlyphStyle::kStroke, ink, ink);
      break;
    case FONT_EFFECT_DOUBLE_HOLLOW:
      engine.Draw(p, font, x + 1, y + 1, text, GlyphStyle::kStroke, fx, fx);
      engine.Draw(p, font, x, y, text, GlyphStyle::kStroke, ink, ink);
      break;
    default:
      break;
  }
}

namespace {

enum class Ramp { kColumns, kRows, kDiagonals };

int DrawRamp(QImage& img, int width, int height, const ColorRef colours[7], Ramp ramp) {
  const int length = ramp == Ramp::kColumns ? width : ramp == Ramp::kRows ? height : width + height;
  for (int k = 0; k < 6; ++k) {
    // Each segment ends where the next starts, so rounding leaves no gaps: a length of 64 gives
    // the bounds 0, 10, 21, 32, 42, 53, 64.
    const int start = k * length / 6;
    const int end = (k + 1) * length / 6;
    const ColorRef from = colours[k], to = colours[k + 1];
    float c[3], step[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int a = (from >> (8 * ch)) & 0xFF, b = (to >> (8 * ch)) & 0xFF;
      c[ch] = static_cast<float>(a);
      // A segment of length 0 draws its one line in the start colour.
      step[ch] = end > start ? static_cast<float>(b - a) / static_cast<float>(end - start) : 0.0f;
    }
    // The end line is included and then drawn again by the next segment in its exact start colour,
    // which removes rounding drift. The last one, at i == length, falls outside a picture of the
    // given size and is clipped.
    for (int i = start; i <= end; ++i) {
      // The sums stay in float and are cut to whole numbers only here: red to yellow over 10 lines
      // raises green by 25.5 a line, giving 0, 25, 51.
      const QRgb pen = qRgb(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
      switch (ramp) {
        case Ramp::kColumns: raster::Line(img, {i, 0}, {i, height}, pen); break;
        case Ramp::kRows: raster::Line(img, {0, i}, {width, i}, pen); break;
        // Line leaves out its end point, so ending at row -1 still draws row 0; i + 1 rows against
        // i columns makes one step go straight up.
        case Ramp::kDiagonals: raster::Line(img, {0, i}, {i, -1}, pen); break;
      }
      for (int ch = 0; ch < 3; ++ch) c[ch] += step[ch];
    }
  }
  return 1;
}

}  // namespace

int DrawRainbowColumns(QImage& img, int width, int height, const ColorRef colours[7]) {
  return DrawRamp(img, width, height, colours, Ramp::kColumns);
}
int DrawRainbowRows(QImage& img, int width, int height, const ColorRef colours[7]) {
  return DrawRamp(img, width, height, colours, Ramp::kRows);
}
int DrawRainbowDiagonals(QImage& img, int width, int height, const ColorRef colours[7]) {
  return DrawRamp(img, width, height, colours, Ramp::kDiagonals);
}

bool DrawRainbow(QImage& img, int colorEffect, const ColorRef colours[7]) {
  switch (colorEffect) {
    case COLOR_EFFECT_COLUMNS: return DrawRainbowColumns(img, img.width(), img.height(), colours);
    case COLOR_EFFECT_ROWS: return DrawRainbowRows(img, img.width(), img.height(), colours);
    case COLOR_EFFECT_DIAGONALS: return DrawRainbowDiagonals(img, img.width(), img.height(), colours);
    default: return false;
  }
}

}  // namespace common
