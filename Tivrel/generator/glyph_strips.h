// Glyph strips: runs of equal cells, each one glyph drawn in an area's font
// and encoded as one bit plane. The controller composes clocks, timers,
// readings and dynamic texts from them while it plays. The cells are drawn
// by the shared glyph-cell code; this is their encoding.
//
// A cell of w x h pixels is stored as h rows of W8 / 8 bytes, a lit pixel a
// 0 bit. In virtual-pixel mode w and h are screen pixels: the glyph is drawn
// at half of each and every pixel becomes a 2 x 2 block, so a cell takes
// (h / 2) * W8 / 2 bytes with W8 taken from w / 2.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "Common/clock/glyph_cells.h"

namespace tivrel {

using common::GlyphDc;
using common::kWeekdaySets;
using common::MeasureAmPmWidth;
using common::MeasureWeekdayWidth;
using common::RoundUpTo8;
using common::WeekdayCellName;
using common::WeekdayListName;

// Bytes of one cell of w x h screen pixels.
size_t GlyphCellBytes(int w, int h, bool virtualPixel);

// The strip of the given cells, each w x h screen pixels.
std::vector<uint8_t> RenderGlyphStrip(const GlyphDc& dc, const std::vector<common::GlyphCell>& cells, int w, int h,
                                      bool virtualPixel);

// The strips of the shared cell runs (see glyph_cells.h).
std::vector<uint8_t> RenderDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel);
std::vector<uint8_t> RenderSensorDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel);
std::vector<uint8_t> RenderGlyphTable(int h, const GlyphDc& dc, int w, bool virtualPixel);
std::vector<uint8_t> RenderWeekdayStrip(int h, const GlyphDc& dc, int weekFormat, int w, bool virtualPixel);
std::vector<uint8_t> RenderAmPmGlyphs(const GlyphDc& dc, bool english, int w, int h, bool virtualPixel);
std::vector<uint8_t> RenderTextStrip(int h, const GlyphDc& dc, const QString& text, int w, bool virtualPixel);

}  // namespace tivrel
