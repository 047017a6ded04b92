// The layout host: how an item's text and formats reach the document, how
// rich-text files keep their own formats, and where lines break.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <fstream>

#include "fixture.h"
#include "text_support.h"

using namespace text_test;
using tivrel::TextLayoutHost;
using tivrel::TextSnapshot;

namespace {

// Each test fills a layout host from an item and compares the snapshot it returns: characters with
// their formats, paragraphs and lines. Plain text takes its face, size, colour and styles from the
// item, while a rich-text file keeps its own. A host is given its size through Create before it is
// filled, and it can be filled again, which the wrapping and unreadable-file tests do with a
// changed item.
class TextHost : public tivrel_test::TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    ASSERT_TRUE(EnsureQtRunning());
  }
  // The check on SetPlainText does not stop the test, because a function that returns a value
  // cannot use the ASSERT forms. A failed fill is reported and the snapshot is still returned.
  static TextSnapshot Fill(const ImageTextItem& item, int width = 100) {
    TextLayoutHost host;
    host.Create(width, 32);
    EXPECT_TRUE(host.SetPlainText(item));
    return host.Snapshot();
  }
};

TEST_F(TextHost, ParagraphFormatsOfPlainText) {
  struct Case {
    int contentKind, alignment, lineSpacing;
    // Spacing comes out as 20 plus the item's lineSpacing, so 10 gives 30, a line and a half. An
    // alignment of 5 comes out as 0.
    int wantAlignment, wantSpacing;  // spacing in twentieths of a line, -1 none
  } cases[] = {
      {0, 0, 0, 0, 20},  {0, 1, 0, 1, 20}, {0, 2, 10, 2, 30}, {0, 5, 20, 0, 40},
      {2, 2, 20, 2, 40},
      // Single-line text keeps the default paragraph.
      {1, 2, 20, 0, -1},
  };
  for (const Case& c : cases) {
    ImageTextItem item = PlainItem(u"ab\ncd", c.contentKind);
    item.alignment = c.alignment;
    item.lineSpacing = c.lineSpacing;
    const TextSnapshot s = Fill(item);
    ASSERT_EQ(s.paragraphs.size(), 2u);
    for (const tivrel::TextParagraph& p : s.paragraphs) {
      EXPECT_EQ(p.alignment, c.wantAlignment) << c.contentKind << "/" << c.alignment;
      EXPECT_EQ(p.spacing, c.wantSpacing) << c.contentKind << "/" << c.lineSpacing;
    }
  }
}

TEST_F(TextHost, CharacterFormatOfPlainText) {
  ImageTextItem item = PlainItem(u"x", 0);
  item.fontFace = u"DejaVu Serif";
  item.fontSize = 15;
  item.fontColor = 0x123456;
  item.bold = 2;  // any non-zero value sets the style
  item.underline = 1;
  const TextSnapshot s = Fill(item);
  // The second character is the '\r' that ends the paragraph.
  ASSERT_EQ(s.chars.size(), 2u);
  const tivrel::TextFormat& f = s.formats[static_cast<size_t>(s.chars[0].format)];
  EXPECT_EQ(f.face, "DejaVu Serif");
  // A twip is a twentieth of a point: 15 * 20 = 300.
  EXPECT_EQ(f.twips, 300);
  EXPECT_EQ(f.colour, 0x123456u);
  EXPECT_TRUE(f.bold);
  EXPECT_FALSE(f.italic);
  EXPECT_TRUE(f.underline);
}

TEST_F(TextHost, ParagraphsAndEmptyLines) {
  // Every kind of line end makes a paragraph; each paragraph ends with '\r'.
  const TextSnapshot s = Fill(PlainItem(u"ab\r\n\rcd\nef", 0));
  std::u16string chars;
  for (const auto& c : s.chars) chars += c.c;
  EXPECT_EQ(chars, u"ab\r\rcd\ref\r");
  ASSERT_EQ(s.lines.size(), 4u);
  // Each pair is the index of a line's first character and its length without the '\r'. The empty
  // line starts at 3, on its own '\r', and has length 0.
  const int want[4][2] = {{0, 2}, {3, 0}, {4, 2}, {7, 2}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(s.lines[i].first, want[i][0]) << i;
    EXPECT_EQ(s.lines[i].length, want[i][1]) << i;
  }
}

// The host of an area 100 pixels wide breaks lines at 104.
TEST_F(TextHost, LinesWrapFourPixelsBeyondTheArea) {
  QFont font("DejaVu Sans");
  font.setPixelSize(16);  // 12 points at 96 dpi
  font.setStyleStrategy(QFont::NoAntialias);
  font.setKerning(false);
  const QFontMetrics m(font);
  std::u16string word;
  while (m.horizontalAdvance(QString::fromStdU16String(word + u"l")) <= 103) word += u"l";
  // The word must be 101 to 103 pixels wide: too wide for the area itself, yet within the wrap
  // width. Otherwise the single line expected below would prove nothing.
  ASSERT_GT(m.horizontalAdvance(QString::fromStdU16String(word)), 100);

  ImageTextItem item = PlainItem(word, 0);
  item.fontFace = u"DejaVu Sans";
  TextLayoutHost host;
  host.Create(100, 16);
  EXPECT_EQ(host.wrapWidth(), 104);
  ASSERT_TRUE(host.SetPlainText(item));
  EXPECT_EQ(host.Snapshot().lines.size(), 1u);

  // The first stretch has no blank and is wider than 104, so it has to be broken inside the word.
  item.text = word + u"llll " + word;
  ASSERT_TRUE(host.SetPlainText(item));
  const TextSnapshot s = host.Snapshot();
  ASSERT_GE(s.lines.size(), 2u);
  for (const TextSnapshot::Line& l : s.lines) {
    QString text;
    for (int i = 0; i < l.length; ++i) text += QChar(s.chars[static_cast<size_t>(l.first + i)].c);
    EXPECT_LE(m.horizontalAdvance(text.trimmed()), 104) << text.toStdString();
  }
}

TEST_F(TextHost, RichTextKeepsItsOwnFormats) {
  // The item's alignment, spacing, size and bold all differ from the file's, so any that leaked
  // into the document would fail a check. In RTF \fs counts half points: \fs30 is 15 points, or
  // 300 twips. \cf1 is green because the empty first entry of the colour table is number 0.
  const auto path = WriteFile("own.rtf",
                              "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}"
                              "{\\colortbl;\\red0\\green255\\blue0;}"
                              "\\pard\\f0\\fs30\\cf1 AB\\par}");
  ImageTextItem item = PlainItem(u"", 0);
  item.isText = 0;
  item.fileKind = ITEM_RTF;
  item.text = tivrel_test::Wide(path.string());
  item.alignment = 2;
  item.lineSpacing = 20;
  item.fontSize = 40;
  item.bold = 1;
  const TextSnapshot s = Fill(item);
  ASSERT_GE(s.chars.size(), 3u);
  EXPECT_EQ(s.chars[0].c, u'A');
  const tivrel::TextFormat& f = s.formats[static_cast<size_t>(s.chars[0].format)];
  EXPECT_EQ(f.face, "SimSun");
  EXPECT_EQ(f.charset, 134);
  EXPECT_EQ(f.twips, 300);
  EXPECT_EQ(f.colour, 0x00FF00u);
  EXPECT_FALSE(f.bold);
  EXPECT_EQ(s.paragraphs[0].alignment, 0);
  EXPECT_EQ(s.paragraphs[0].spacing, -1);
}

TEST_F(TextHost, UnreadableRichTextFile) {
  ImageTextItem item = PlainItem(u"/nonexistent/a.rtf", 0);
  item.isText = 0;
  TextLayoutHost host;
  host.Create(64, 16);
  EXPECT_FALSE(host.SetPlainText(item));
  // Not RTF at all: read as far as it goes, which is nothing.
  item.text = tivrel_test::Wide(WriteFile("plain.rtf", "just text").string());
  EXPECT_TRUE(host.SetPlainText(item));
}

}  // namespace
