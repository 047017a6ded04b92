// What clock, timer and sensor blocks share: the segments that the controller
// fills with current values, their 14-byte descriptors, the glyph area that
// holds their strips, the date line, and the fonts built from the records.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "generator/color_code.h"
#include "generator/glyph_strips.h"
#include "platform/codepage.h"
#include "tivrel.h"

namespace tivrel {

// What a segment shows. Digit kinds draw from the block's digit strip.
enum SegmentKind : int {
  SEG_DAY = 6,
  SEG_HOUR = 7,
  SEG_HOUR_AMPM = 8,
  SEG_AMPM = 9,
  SEG_MONTH = 10,
  SEG_MINUTE = 11,
  SEG_SECOND = 13,
  SEG_CELSIUS = 14,
  SEG_HUMIDITY = 17,
  SEG_NOISE = 18,
  SEG_YEAR_2 = 19,
  SEG_YEAR_4 = 20,
  SEG_FAHRENHEIT = 30,
  SEG_WEEKDAY = 127,
  SEG_TEXT = 255,
};

bool IsDigitKind(int kind);

// The x of a segment that follows the previous one on its line.
inline constexpr int kFollowsX = 0xFFFF;

inline constexpr size_t kDescriptorBytes = 14;

// The character set of the default GUI font, and the one that asks for any.
inline constexpr int kGuiFontCharset = 0;
inline constexpr int kDefaultCharset = 1;

struct ClockSegment {
  int kind = SEG_TEXT;
  int width = 0;  // the room it takes on its line (a digit field: all its digits)
  int height = 0;
  int x = 0;  // relative to the area's top-left corner once placed
  int y = 0;
  bool follows = false;  // x is kFollowsX
  int dataOffset = 0;    // of its strip in the glyph area (digit kinds: 0)
  std::vector<uint8_t> strip;
  int colour = 0;  // its three bytes go into the descriptor, low byte first
  QString literal;
};

// A segment's colour: the COLORREF on full-colour screens, else its code.
inline int SegmentColour(int colorref, int colorType) { return colorType >= 4 ? colorref : ColorCode(colorref); }

// A fixed wide-character field of a caller's record: at most its size,
// whether or not it is terminated.
template <size_t N>
QString FieldText(const kxchar (&field)[N]) {
  return QString::fromUtf16(field, static_cast<qsizetype>(plat::Utf16Length(field, N)));
}

// a * b / c rounded to the nearest integer (halves away from zero); -1 when
// c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

// v truncated toward zero, held to the range of int (NaN gives 0).
int TruncToInt(double v);

// An area's font: the default GUI font with this face, size in points and
// style.
common::GlyphFont AreaFont(const QString& face, int points, int bold, int italic, int underline, int charset);
template <size_t N>
common::GlyphFont AreaFont(const kxchar (&face)[N], int points, int bold, int italic, int underline, int charset) {
  return AreaFont(FieldText(face), points, bold, italic, underline, charset);
}

// The font's line height H (of "胡"), CJK width C (of "胡") and digit cell
// width D (of "8"); all doubled in virtual-pixel mode.
struct ClockMetrics {
  int H = 0;
  int C = 0;
  int D = 0;
};
ClockMetrics MeasureClockMetrics(const GlyphDc& dc, bool virtualPixel);
// KX_ERR_OUT_OF_RANGE when a cell of these metrics would not fit the 16-bit
// sizes of the layout records (a font far larger than any screen); else 0.
int CheckMetrics(const ClockMetrics& m);
// Makes sure text can be drawn and measures the area's font: 0, -16 when
// nothing can be drawn, or the result of CheckMetrics.
int PrepareClockFont(const GlyphDc& dc, bool virtualPixel, ClockMetrics& m);

// A measured width, doubled in virtual-pixel mode.
inline int ScreenWidth(const GlyphDc& dc, const QString& text, bool virtualPixel) {
  const int w = dc.Width(text);
  return virtualPixel ? 2 * w : w;
}

// The time offset field: hours * 60 + minutes in 16 bits, bit 15 set when the
// shown time runs behind the controller's clock (lagType 0).
uint16_t TimeOffsetField(int lagType, int hours, int minutes);

// The date line of a format 0..7 with the fields shown, segments placed one
// after the other from x 0. Empty for other formats or no field.
std::vector<ClockSegment> BuildDateLine(int format, bool year, bool month, bool day, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel);

// x + width of a line's last segment; 0 for an empty line.
int LineWidth(const std::vector<ClockSegment>& line);

// The glyph area being filled: the digit strip (once a digit segment asked
// for it) and the running size.
struct GlyphArea {
  std::vector<uint8_t> digits;
  bool hasDigits = false;
  size_t digitsOffset = 0;
  size_t size = 0;

  void SetDigits(std::vector<uint8_t> strip) {
    digitsOffset = size;
    size += strip.size();
    digits = std::move(strip);
    hasDigits = true;
  }
};

// Walks a line: the first digit segment renders the digit strip (cell D by
// H) at the running size, every literal gets its text strip at the running
// size.
void RenderLineStrips(std::vector<ClockSegment>& line, const GlyphDc& dc, const ClockMetrics& m, bool virtualPixel,
                      GlyphArea& area);

// Gives seg its own strip at the running size.
void AddStrip(ClockSegment& seg, std::vector<uint8_t> strip, GlyphArea& area);

// KX_ERR_OUT_OF_RANGE when a descriptor would not hold a segment's data
// offset, width or height in its 16 bits; else 0.
int CheckDescriptors(const std::vector<ClockSegment>& segs, int digitWidth);

// Writes the descriptors of segs from at, then the glyph area at glyphs: the
// digit strip and every segment's strip at its offset. Digit kinds carry the
// digit cell width; in virtual-pixel mode x and y are rounded down to even
// (the follow marker stays as it is).
void WriteSegments(uint8_t* at, uint8_t* glyphs, std::vector<ClockSegment>& segs, GlyphArea& area, int digitWidth,
                   bool virtualPixel);

}  // namespace tivrel
