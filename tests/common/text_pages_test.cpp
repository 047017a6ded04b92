// Text drawn into pages for any sink: the sink learns the page count before
// the first page and gets exactly that many full-size pictures, in every
// layout; a text that needs too many pages reaches the sink not at all. A
// sink that needs no count gets the same pages of a paged text, each as soon
// as its lines are placed.
#include "Common/text/text_pages.h"

#include <QTextCursor>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "gui_app.h"
#include "support/box_font.h"

namespace {

using common::TextPageLayout;

// The box font, counting the texts it measures.
class CountingFont final : public common::GlyphEngine {
 public:
  QSize Measure(const common::GlyphFont& font, const QString& text) const override {
    ++measured;
    return box_.Measure(font, text);
  }
  void Draw(QPainter& p, const common::GlyphFont& font, int x, int y, const QString& text, common::GlyphStyle style,
            QRgb ink, QRgb pen) const override {
    box_.Draw(p, font, x, y, text, style, ink, pen);
  }
  mutable int measured = 0;

 private:
  test_support::BoxFont box_;
};

// Counts what arrives, in the order the sink contract demands.
class CountingSink final : public common::PageSink {
 public:
  explicit CountingSink(bool needsCount = true, const CountingFont* font = nullptr)
      : needsCount_(needsCount), font_(font) {}
  void Begin(int pageCount) override {
    EXPECT_EQ(begun, -1) << "Begin twice";
    begun = pageCount;
  }
  bool NeedsPageCount() const override { return needsCount_; }
  void Page(const QImage& picture, const common::PageTiming& t) override {
    EXPECT_GE(begun, 0) << "a page before Begin";
    sizes.push_back(picture.size());
    pictures.push_back(picture.copy());
    widths.push_back(t.width);
    if (font_) measuredAtPage.push_back(font_->measured);
    if (document) lastParagraphLines.push_back(document->lastBlock().layout()->lineCount());
  }
  void RepeatPage(const common::PageTiming&) override { ADD_FAILURE() << "text pages never repeat"; }
  int begun = -1;
  std::vector<QSize> sizes;
  std::vector<QImage> pictures;
  std::vector<int> widths;
  std::vector<int> measuredAtPage;  // the font's measure count at each page
  const QTextDocument* document = nullptr;  // the text drawn
  std::vector<int> lastParagraphLines;    // the lines of its last paragraph at each page

 private:
  bool needsCount_;
  const CountingFont* font_;
};

// Lays text out in the box font (16-pixel lines, characters 8 wide) in an
// area of width x height and draws it in layout.
CountingSink Draw(const std::u16string& text, TextPageLayout layout, int width, int height,
                  common::TextPagesResult* result = nullptr, const common::TextPageStyle& base = {},
                  CountingSink sink = CountingSink(), const common::GlyphEngine& engine = test_support::BoxFont()) {
  common_test::EnsureGuiApp();
  common::TextLayoutHost host;
  host.Create(width, height);
  common::PlainTextFormat format;
  format.face = QStringLiteral("Box");
  format.pointSize = 12;
  format.colour = 0x0000FF;
  host.SetPlainText(text, format);
  common::TextPageStyle style = base;
  style.layout = layout;
  sink.document = &host.document();
  const common::TextPagesResult r = common::DrawTextPages(host, style, width, height, engine, sink);
  sink.document = nullptr;
  if (result) *result = r;
  return sink;
}

TEST(TextPages, EveryLayoutAnnouncesThePagesItHandsOver) {
  struct Case {
    const char* name;
    std::u16string text;
    TextPageLayout layout;
    int height;
    int pages;
    int lastWidth;
  };
  const Case cases[] = {
      {"static", u"A\nB\nC", TextPageLayout::kStatic, 40, 1, 64},
      {"paged: two lines, then one", u"A\nB\nC", TextPageLayout::kPaged, 40, 2, 64},
      {"paged: lines taller than the area, a page each", u"A\nB", TextPageLayout::kPaged, 10, 2, 64},
      {"continuous up: 48 rows", u"A\nB\nC", TextPageLayout::kContinuousUp, 40, 2, 64},
      {"the same, last page first", u"A\nB\nC", TextPageLayout::kContinuousDown, 40, 2, 64},
      {"the same, cut from the bottom", u"A\nB\nC", TextPageLayout::kContinuousFromBottom, 40, 2, 64},
      {"one page per line", u"A\nB\nC", TextPageLayout::kPerLine, 40, 3, 64},
      {"strip of 80 + 64 columns", u"ABCDEFGHIJ", TextPageLayout::kStripFromLeft, 16, 3, 16},
      {"the same from the right", u"ABCDEFGHIJ", TextPageLayout::kStripFromRight, 16, 3, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CountingSink sink = Draw(c.text, c.layout, 64, c.height);
    EXPECT_EQ(sink.begun, c.pages);
    ASSERT_EQ(int(sink.sizes.size()), c.pages);
    for (const QSize& s : sink.sizes) EXPECT_EQ(s, QSize(64, c.height));
    EXPECT_EQ(sink.widths.back(), c.lastWidth);
  }
}

TEST(TextPages, ASinkThatNeedsNoCountGetsEachPagedPageOnceItsLinesArePlaced) {
  // Five lines of 16 rows: two to a page of 40 rows, or one to a page of 10
  // (each taller than the area). Two long paragraphs wrap into several
  // lines each (where, the layout's own font decides), so that pages hold
  // parts of paragraphs.
  struct Case {
    const char* name;
    std::u16string text;
    int height;
    bool centre;
    int pages;  // 0: more than one
  } cases[] = {{"two lines a page", u"A\nB\nC\nD\nE", 40, false, 3},
               {"the same, centred", u"A\nB\nC\nD\nE", 40, true, 3},
               {"tall lines", u"A\nB\nC\nD\nE", 10, false, 5},
               {"tall lines, centred", u"A\nB\nC\nD\nE", 10, true, 5},
               {"wrapped paragraphs", u"AAA AAA AAA AAA AAA AAA AAA\nBBB BBB BBB BBB BBB", 40, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::TextPageStyle style;
    style.verticalCenter = c.centre;
    style.centreTallLines = true;
    CountingFont countedFont, streamedFont;
    const CountingSink counted =
        Draw(c.text, TextPageLayout::kPaged, 64, c.height, nullptr, style, CountingSink(true, &countedFont), countedFont);
    const CountingSink streamed = Draw(c.text, TextPageLayout::kPaged, 64, c.height, nullptr, style,
                                       CountingSink(false, &streamedFont), streamedFont);
    const int pages = c.pages > 0 ? c.pages : int(counted.pictures.size());
    EXPECT_GT(pages, 1);
    EXPECT_EQ(counted.begun, pages);
    EXPECT_EQ(streamed.begun, 0);
    ASSERT_EQ(int(counted.pictures.size()), pages);
    ASSERT_EQ(streamed.pictures.size(), counted.pictures.size());
    for (size_t i = 0; i < counted.pictures.size(); ++i) {
      EXPECT_EQ(streamed.pictures[i], counted.pictures[i]) << "page " << i;
      EXPECT_EQ(streamed.widths[i], counted.widths[i]) << "page " << i;
    }
    // Counted, every line is laid out and measured before the first page;
    // streamed, the first page comes once the line after it is measured,
    // before the last paragraph is laid out.
    EXPECT_GT(counted.lastParagraphLines.front(), 0);
    EXPECT_EQ(streamed.lastParagraphLines.front(), 0);
    EXPECT_EQ(streamedFont.measured, countedFont.measured);
    EXPECT_EQ(counted.measuredAtPage.front(), countedFont.measured);
    EXPECT_LT(streamed.measuredAtPage.front(), streamedFont.measured);
    EXPECT_TRUE(std::is_sorted(streamed.measuredAtPage.begin(), streamed.measuredAtPage.end()));
  }
}

TEST(TextPages, ATallLineShowsItsTopRowsUnlessTheStyleCentresTallLines) {
  // One line in an area 32 rows high: "A" 40 rows high and 20 wide, then
  // "B" 8 rows high standing on the same bottom at columns 20..23. Cut at
  // the bottom, B (rows 32..39) is not seen; centred, the bottom is at
  // 40 + (32 - 40) / 2 = 36 and B shows on rows 28..31.
  struct Case {
    const char* name;
    bool centreTallLines;
    int bTop;  // first page row that shows B
  } cases[] = {{"top rows, as the program data has them", false, 32}, {"centred", true, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common_test::EnsureGuiApp();
    common::TextLayoutHost host;
    host.Create(64, 32);
    QTextCursor cursor(&host.document());
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("Box")});
    f.setFontPointSize(30);
    f.setForeground(Qt::red);
    cursor.insertText(QStringLiteral("A"), f);
    f.setFontPointSize(6);
    cursor.insertText(QStringLiteral("B"), f);
    common::TextPageStyle style;
    style.verticalCenter = true;
    style.centreTallLines = c.centreTallLines;
    CountingSink sink;
    ASSERT_EQ(common::DrawTextPages(host, style, 64, 32, test_support::BoxFont(), sink), common::TextPagesResult::kOk);
    ASSERT_EQ(sink.pictures.size(), 1u);
    const QImage& page = sink.pictures[0];
    for (int y = 0; y < 32; ++y) {
      EXPECT_NE(page.pixel(0, y) & 0xFFFFFFu, 0u) << y;
      EXPECT_EQ((page.pixel(21, y) & 0xFFFFFFu) != 0, y >= c.bTop) << y;
    }
  }
}

TEST(TextPages, TooManyPagesReachNoSink) {
  struct Case {
    const char* name;
    std::u16string text;
    TextPageLayout layout;
    int width, height;
  };
  // 4,200 lines of 16 rows in an area one row high: 67,200 pages; 8,200
  // characters of 8 columns in an area one column wide: 65,601 pages.
  std::u16string lines, wide(8200, u'A');
  for (int i = 0; i < 4200; ++i) lines += u"A\n";
  const Case cases[] = {
      {"continuous up", lines, TextPageLayout::kContinuousUp, 8, 1},
      {"strip", wide, TextPageLayout::kStripFromLeft, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::TextPagesResult result = common::TextPagesResult::kOk;
    const CountingSink sink = Draw(c.text, c.layout, c.width, c.height, &result);
    EXPECT_EQ(result, common::TextPagesResult::kTooManyPages);
    EXPECT_EQ(sink.begun, -1);
    EXPECT_TRUE(sink.sizes.empty());
  }
}

}  // namespace
