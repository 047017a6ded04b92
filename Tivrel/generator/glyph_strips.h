// Glyph strips: runs of equal cells, each one glyph (a digit, a sign, a
// weekday name, AM or PM, a fixed text) drawn in an area's font and encoded
// as one bit plane. The controller composes clocks, timers, readings and
// dynamic texts from them while it plays.
//
// A cell of w x h pixels is drawn into a picture W8 wide (w rounded up to a
// multiple of 8) and stored as h rows of W8 / 8 bytes, a lit pixel a 0 bit.
// In virtual-pixel mode w and h are screen pixels: the glyph is drawn at half
// of each and every pixel becomes a 2 x 2 block, so a cell takes
// (h / 2) * W8 / 2 bytes with W8 taken from w / 2.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "Common/draw/glyph_engine.h"

namespace tivrel {

// The font that strips are measured and drawn in, with its engine.
struct GlyphDc {
  const common::GlyphEngine& engine;
  common::GlyphFont font;

  int Width(const QString& text) const { return engine.Measure(font, text).width(); }
  int Height(const QString& text) const { return engine.Measure(font, text).height(); }
};

// W8 of a cell w pixels wide.
inline int RoundUpTo8(int w) { return w > 0 ? (w + 7) / 8 * 8 : 0; }

// Bytes of one cell of w x h screen pixels.
size_t GlyphCellBytes(int w, int h, bool virtualPixel);

// The weekday-name sets 0 to 9 (any other set has seven empty names), in the
// order the sets are kept; the Persian set 7 begins with Friday, every other
// one with Sunday.
inline constexpr int kWeekdaySets = 10;
const char16_t* WeekdayListName(int weekFormat, int index);
// The name a weekday strip shows in cell 0..6: the controller picks the cell
// by the day of the week, 0 for Sunday.
const char16_t* WeekdayCellName(int weekFormat, int cell);

// 12 cells "0123456789: ": the colon centred, the others right-aligned.
std::vector<uint8_t> RenderDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel);
// 12 cells "0123456789-.": the minus centred, the others right-aligned.
std::vector<uint8_t> RenderSensorDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel);
// 128 cells, character codes 0 to 127, right-aligned.
std::vector<uint8_t> RenderGlyphTable(int h, const GlyphDc& dc, int w, bool virtualPixel);
// 7 cells, the weekday names of a set, centred.
std::vector<uint8_t> RenderWeekdayStrip(int h, const GlyphDc& dc, int weekFormat, int w, bool virtualPixel);
// 2 cells: "AM", "PM" (english) or "上午", "下午", at the left edge.
std::vector<uint8_t> RenderAmPmGlyphs(const GlyphDc& dc, bool english, int w, int h, bool virtualPixel);
// 1 cell: the whole text from the left edge, cut at the right edge.
std::vector<uint8_t> RenderTextStrip(int h, const GlyphDc& dc, const QString& text, int w, bool virtualPixel);

// The wider of "AM" and "PM"; doubled in virtual-pixel mode.
int MeasureAmPmWidth(const GlyphDc& dc, bool virtualPixel);
// The widest name of a set (set 0: the width of its first name); 0 for a set
// outside 0..9; doubled in virtual-pixel mode.
int MeasureWeekdayWidth(int weekFormat, const GlyphDc& dc, bool virtualPixel);

}  // namespace tivrel
