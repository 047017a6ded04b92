/*
 * Turns clock segments into a block of fixed-size descriptors plus the glyph strips they refer to.
 * RenderSegmentStrips draws the strips and assigns offsets, CheckDescriptors tests them against
 * the 16-bit fields, StartSegmentBlock sizes the block from the final glyph total, and
 * WriteSegments fills it. The steps depend on that order because GlyphArea carries the running
 * size and the shared digits between them.
 */
#include "generator/clock_layout.h"

#include <algorithm>
#include <limits>

#include "generator/bytes.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace {

// What a blank segment holds: a bare row of unlit bytes.
constexpr size_t kBlankBytes = 8;

// Saturates rather than wraps, so a huge offset still exceeds 0xFFFF and CheckDescriptors rejects
// it.
int ClampedOffset(size_t offset) {
  return static_cast<int>(std::min<size_t>(offset, std::numeric_limits<int>::max()));
}

}  // namespace

int CheckMetrics(const ClockMetrics& m) {
  auto fits = [](int v) { return v >= 0 && v <= 0xFFFF; };
  return fits(m.H) && fits(m.C) && fits(m.D) ? 0 : KX_ERR_OUT_OF_RANGE;
}

int PrepareClockFont(const GlyphDc& dc, bool virtualPixel, ClockMetrics& m) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  m = common::MeasureClockMetrics(dc, virtualPixel);
  return CheckMetrics(m);
}

// Minutes in the low bits, with the top bit set for lagType 0: 2 h 30 min gives 0x0096, or 0x8096
// when lagType is 0.
uint16_t TimeOffsetField(int lagType, int hours, int minutes) {
  const int64_t offset = static_cast<int64_t>(hours) * 60 + minutes;
  return static_cast<uint16_t>((offset & 0xFFFF) | (lagType == 0 ? 0x8000 : 0));
}

void RenderSegmentStrips(std::vector<ClockSegment>& segs, const GlyphDc& dc, const ClockMetrics& m, bool virtualPixel,
                         GlyphArea& area) {
  for (ClockSegment& s : segs) {
    std::vector<common::GlyphCell> cells = common::CellsOf(s);
    if (!cells.empty()) {
      s.strip = RenderGlyphStrip(dc, cells, s.width, s.height, virtualPixel);
    } else if (s.part == ClockPart::kBlank) {
      s.strip.assign(kBlankBytes, 0xFF);
    } else {
      // Digit segments share one strip, drawn when the first of them appears; the continue keeps
      // it from being counted again per segment.
      if (!area.hasDigits) area.SetDigits(RenderDigitStrip(m.H, dc, m.D, virtualPixel));
      s.dataOffset = ClampedOffset(area.digitsOffset);
      continue;
    }
    s.dataOffset = ClampedOffset(area.size);
    area.size += s.strip.size();
  }
}

int CheckDescriptors(const std::vector<ClockSegment>& segs, int digitWidth) {
  for (const ClockSegment& s : segs) {
    // Digit kinds are checked by the common digit width, since that is what WriteSegments stores
    // for them.
    const int width = IsDigitKind(s.kind) ? digitWidth : s.width;
    if (s.dataOffset < 0 || s.dataOffset > 0xFFFF || width < 0 || width > 0xFFFF || s.height < 0 ||
        s.height > 0xFFFF)
      return KX_ERR_OUT_OF_RANGE;
  }
  return 0;
}

uint8_t* StartSegmentBlock(std::vector<uint8_t>& block, size_t headBytes, const std::vector<ClockSegment>& segs,
                           const GlyphArea& glyphs, int blockType, const InclusiveRect& rect) {
  const size_t size = headBytes + kDescriptorBytes * segs.size() + glyphs.size;
  block.assign(size, 0);
  WriteAreaPrefix(block.data(), 1, static_cast<uint32_t>(size), blockType, rect);
  return block.data();
}

// Consumes the strips: each buffer is freed once copied, so a second call would write descriptors
// without glyphs.
void WriteSegments(uint8_t* at, uint8_t* glyphs, std::vector<ClockSegment>& segs, GlyphArea& area, int digitWidth,
                   bool virtualPixel) {
  // Virtual pixel coordinates round down to even, so 7 becomes 6.
  auto even = [virtualPixel](int v) { return virtualPixel ? v / 2 * 2 : v; };
  if (area.hasDigits) {
    std::copy(area.digits.begin(), area.digits.end(), glyphs + area.digitsOffset);
    std::vector<uint8_t>().swap(area.digits);
  }
  for (ClockSegment& s : segs) {
    PutLE16(at, s.follows ? kFollowsX : even(s.x));
    PutLE16(at + 2, even(s.y));
    at[4] = static_cast<uint8_t>(s.kind);
    PutLE16(at + 5, s.dataOffset);
    PutLE16(at + 7, IsDigitKind(s.kind) ? digitWidth : s.width);
    PutLE16(at + 9, s.height);
    // Colour goes out low byte first: 0x123456 is stored as 56 34 12.
    at[11] = static_cast<uint8_t>(s.colour);
    at[12] = static_cast<uint8_t>(s.colour >> 8);
    at[13] = static_cast<uint8_t>(s.colour >> 16);
    at += kDescriptorBytes;
    if (!s.strip.empty()) std::copy(s.strip.begin(), s.strip.end(), glyphs + s.dataOffset);
    std::vector<uint8_t>().swap(s.strip);
  }
}

}  // namespace tivrel
