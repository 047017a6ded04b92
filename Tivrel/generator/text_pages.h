// Text items as pages: the layout host's lines are read back character by
// character into runs of one format, measured and drawn run by run, and the
// drawn text becomes pages of the area's size (a static page, multi-line
// pages, one page per line, or one tall or wide strip cut into pages).
#pragma once

#include <vector>

#include "Common/draw/glyph_engine.h"
#include "Common/draw/text_effects.h"
#include "generator/renderers.h"
#include "generator/text_host.h"

namespace tivrel {

// Tab stops every this many pixels.
inline constexpr int kTabWidth = 48;
// The character set whose runs are placed right to left.
inline constexpr int kArabicCharset = 178;
// Memory that one band of a strip may take while it is drawn.
inline constexpr size_t kStripBandBytes = 16u << 20;

// One laid-out line read back into runs.
struct TextLine {
  std::vector<common::GlyphRun> runs;
  int width = 0;   // the line's width: the end of its last run
  int height = 0;  // its largest run height
};

// Two runs continue each other when colour, height, italic, face, underline
// and weight are equal.
bool IsSameRunFormat(const common::GlyphRun& a, const common::GlyphRun& b);

// Reads count characters of snap from first on as one line: runs of one
// format, tabs to the next stop, a final tab or paragraph end dropped, runs
// of the Arabic character set placed right to left. colourful: every run is
// white (the rainbow shows through it later).
TextLine ReadTextLine(const TextSnapshot& snap, int first, int count, bool colourful,
                      const common::GlyphEngine& engine);

// Renders the item's text, which SetPlainText puts into host, into the
// item's pages. 0; -12 when the item's rich-text file cannot be read;
// KX_ERR_OUT_OF_RANGE when the text needs more pages than a block can hold.
int RenderTextPages(TextLayoutHost& host, int colorType, ImageTextItem& item, const InclusiveRect& rect,
                    const common::GlyphEngine& engine);

// The same on a host whose document is already filled (SetPlainText done).
int RenderLaidOutText(TextLayoutHost& host, int colorType, ImageTextItem& item, const InclusiveRect& rect,
                      const common::GlyphEngine& engine);

// The renderer of text items (own text, text files and rich-text files).
int RenderTextItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

}  // namespace tivrel
