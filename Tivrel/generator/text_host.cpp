/*
 * Fills the layout host from one text item: rich text is loaded from a file and may fail, plain
 * text gets a format built from the item's fields.
 */
#include "generator/text_host.h"

namespace tivrel {

bool TextLayoutHost::SetPlainText(const ImageTextItem& item) {
  if (item.isText == 0) return LoadRtfText(item.text);
  common::PlainTextFormat format;
  // A face name holds at most 31 characters.
  format.face = QString::fromStdU16String(item.fontFace.substr(0, 31));
  format.pointSize = item.fontSize;
  format.colour = static_cast<common::ColorRef>(item.fontColor);
  format.bold = item.bold != 0;
  format.italic = item.italic != 0;
  format.underline = item.underline != 0;
  format.paragraph = item.contentKind == 0 || item.contentKind == 2;
  format.alignment = item.alignment;
  format.lineSpacing = item.lineSpacing;
  // Picks the base class overload, visible here through the using declaration in the class.
  SetPlainText(item.text, format);
  return true;
}

}  // namespace tivrel
