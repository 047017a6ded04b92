// The layout host of one text item: the shared layout host, filled from the
// item (its rich-text file, or its text in the item's format).
//
// Made, used and dropped on the generating thread; no window is involved.
#pragma once

#include "Common/text/text_layout.h"
#include "generator/program_set.h"

namespace tivrel {

using common::kDefaultTextPointSize;
using common::kMaxRtfFileBytes;
using common::kWrapSlack;
using common::TextFormat;
using common::TextParagraph;
using common::TextSnapshot;

class TextLayoutHost : public common::TextLayoutHost {
 public:
  using common::TextLayoutHost::SetPlainText;

  // Fills the document from the item: its rich-text file when isText is 0
  // (the file's own formats), else its text in the item's font, colour and
  // styles, and for pages and static text its alignment and line spacing.
  // False only when a rich-text file cannot be read.
  bool SetPlainText(const ImageTextItem& item);
};

}  // namespace tivrel
