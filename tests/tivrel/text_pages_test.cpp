// Text pages laid out with a font of fixed metrics (16-pixel characters,
// 8 wide at 12 points), so that every row and column can be worked out by
// hand: the page layouts, strips, tabs, right-to-left runs and colours.
#include <gtest/gtest.h>

#include <QTextCursor>

#include "text_support.h"

using namespace text_test;
using tivrel::TextSnapshot;

namespace {

// Text items are rendered with a box font, and the decoded pages are compared with row and column
// profiles, single pixels or page headers. Most tests go through Render, which lays the item out
// on a fresh host, draws its pages into the item and decodes them again. The last tests skip the
// host and the drawing: they build a snapshot by hand and pass it to ReadTextLine, to check how a
// line splits into runs. The glyph engine is shared by the tests and only read.
const test_support::BoxFont kBox;

class TextPages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(EnsureQtRunning()); }
};

TEST_F(TextPages, PageLayoutsRowByRow) {
  struct Case {
    const char* what;
    std::u16string text;
    int contentKind, effect, width, height, fontSize, verticalCenter, lineSpacing;
    // The continuous case traced: 21 points are 28 pixels, and spacing 5 adds a quarter line, 7
    // rows, after each line, so the strip is 2 * 35 = 70 rows. Page 0 holds the first line and 4
    // blank rows. Page 1 has the remaining 3 blank rows, the second line in strip rows 35 to 62,
    // and one blank row. Page 2 has only the last 6 rows of spacing, so it is dark.
    std::vector<std::string> pages;  // lit rows of each page
  } cases[] = {
      {"three 16-pixel lines in 40 rows", u"A\nB\nC", 0, 1, 64, 40, 12, 0, 0,
       {Rep(32, '#') + Rep(8, '.'), Rep(16, '#') + Rep(24, '.')}},
      {"the same centred", u"A\nB\nC", 0, 1, 64, 40, 12, 1, 0,
       {Rep(4, '.') + Rep(32, '#') + Rep(4, '.'), Rep(12, '.') + Rep(16, '#') + Rep(12, '.')}},
      {"line spacing 10 leaves 8 rows", u"A\nB", 0, 1, 64, 40, 12, 0, 10,
       {Rep(16, '#') + Rep(8, '.') + Rep(16, '#')}},
      {"static text drops what does not fit", u"A\nB", 2, 1, 64, 24, 12, 0, 0, {Rep(16, '#') + Rep(8, '.')}},
      {"static text centred above the dropped line", u"A\nB", 2, 1, 64, 24, 12, 1, 0,
       {Rep(4, '.') + Rep(16, '#') + Rep(4, '.')}},
      {"lines taller than the area, a page each", u"A\nB", 0, 1, 64, 32, 45, 0, 0, {Rep(32, '#'), Rep(32, '#')}},
      {"continuous up over 70 rows", u"A\nB", 0, 94, 64, 32, 21, 0, 5,
       {Rep(28, '#') + Rep(4, '.'), Rep(3, '.') + Rep(28, '#') + '.', Rep(32, '.')}},
      {"one line per page, centred vertically", u"AB\nCDE", 1, 1, 64, 32, 12, 0, 0,
       {Rep(8, '.') + Rep(16, '#') + Rep(8, '.'), Rep(8, '.') + Rep(16, '#') + Rep(8, '.')}},
      {"an empty line is a blank page of its own", u"A\n\nB", 1, 1, 64, 32, 12, 0, 0,
       {Rep(8, '.') + Rep(16, '#') + Rep(8, '.'), Rep(32, '.'), Rep(8, '.') + Rep(16, '#') + Rep(8, '.')}},
  };
  for (const Case& c : cases) {
    ImageTextItem item = PlainItem(c.text, c.contentKind, c.effect);
    // Pixels are points * 96 / 72, so 12 points give 16 rows and 45 points give 60. A 60-row line
    // exceeds the 32-row area, and its page is lit from top to bottom.
    item.fontSize = c.fontSize;
    // Centring is worked out for each page from the lines it holds: two lines in 40 rows leave (40
    // - 32) / 2 = 4 rows above, while the single line on the next page leaves 12.
    item.verticalCenter = c.verticalCenter;
    item.lineSpacing = c.lineSpacing;
    // Both edges of the rectangle belong to it, hence the - 1. The area starts at x 8, yet the
    // profiles count from the page's own left edge.
    const InclusiveRect rect{8, 0, 8 + c.width - 1, c.height - 1};
    const Rendered r = Render(item, rect, 1, kBox);
    ASSERT_EQ(r.rc, 0) << c.what;
    // This has to stop the test on a mismatch, since the loop below indexes both lists with the
    // same p.
    ASSERT_EQ(r.pages.size(), c.pages.size()) << c.what;
    for (size_t p = 0; p < c.pages.size(); ++p) {
      EXPECT_EQ(RowProfile(r.pages[p].picture), c.pages[p]) << c.what << ", page " << p;
      EXPECT_EQ(r.pages[p].effect, c.effect) << c.what;
      EXPECT_EQ(r.pages[p].speed, 3) << c.what;
      EXPECT_EQ(r.pages[p].delay, 5) << c.what;
      EXPECT_EQ(r.pages[p].height, c.height) << c.what;
      EXPECT_EQ(r.pages[p].width, c.width) << c.what;
    }
  }
}

TEST_F(TextPages, LinesAreAlignedAndCentredAcross) {
  struct Case {
    const char* what;
    int contentKind, alignment;
    // A character is 8 pixels wide, so AB takes 16 of the 64 columns and is centred with 24 on
    // each side. CDE takes 24 and leaves 20 on each side.
    std::vector<std::string> columns;
  } cases[] = {
      {"left", 0, 0, {Rep(16, '#') + Rep(48, '.')}},
      {"right", 0, 1, {Rep(48, '.') + Rep(16, '#')}},
      {"centre", 0, 2, {Rep(24, '.') + Rep(16, '#') + Rep(24, '.')}},
      {"any other value is left", 0, 5, {Rep(16, '#') + Rep(48, '.')}},
      // One line per page ignores the alignment and centres every line.
      {"single line", 1, 1, {Rep(24, '.') + Rep(16, '#') + Rep(24, '.'), Rep(20, '.') + Rep(24, '#') + Rep(20, '.')}},
  };
  for (const Case& c : cases) {
    ImageTextItem item = PlainItem(c.contentKind == 1 ? u"AB\nCDE" : u"AB", c.contentKind);
    item.alignment = c.alignment;
    const Rendered r = Render(item, InclusiveRect{0, 0, 63, 31}, 1, kBox);
    ASSERT_EQ(r.pages.size(), c.columns.size()) << c.what;
    for (size_t p = 0; p < c.columns.size(); ++p)
      EXPECT_EQ(ColumnProfile(r.pages[p].picture), c.columns[p]) << c.what << ", page " << p;
  }
}

// 15 characters of 10 pixels (15 points): a text 150 pixels wide on an area
// 64 wide.
TEST_F(TextPages, ContinuousStripsRunLeftAndRight) {
  struct Case {
    const char* what;
    int effect, headToTail;
    // Without headToTail a blank area of 64 columns joins the text: 150 + 64 = 214 = 3 * 64 + 22,
    // so the fourth page is 22 wide. With it the strip is 150 = 2 * 64 + 22.
    std::vector<int> widths;
    // For the right-moving strip the blank area lies before the text, and pages are cut from the
    // right end. Page 2 covers strip columns 22 to 85: 42 blank ones up to 63, then 22 of text.
    // The last page holds the strip's first 22 columns, placed at the left of the picture.
    // Pictures stay 64 wide even when the page's stated width is less.
    std::vector<std::string> columns;
  } cases[] = {
      {"left, with a blank area after the text", 97, 0, {64, 64, 64, 22},
       {Rep(64, '#'), Rep(64, '#'), Rep(22, '#') + Rep(42, '.'), Rep(64, '.')}},
      {"right, starting with the strip's right end", 96, 0, {64, 64, 64, 22},
       {Rep(64, '#'), Rep(64, '#'), Rep(42, '.') + Rep(22, '#'), Rep(64, '.')}},
      {"left, head to tail", 97, 1, {64, 64, 22}, {Rep(64, '#'), Rep(64, '#'), Rep(22, '#') + Rep(42, '.')}},
      {"right, head to tail", 96, 1, {64, 64, 22}, {Rep(64, '#'), Rep(64, '#'), Rep(22, '#') + Rep(42, '.')}},
  };
  for (const Case& c : cases) {
    ImageTextItem item = PlainItem(u"ABCDEFGHIJKLMNO", 1, c.effect);
    item.fontSize = 15;
    item.headToTail = c.headToTail;
    // The area runs from 3 to 66, which is 64 columns, and starts off a byte boundary.
    const Rendered r = Render(item, InclusiveRect{3, 0, 66, 31}, 2, kBox);
    ASSERT_EQ(r.rc, 0) << c.what;
    ASSERT_EQ(r.pages.size(), c.widths.size()) << c.what;
    for (size_t p = 0; p < c.widths.size(); ++p) {
      EXPECT_EQ(r.pages[p].width, c.widths[p]) << c.what << ", page " << p;
      EXPECT_EQ(ColumnProfile(r.pages[p].picture), c.columns[p]) << c.what << ", page " << p;
      // 20-pixel characters centred in 32 rows.
      if (c.columns[p].find('#') != std::string::npos) {
        EXPECT_EQ(RowProfile(r.pages[p].picture), Rep(6, '.') + Rep(20, '#') + Rep(6, '.')) << c.what;
      }
    }
  }
}

TEST_F(TextPages, EmptyStripIsOneBlank) {
  const test_support::BoxFont zeroBlank(0);
  ImageTextItem item = PlainItem(u"", 1, 97);
  // Head to tail leaves out the blank area after the text, so the page's width comes from the
  // empty strip alone. It must still be above zero and give a page.
  item.headToTail = 1;
  const Rendered r = Render(item, InclusiveRect{0, 0, 63, 15}, 1, zeroBlank);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].width, 4);
  EXPECT_EQ(r.pages[0].picture.litCount(), 0);
}

// Strips are drawn a band of pages at a time: a run that crosses from one
// band into the next must look the same on both sides.
TEST_F(TextPages, LongStripsAcrossBands) {
  // 2048 pages of 64 x 32 fill one band.
  std::u16string text;
  // Every fifth character is a blank, so columns 32 to 39 of each 40 are dark. A shift of a few
  // pixels at a band's edge would therefore show.
  for (int i = 0; i < 16400; ++i) text += (i % 5 == 4) ? u' ' : u'A';
  for (int effect : {97, 96}) {
    ImageTextItem item = PlainItem(text, 1, effect);
    item.headToTail = 1;
    const Rendered r = Render(item, InclusiveRect{0, 0, 63, 31}, 1, kBox);
    const int stripWidth = 16400 * 8;  // the final blank is measured too
    ASSERT_EQ(r.rc, 0);
    // 16400 * 8 = 131200 columns make exactly 2050 pages, so pages 2048 and 2049 fall into the
    // second band.
    ASSERT_EQ(static_cast<int>(r.pages.size()), (stripWidth + 63) / 64);
    const int last = static_cast<int>(r.pages.size()) - 1;
    // The check begins 8 pages before the band edge at 2048 and runs on to the last page.
    for (int p = 2040; p <= last; ++p) {
      // For effect 97 page p starts at strip column p * 64. For 96 pages are counted from the
      // right end, so page 0 starts at 131200 - 64 = 131136 and the last page at 0.
      const int pageLeft = effect == 97 ? p * 64 : (p == last ? 0 : stripWidth - (p + 1) * 64);
      const sim::Picture& pic = r.pages[static_cast<size_t>(p)].picture;
      for (int x = 0; x < 64; ++x) {
        const int column = pageLeft + x;
        const bool inPage = p < last || x < stripWidth - last * 64;
        const bool lit = inPage && column < stripWidth && (column / 8) % 5 != 4;
        // Row 8 is the top row of the text: 16-pixel characters centred in 32 rows fill rows 8 to
        // 23.
        ASSERT_EQ(pic.lit(x, 8), lit) << effect << " page " << p << " column " << x;
      }
    }
  }
}

TEST_F(TextPages, LongContinuousUpAcrossBands) {
  // 4100 lines of 16 rows: every other one empty; 2050 pages of 32 rows.
  std::u16string text;
  for (int i = 0; i < 4100; ++i) text += (i % 2 == 0) ? u"A\n" : u"\n";
  // Without this the final line end would add a line: 4101 lines are 65616 rows, which need 2051
  // pages instead of 2050.
  text.pop_back();
  ImageTextItem item = PlainItem(text, 0, 94);
  const Rendered r = Render(item, InclusiveRect{0, 0, 63, 31}, 1, kBox);
  ASSERT_EQ(r.rc, 0);
  ASSERT_EQ(r.pages.size(), 2050u);
  for (size_t p = 2040; p < r.pages.size(); ++p)
    EXPECT_EQ(RowProfile(r.pages[p].picture), Rep(16, '#') + Rep(16, '.')) << p;
}

TEST_F(TextPages, TooManyPagesAreRefused) {
  std::u16string text(8192, u'A');  // 65536 pixels, plus a blank area of 1
  ImageTextItem item = PlainItem(text, 1, 97);
  // The area is one column wide, so each column of the strip is a page of its own and the text
  // needs 65537 pages.
  const Rendered r = Render(item, InclusiveRect{0, 0, 0, 15}, 1, kBox);
  EXPECT_EQ(r.rc, KX_ERR_OUT_OF_RANGE);
}

TEST_F(TextPages, ColourfulTextShowsTheRainbowThroughItsGlyphs) {
  struct Case {
    int mode;
    // Green at row 2 is 2 * 51 = 102, or 0x66, and at row 5 it reaches 255. The probes at column
    // 10 and row 20 lie outside the 8 by 16 glyph and must stay dark, so the rainbow does not fill
    // the background.
    std::vector<std::pair<QPoint, uint32_t>> probes;
  } cases[] = {
      // Rows: red at row 0, green rising by 51 a row, yellow from row 5.
      {2, {{{0, 0}, 0xFF0000}, {{7, 2}, 0xFF6600}, {{3, 5}, 0xFFFF00}, {{10, 2}, 0}, {{0, 20}, 0}}},
      // Modes outside 0..3 draw the text in its own colour (green).
      {4, {{{0, 0}, 0x00FF00}, {{3, 5}, 0x00FF00}, {{10, 2}, 0}}},
      {-1, {{{0, 0}, 0x00FF00}, {{3, 5}, 0x00FF00}, {{10, 2}, 0}}},
      {0, {{{0, 0}, 0x00FF00}, {{3, 5}, 0x00FF00}}},
  };
  for (const Case& c : cases) {
    ImageTextItem item = PlainItem(u"A", 0);
    item.fontColor = 0x00FF00;
    item.colorfulMode = c.mode;
    const Rendered r = Render(item, InclusiveRect{0, 0, 15, 31}, 4, kBox);
    ASSERT_EQ(r.pages.size(), 1u);
    for (const auto& [at, rgb] : c.probes)
      EXPECT_EQ(r.pages[0].picture.at(at.x(), at.y()), rgb) << "mode " << c.mode << " at " << at.x() << "," << at.y();
  }
}

TEST_F(TextPages, FontEffectSevenDrawsNoText) {
  ImageTextItem item = PlainItem(u"A\nB", 0);
  item.fontEffect = 7;
  const Rendered r = Render(item, InclusiveRect{0, 0, 63, 39}, 3, kBox);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].picture.litCount(), 0);
  // A zero bit is a lit pixel, so a wholly dark page is all 0xFF bytes.
  EXPECT_EQ(r.pages[0].raw, std::vector<uint8_t>(r.pages[0].raw.size(), 0xFF));
}

TEST_F(TextPages, MissingRichTextFileFails) {
  ImageTextItem item = PlainItem(u"/nonexistent/text.rtf", 0);
  item.isText = 0;
  item.fileKind = ITEM_RTF;
  EXPECT_EQ(Render(item, InclusiveRect{0, 0, 63, 31}, 1, kBox).rc, -12);
  // A failed render must leave no pages behind. Render decodes the item even after an error, and
  // DecodeItem expects the page data to match this count.
  EXPECT_EQ(item.pageCount, 0);
}

// A document of formatted spans: a line of mixed formats in one page.
TEST_F(TextPages, RunsKeepTheirOwnFormats) {
  ImageTextItem item = PlainItem(u"", 0);
  // The callback replaces SetPlainText, so the empty item supplies no text. The characters and
  // their formats come straight from the cursor.
  const Rendered r = Render(item, InclusiveRect{0, 0, 63, 47}, 4, kBox, [](tivrel::TextLayoutHost& host) {
    QTextCursor c(&host.document());
    QTextCharFormat big, small;
    big.setFontFamilies({"Box"});
    big.setFontPointSize(24);  // 32 pixels
    big.setForeground(QColor(0, 0, 255));
    small = big;
    small.setFontPointSize(12);
    small.setForeground(QColor(255, 0, 0));
    c.insertText("AB", big);
    c.insertText("C", small);
  });
  ASSERT_EQ(r.pages.size(), 1u);
  const sim::Picture& pic = r.pages[0].picture;
  // Runs sit on the line's bottom: the big ones fill rows 0..31, the small
  // one rows 16..31 right after them.
  EXPECT_EQ(pic.at(0, 0), 0x0000FFu);
  // Each big character is 16 wide, so the two end at column 31 and the small one takes columns 32
  // to 39.
  EXPECT_EQ(pic.at(31, 31), 0x0000FFu);
  EXPECT_EQ(pic.at(32, 15), 0u);
  EXPECT_EQ(pic.at(32, 16), 0xFF0000u);
  EXPECT_EQ(pic.at(39, 31), 0xFF0000u);
  EXPECT_EQ(pic.at(40, 20), 0u);
}

// ---- Reading a line into runs ----

struct Span {
  std::u16string text;
  int charset;
  int points;
  uint32_t colour;
};

// A one-paragraph snapshot of spans, each in its own format.
TextSnapshot Snapshot(const std::vector<Span>& spans) {
  TextSnapshot s;
  for (const Span& p : spans) {
    tivrel::TextFormat f;
    f.face = "Box";
    f.charset = p.charset;
    f.twips = p.points * 20;
    f.colour = p.colour;
    s.formats.push_back(f);
    // Each character holds the index of the format just added. Spans with equal formats still get
    // separate entries, so runs must be split by comparing values and not indexes.
    for (char16_t c : p.text) s.chars.push_back({c, static_cast<int>(s.formats.size() - 1)});
  }
  // The closing '\r' takes the last span's format, so the list of spans must not be empty.
  s.chars.push_back({u'\r', static_cast<int>(s.formats.size() - 1)});
  s.paragraphs.push_back({});
  // The line's length leaves out this final '\r', but counts one that a span brings itself.
  s.lines.push_back({0, static_cast<int>(s.chars.size() - 1), 0});
  return s;
}

struct RunShape {
  // A tab is a run with empty text whose width is the distance to the next stop.
  std::u16string text;
  int x, width;
};

TEST_F(TextPages, LineReadIntoRuns) {
  struct Case {
    const char* what;
    std::vector<Span> spans;
    int count;  // characters read (0: the whole line)
    // Stops lie 48 pixels apart: from x 50 a tab runs 46 to 96, and from 96, already a stop, it
    // runs on to 144. In the first right-to-left case the runs share 50 pixels, so DE moves to 0
    // and ABC to 20. In the second the only right-to-left run stays at x 8, and its leading blank
    // moves to the end.
    std::vector<RunShape> runs;
    int width, height;
  } cases[] = {
      {"a tab at x 50 reaches the stop at 96", {{u"AAAAA\tX", 0, 15, 0}}, 0,
       {{u"AAAAA", 0, 50}, {u"", 50, 46}, {u"X", 96, 10}}, 106, 20},
      {"a tab at a stop advances a full stop", {{u"AAAAAAAAAAAA\tB", 0, 12, 0}}, 0,
       {{u"AAAAAAAAAAAA", 0, 96}, {u"", 96, 48}, {u"B", 144, 8}}, 152, 16},
      {"a final tab is dropped", {{u"AB\t", 0, 12, 0}}, 0, {{u"AB", 0, 16}}, 16, 16},
      {"a paragraph end closes the line", {{u"AB\r", 0, 12, 0}}, 0, {{u"AB", 0, 16}}, 16, 16},
      {"an empty line is as high as a digit", {{u"\r", 0, 15, 0}}, 1, {{u"", 0, 10}}, 10, 20},
      {"a new colour starts a run", {{u"AB", 0, 12, 0xFF}, {u"CD", 0, 12, 0xFF00}}, 0,
       {{u"AB", 0, 16}, {u"CD", 16, 16}}, 32, 16},
      {"a new character set starts a run", {{u"AB", 0, 12, 0}, {u"CD", 134, 12, 0}}, 0,
       {{u"AB", 0, 16}, {u"CD", 16, 16}}, 32, 16},
      {"the line is as high as its highest run", {{u"A", 0, 12, 0}, {u"B", 0, 24, 0}}, 0,
       {{u"A", 0, 8}, {u"B", 8, 16}}, 24, 32},
      // Right to left: the runs change places within their space, and each
      // run's leading and trailing blanks change sides.
      {"two right-to-left runs", {{u"ABC", 178, 15, 0}, {u"DE", 178, 15, 0xFF}}, 0,
       {{u"ABC", 20, 30}, {u"DE", 0, 20}}, 50, 20},
      {"blanks of a right-to-left run", {{u"Q", 0, 12, 0}, {u" AB", 178, 12, 0}}, 0,
       {{u"Q", 0, 8}, {u"AB ", 8, 24}}, 32, 16},
  };
  for (const Case& c : cases) {
    const TextSnapshot s = Snapshot(c.spans);
    const int count = c.count ? c.count : s.lines[0].length;
    const tivrel::TextLine line = tivrel::ReadTextLine(s, 0, count, false, kBox);
    ASSERT_EQ(line.runs.size(), c.runs.size()) << c.what;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(line.runs[i].text.toStdU16String(), c.runs[i].text) << c.what << ", run " << i;
      EXPECT_EQ(line.runs[i].x, c.runs[i].x) << c.what << ", run " << i;
      EXPECT_EQ(line.runs[i].width, c.runs[i].width) << c.what << ", run " << i;
    }
    EXPECT_EQ(line.width, c.width) << c.what;
    EXPECT_EQ(line.height, c.height) << c.what;
  }
}

TEST_F(TextPages, RunsAreWhiteInColourfulText) {
  const TextSnapshot s = Snapshot({{u"AB", 0, 12, 0xFF}, {u"CD", 0, 12, 0xFF00}});
  const tivrel::TextLine line = tivrel::ReadTextLine(s, 0, 4, true, kBox);
  // The two spans differ only in colour. As that is replaced by white, nothing separates them.
  ASSERT_EQ(line.runs.size(), 1u);  // one colour, one run
  EXPECT_EQ(line.runs[0].colour, 0xFFFFFFu);
  // A negative height is the character height in pixels: 12 points at 96 dpi are 16.
  EXPECT_EQ(line.runs[0].lfHeight, -16);
  EXPECT_EQ(line.runs[0].weight, 400);
}

}  // namespace
