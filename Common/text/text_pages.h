// Text as pages: the layout host's lines are read back character by
// character into runs of one format, measured and drawn run by run, and the
// drawn text becomes pages of the area's size (a static page, multi-line
// pages, one page per line, or one tall or wide strip cut into pages), each
// handed to a page sink as a picture.
#pragma once

#include <vector>

#include "Common/draw/glyph_engine.h"
#include "Common/draw/text_effects.h"
#include "Common/page_sink.h"
#include "Common/text/text_layout.h"

namespace common {

// The character set whose runs are placed right to left.
inline constexpr int kArabicCharset = 178;
// Memory that one band of a strip may take while it is drawn.
inline constexpr size_t kStripBandBytes = 16u << 20;
// Most pages one text gives.
inline constexpr int kMaxTextPages = 0xFFFF;

// One laid-out line read back into runs.
struct TextLine {
  std::vector<GlyphRun> runs;
  int width = 0;   // the line's width: the end of its last run
  int height = 0;  // its largest run height
};

// Two runs continue each other when colour, height, italic, face, underline
// and weight are equal.
bool IsSameRunFormat(const GlyphRun& a, const GlyphRun& b);

// Reads count characters of snap from first on as one line: runs of one
// format, tabs to the next stop, a final tab or paragraph end dropped, runs
// of the Arabic character set placed right to left. colourful: every run is
// white (the rainbow shows through it later). tightEnd: the last character
// has no character spacing after it.
TextLine ReadTextLine(const TextSnapshot& snap, int first, int count, bool colourful, const GlyphEngine& engine,
                      bool tightEnd = false);

// How the text becomes pages.
enum class TextPageLayout {
  kStatic,          // one page, the lines that fit
  kPaged,           // as many lines on a page as fit, page after page
  kContinuousUp,    // one tall strip of every line, cut into pages
  kContinuousDown,  // the pages of kContinuousUp, the last one first
  kContinuousFromBottom,  // the tall strip cut into pages from its bottom end, that page first; the
                          // last page holds the strip's top rows at its bottom
  kPerLine,         // one page per line, centred
  kStripFromRight,  // one wide line, cut into pages from its right end
  kStripFromLeft,   // the same from its left end
};

// What besides the text decides how the pages look.
struct TextPageStyle {
  TextPageLayout layout = TextPageLayout::kPaged;
  PageTiming timing;            // effect, speed and delay of every page; the sizes are set per page
  bool verticalCenter = false;  // static and paged: lines centred in the height
  // Paged with verticalCenter: a line taller than the area is centred too,
  // cut at both edges. Off, such a line shows its top rows, as the program
  // data has always shown it; the frame-file writers turn it on.
  bool centreTallLines = false;
  bool headToTail = false;      // strips: no blank area width before the text
  int colorfulMode = 0;         // COLOR_EFFECT_COLUMNS..DIAGONALS: a rainbow through white text
  ColorRef outlineColor = 0;
  int fontEffect = 0;
  ColorRef background = 0;  // what pages and the text's surroundings are filled with
};

enum class TextPagesResult { kOk, kTooManyPages };

// Draws the text that host holds into pages of width x height pixels (both
// above 0) and hands them to sink in order, Begin first with the page count.
// Every page is a 24-bit blue-green-red picture of the full size; the last
// page of a wide strip shows the strip's remaining columns at its left edge
// and says their count as its width. Nothing reaches the sink when the text
// needs more than kMaxTextPages pages. lastExtent, when given, receives what
// the last page holds of a strip (rows of a tall strip, columns of a wide
// one; the full height or width when it is a whole page), or the width.
TextPagesResult DrawTextPages(TextLayoutHost& host, const TextPageStyle& style, int width, int height,
                              const GlyphEngine& engine, PageSink& sink, int* lastExtent = nullptr);

}  // namespace common
