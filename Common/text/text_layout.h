// The layout host of one text: a QTextDocument that breaks the text into
// lines at the area's width (plus 4 pixels of slack) and holds the character
// and paragraph formats, which the page drawing reads back.
//
// Made, used and dropped on one thread; no window is involved.
#pragma once

#include <QImage>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/draw/raster.h"

namespace common {

// Lines wrap this many pixels beyond the area's width.
inline constexpr int kWrapSlack = 4;
// Tab stops every this many pixels, in the layout and on the pages.
inline constexpr int kTabWidth = 48;
// Point size of text that names none (an empty document).
inline constexpr int kDefaultTextPointSize = 10;
// Largest rich-text file that is read.
inline constexpr size_t kMaxRtfFileBytes = 64u << 20;

// The character format of one character as the page drawing sees it.
struct TextFormat {
  QString face;
  int charset = 0;
  int twips = 0;  // character height in twentieths of a point
  bool bold = false;
  bool italic = false;
  bool underline = false;
  ColorRef colour = 0;
  int spacing = 0;  // character spacing in twips (CharacterExtra pixels after every character)
};

// Paragraph format: alignment 0 left, 1 right, 2 centre; spacing the line
// spacing in twentieths of a line (20 single), or -1 when the paragraph
// gives none in that unit.
struct TextParagraph {
  int alignment = 0;
  int spacing = -1;
};

// The laid-out text: every character with its format, every display line.
// Paragraph ends and line breaks read as '\r'; every paragraph, the last
// one too, ends with one.
struct TextSnapshot {
  struct Char {
    char16_t c;
    int format;
  };
  struct Line {
    int first;      // index of the first character
    int length;     // characters on the line, without the paragraph end
    int paragraph;  // index into paragraphs
  };
  std::vector<Char> chars;
  std::vector<TextFormat> formats;
  std::vector<TextParagraph> paragraphs;
  std::vector<Line> lines;
};

// The one format of a plain text: its font, colour and styles, and, when
// paragraph is set (pages and static text), its alignment (0 left, 1 right,
// 2 centre) and line spacing (twentieths of a line added to single spacing).
struct PlainTextFormat {
  QString face;
  int pointSize = 0;  // 0 or less: the document's default size
  ColorRef colour = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool paragraph = false;
  int alignment = 0;
  int lineSpacing = 0;
};

// Replaces doc's content with the rich-text file at path. False (doc left as
// it was) when the file cannot be read or is larger than kMaxRtfFileBytes; a
// damaged file loads as far as it can be read.
bool LoadRtfFile(const std::u16string& path, QTextDocument& doc);

class TextLayoutHost {
 public:
  TextLayoutHost();
  virtual ~TextLayoutHost();
  TextLayoutHost(const TextLayoutHost&) = delete;
  TextLayoutHost& operator=(const TextLayoutHost&) = delete;

  // Prepares the document for an area of width x height pixels: lines wrap
  // at width + kWrapSlack. Always true.
  bool Create(int width, int height);

  // Replaces the content with the rich-text file at path. False when the
  // file cannot be read; a damaged file loads as far as it can be read.
  bool LoadRtfText(const std::u16string& path);

  // Replaces the content with text (line ends of any kind) in one format.
  void SetPlainText(const std::u16string& text, const PlainTextFormat& format);

  // Replaces the whole text with text in the format of the paragraph end.
  void SetText(const QString& text);

  QTextDocument& document() { return *doc_; }
  int wrapWidth() const { return wrapWidth_; }

  // Lays the document out and reads it back.
  TextSnapshot Snapshot();

 private:
  std::unique_ptr<QTextDocument> doc_;
  QImage device_;  // a 96-dpi paint device for the layout
  int wrapWidth_ = 0;
};

// Reads a host's text into a snapshot a paragraph at a time, each laid out
// into its lines as it is read, so that a renderer can place and draw the
// first lines before the last paragraph is laid out. The host's document
// must not change while a reader reads it.
class TextSnapshotReader {
 public:
  explicit TextSnapshotReader(TextLayoutHost& host);
  // Appends the next paragraph's characters, formats and lines to snap;
  // false when every paragraph has been read.
  bool Next(TextSnapshot& snap);
  // Appends every paragraph not read yet.
  void ReadAll(TextSnapshot& snap);

 private:
  int Format(TextSnapshot& snap, int docIndex, const QTextCharFormat& f);

  TextLayoutHost& host_;
  QTextBlock block_;
  QFont base_;
  std::unordered_map<int, int> formatOf_;  // document format index -> snapshot format
};

}  // namespace common
