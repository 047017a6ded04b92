// What clock, timer and sensor blocks share once the shared layout has
// placed their segments: the segments' 14-byte descriptors, the glyph area
// that holds their strips, the time offset field and the checks of the
// 16-bit fields.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "Common/clock/clock_layout.h"
#include "generator/color_code.h"
#include "generator/glyph_strips.h"
#include "generator/renderers.h"
#include "platform/codepage.h"
#include "tivrel.h"

namespace tivrel {

using common::ClockMetrics;
using common::ClockPart;
using common::IsDigitKind;
using common::kDefaultCharset;
using common::kGuiFontCharset;
using common::SegmentKind;
using common::TruncToInt;
using enum common::SegmentKind;

// The x of a segment that follows the previous one on its line.
inline constexpr int kFollowsX = 0xFFFF;

inline constexpr size_t kDescriptorBytes = 14;

// A placed segment with what its descriptor needs besides.
struct ClockSegment : common::ClockSegment {
  int dataOffset = 0;  // of its strip in the glyph area
  std::vector<uint8_t> strip;
  int colour = 0;  // its three bytes go into the descriptor, low byte first
};

// The shared layout's segments, each coloured by its part.
template <typename ColourOf>
std::vector<ClockSegment> Coloured(std::vector<common::ClockSegment> placed, ColourOf colourOf) {
  std::vector<ClockSegment> segs(placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    static_cast<common::ClockSegment&>(segs[i]) = std::move(placed[i]);
    segs[i].colour = colourOf(segs[i].part);
  }
  return segs;
}

// A segment's colour: the COLORREF on full-colour screens, else its code.
inline int SegmentColour(int colorref, int colorType) { return colorType >= 4 ? colorref : ColorCode(colorref); }

// A fixed wide-character field of a caller's record: at most its size,
// whether or not it is terminated.
template <size_t N>
QString FieldText(const kxchar (&field)[N]) {
  return QString::fromUtf16(field, static_cast<qsizetype>(plat::Utf16Length(field, N)));
}

template <size_t N>
common::GlyphFont AreaFont(const kxchar (&face)[N], int points, int bold, int italic, int underline, int charset) {
  return common::AreaFont(FieldText(face), points, bold, italic, underline, charset);
}

// KX_ERR_OUT_OF_RANGE when a cell of these metrics would not fit the 16-bit
// sizes of the layout records (a font far larger than any screen); else 0.
int CheckMetrics(const ClockMetrics& m);
// Makes sure text can be drawn and measures the area's font: 0, -16 when
// nothing can be drawn, or the result of CheckMetrics.
int PrepareClockFont(const GlyphDc& dc, bool virtualPixel, ClockMetrics& m);

// The time offset field: hours * 60 + minutes in 16 bits, bit 15 set when the
// shown time runs behind the controller's clock (lagType 0).
uint16_t TimeOffsetField(int lagType, int hours, int minutes);

// The glyph area being filled: the digit strip (once a segment asked for
// it) and the running size.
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

// Walks segments in order: the first digit segment renders the digit strip
// (cell D by H) at the running size, every segment with cells of its own
// gets its strip at the running size, a blank gets its bare row of bytes,
// and the rest point at the digit strip.
void RenderSegmentStrips(std::vector<ClockSegment>& segs, const GlyphDc& dc, const ClockMetrics& m, bool virtualPixel,
                         GlyphArea& area);

// KX_ERR_OUT_OF_RANGE when a descriptor would not hold a segment's data
// offset, width or height in its 16 bits; else 0.
int CheckDescriptors(const std::vector<ClockSegment>& segs, int digitWidth);

// Sizes block for a head of headBytes, the descriptors of segs and the glyph
// area, writes the area prefix, and gives the block's first byte.
uint8_t* StartSegmentBlock(std::vector<uint8_t>& block, size_t headBytes, const std::vector<ClockSegment>& segs,
                           const GlyphArea& glyphs, int blockType, const InclusiveRect& rect);

// Writes the descriptors of segs from at, then the glyph area at glyphs: the
// digit strip and every segment's strip at its offset. Digit kinds carry the
// digit cell width; in virtual-pixel mode x and y are rounded down to even
// (the follow marker stays as it is).
void WriteSegments(uint8_t* at, uint8_t* glyphs, std::vector<ClockSegment>& segs, GlyphArea& area, int digitWidth,
                   bool virtualPixel);

}  // namespace tivrel
