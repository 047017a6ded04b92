// RenderTableFrames: a table item's pages drawn into its frame file, page by
// page at the area's size, or (for the continuous vertical effects) as one
// tall strip cut into pages, drawn band by band.
#pragma once

#include <QString>

#include "Common/draw/glyph_engine.h"
#include "render/table_file.h"

namespace orvane {

struct ImageWordItem;

// Draws table into the frame file at framePath; lineColor is the grid
// lines' colour. Returns the frames written, 0 when the file could not be
// made.
int RenderTableFrames(const TableFile& table, ColorRef lineColor, int width, int height, bool vertical,
                      const QString& framePath, const common::GlyphEngine& engine = common::QtGlyphEngine());

// The item's table file ("UserData/<guid>.kxg") into its frame file
// ("Temp/<guid>.pak"); a missing, foreign or refused table file renders as
// an empty table (one black frame).
int RenderTableFrames(const ImageWordItem& item, int width, int height, bool vertical);

// The lines of text as they are drawn in a layout width: wrapped at blanks
// (a word wider than the width is broken between characters) and at line
// breaks.
QStringList WrapCellText(const common::GlyphEngine& engine, const common::GlyphFont& font, const QString& text,
                         int width);

}  // namespace orvane
