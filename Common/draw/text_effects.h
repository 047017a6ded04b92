// Text effects: glyph runs drawn with a font effect (shadows, outlines,
// hollow letters), and the rainbow fills that show through white text.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include "Common/draw/glyph_engine.h"
#include "Common/draw/raster.h"

namespace common {

// One run of characters drawn with one font.
struct GlyphRun {
  QString text;
  QString face;
  int charset = 0;
  int lfHeight = 0;  // LOGFONT height (negative: character height in pixels)
  int weight = 400;  // 700 bold
  bool italic = false;
  bool underline = false;
  ColorRef colour = 0;
  int x = 0;       // left edge in the line
  int width = 0;   // measured extent
  int height = 0;
  int extra = 0;   // pixels after every character

  GlyphFont font() const { return GlyphFont{face, charset, lfHeight, weight, italic, underline, extra}; }
};

// Equal colour, height, italic, face (exact), underline, weight and extra;
// the text and the character set are not compared.
bool IsSameGlyphRun(const GlyphRun& a, const GlyphRun& b);

enum FontEffect {
  FONT_EFFECT_PLAIN = 0,
  FONT_EFFECT_SHADOW = 1,
  FONT_EFFECT_DROP_SHADOW = 2,
  FONT_EFFECT_OUTLINED = 3,
  FONT_EFFECT_HOLLOW = 4,
  FONT_EFFECT_SHADOW_HOLLOW = 5,
  FONT_EFFECT_DOUBLE_HOLLOW = 6,
};

// Draws text at (x, y) (top-left of its cell) with the font effect: text in
// runColour, shadows and outlines in effectColour. Effects outside 0..6 draw
// nothing.
void DrawGlyphRunEffect(QPainter& painter, const GlyphEngine& engine, const GlyphFont& font, int x, int y,
                        const QString& text, ColorRef runColour, ColorRef effectColour, int effect);

// The seven colours of the rainbow fills: red, yellow, green, blue, cyan,
// magenta, red.
inline constexpr ColorRef kRainbowColors[7] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0x0000FF};

// Colour effects of text: 0 none, 1 columns, 2 rows, 3 diagonals.
enum ColorEffect { COLOR_EFFECT_NONE = 0, COLOR_EFFECT_COLUMNS = 1, COLOR_EFFECT_ROWS = 2, COLOR_EFFECT_DIAGONALS = 3 };

// Paints a linear ramp through colours[0..6] in six equal segments over the
// columns, rows or anti-diagonals of a width x height picture. Each return 1.
int DrawRainbowColumns(QImage& img, int width, int height, const ColorRef colours[7]);
int DrawRainbowRows(QImage& img, int width, int height, const ColorRef colours[7]);
int DrawRainbowDiagonals(QImage& img, int width, int height, const ColorRef colours[7]);

// The fill of a colour effect 1..3 on img; other values paint nothing and
// give false.
bool DrawRainbow(QImage& img, int colorEffect, const ColorRef colours[7] = kRainbowColors);

}  // namespace common
