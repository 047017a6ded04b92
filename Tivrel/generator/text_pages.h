// Text items as pages: the shared text drawing makes the pictures, and the
// item's sink turns them into page headers and bit planes.
#pragma once

#include "Common/text/text_pages.h"
#include "generator/renderers.h"
#include "generator/text_host.h"

namespace tivrel {

using common::IsSameRunFormat;
using common::kArabicCharset;
using common::kStripBandBytes;
using common::kTabWidth;
using common::ReadTextLine;
using common::TextLine;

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
