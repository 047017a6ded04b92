// Measuring and drawing text for LED pixels, behind one small seam so that
// layouts can be checked with a font of fixed metrics.
//
// Text for LED pixels is drawn without anti-aliasing at 96 dpi; fonts are
// described as GDI's LOGFONT does (a negative height is the character
// height in pixels).
#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

namespace common {

// The base font of every run: the system's default GUI font. A run with font
// height 0 takes its height.
inline constexpr char16_t kDefaultGuiFontFace[] = u"MS Shell Dlg";
inline constexpr int kDefaultGuiFontHeight = -11;
// Table cells start in the same face at 12 pixels (charset 0, weight 400).
inline constexpr int kDefaultCellFontHeight = -12;

// The logical dots per inch that point sizes are converted at.
inline constexpr int kLogPixelsY = 96;

struct GlyphFont {
  QString face;
  int charset = 0;
  int height = 0;  // LOGFONT height: < 0 character height in pixels, 0 the default
  int weight = 400;
  bool italic = false;
  bool underline = false;
  int extra = 0;  // pixels added after every character
};

// How Draw paints the glyphs.
enum class GlyphStyle {
  kText,            // the glyphs filled with ink
  kStroke,          // the glyph outlines, one pixel wide, in ink
  kStrokeAndFill,   // the glyphs filled with ink and outlined in pen
};

class GlyphEngine {
 public:
  virtual ~GlyphEngine() = default;
  // Width and height of text in font (the height is the font's cell height).
  virtual QSize Measure(const GlyphFont& font, const QString& text) const = 0;
  // Draws text with the top-left corner of its cell at (x, y).
  virtual void Draw(QPainter& painter, const GlyphFont& font, int x, int y, const QString& text, GlyphStyle style,
                    QRgb ink, QRgb pen) const = 0;
};

// The engine of real fonts (Qt, fontconfig), without anti-aliasing.
const GlyphEngine& QtGlyphEngine();

// Makes the font names of the system's home platform resolve to fonts that
// this machine has (for example "宋体" to a CJK font). Idempotent.
void InstallFontSubstitutions();

}  // namespace common
