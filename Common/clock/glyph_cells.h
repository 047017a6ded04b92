// Glyph cells: the glyphs a clock, timer, reading or dynamic text is put
// together from while the controller plays (a digit, a sign, a weekday name,
// AM or PM, a fixed text), each drawn alone into a cell of the segment's
// size. The library encodes the cells of a run into one glyph strip; the
// editor's preview keeps them as pictures.
//
// A cell of w x h pixels is drawn into a picture W8 wide (w rounded up to a
// multiple of 8). In virtual-pixel mode w and h are screen pixels and the
// cell is drawn at half of each.
#pragma once

#include <QString>
#include <vector>

#include "Common/draw/glyph_engine.h"
#include "Common/page_sink.h"

namespace common {

// The font that cells are measured and drawn in, with its engine.
struct GlyphDc {
  const GlyphEngine& engine;
  GlyphFont font;

  int Width(const QString& text) const { return engine.Measure(font, text).width(); }
  int Height(const QString& text) const { return engine.Measure(font, text).height(); }
};

// W8 of a cell w pixels wide.
inline int RoundUpTo8(int w) { return w > 0 ? (w + 7) / 8 * 8 : 0; }

// The weekday-name sets 0 to 9 (any other set has seven empty names), in the
// order the sets are kept; the Persian set 7 begins with Friday, every other
// one with Sunday.
inline constexpr int kWeekdaySets = 10;
const char16_t* WeekdayListName(int weekFormat, int index);
// The name a weekday strip shows in cell 0..6: the controller picks the cell
// by the day of the week, 0 for Sunday.
const char16_t* WeekdayCellName(int weekFormat, int cell);

enum class CellPlace { kLeft, kCentre, kRight };

struct GlyphCell {
  QString text;
  CellPlace place = CellPlace::kLeft;
};

// The runs that do not depend on the area are built once and shared.
// 12 cells "0123456789: ": the colon centred, the others right-aligned.
const std::vector<GlyphCell>& DigitCells();
// 12 cells "0123456789-.": the minus centred, the others right-aligned.
const std::vector<GlyphCell>& SensorDigitCells();
// 128 cells, character codes 0 to 127, right-aligned.
const std::vector<GlyphCell>& GlyphTableCells();
// 7 cells, the weekday names of a set, centred.
const std::vector<GlyphCell>& WeekdayCells(int weekFormat);
// 2 cells: "AM", "PM" (english) or "上午", "下午", at the left edge.
const std::vector<GlyphCell>& AmPmCells(bool english);
// 1 cell: the whole text from the left edge, cut at the right edge.
std::vector<GlyphCell> TextCells(const QString& text);

// Draws each cell, red on black, into one reused picture of the working size
// (W8 x h, halved in virtual-pixel mode) and hands it to sink as a page; the
// timing carries the working size. A null picture for every cell when that
// size is empty.
void DrawGlyphCells(const GlyphDc& dc, const std::vector<GlyphCell>& cells, int w, int h, bool virtualPixel,
                    PageSink& sink);

// The wider of "AM" and "PM"; doubled in virtual-pixel mode.
int MeasureAmPmWidth(const GlyphDc& dc, bool virtualPixel);
// The widest name of a set (set 0: the width of its first name); 0 for a set
// outside 0..9; doubled in virtual-pixel mode.
int MeasureWeekdayWidth(int weekFormat, const GlyphDc& dc, bool virtualPixel);

}  // namespace common
