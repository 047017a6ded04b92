// Table frames: the pages a table makes in its frame file, drawn in the box
// font so that every pixel can be worked out by hand.
#include <QImage>

#include "Common/framefile.h"
#include "home_fixture.h"
#include "model/area_payloads.h"
#include "render/table_frames.h"
#include "support/box_font.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Renders small tables to a frame file, reads the frames back and compares single pixels with
// positions worked out by hand. Table makes red cells of the given sizes, Render writes and
// reopens the file, and At reads a pixel without its alpha. Without the vertical flag, whole rows
// are packed into pages; with it, one tall strip is cut at the page height. Colours given to the
// renderer have red in the low byte, while image pixels have it in the high byte.
constexpr ColorRef kLine = 0x00FF00;  // green lines
// qRgb sets the alpha byte to 255, so comparisons with At mask this value to 24 bits.
const QRgb kLineRgb = qRgb(0, 255, 0);

TableFile Table(std::vector<int32_t> heights, std::vector<int32_t> widths) {
  TableFile t;
  // The counts are taken before the vectors are moved from, as they would be empty afterwards.
  t.rows = static_cast<int32_t>(heights.size());
  t.cols = static_cast<int32_t>(widths.size());
  t.heights = std::move(heights);
  t.widths = std::move(widths);
  t.cells.resize(static_cast<size_t>(t.rows) * t.cols);
  for (auto& c : t.cells) c.backColor = 0x0000FF;  // red cells
  return t;
}

struct Rendered {
  common::FrameFileHeader header;
  std::vector<QImage> frames;
};

class TableFramesTest : public OrvaneGuiTest {
 protected:
  Rendered Render(const TableFile& t, int width, int height, bool vertical, int* result = nullptr) {
    const QString path = Home() + "t.pak";
    const int n = RenderTableFrames(t, kLine, width, height, vertical, path, box_);
    if (result) *result = n;
    Rendered out;
    common::FrameFileReader reader;
    // A file that does not open gives no frames, which the callers' checks of the frame count then
    // report.
    if (reader.Open(path) != common::FrameFileStatus::Ok) return out;
    out.header = reader.header();
    while (reader.ReadNextFrame()) out.frames.push_back(reader.FrameImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(static_cast<int>(out.frames.size()), n);
    return out;
  }
  test_support::BoxFont box_;
};

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
const QRgb kBlack = 0, kRed = 0xFF0000;

TEST_F(TableFramesTest, ColumnsThatFitAreDrawnCentred) {
  // Two of the three columns fit in 120 pixels; the third would need 150 and is left out. The 100
  // pixels in use start at (120 - 100) / 2 = 10. The last line is drawn inside the table, at x
  // 109, and the bottom one at y 19 for a height of 20.
  const Rendered r = Render(Table({20}, {50, 50, 50}), 120, 40, false);
  ASSERT_EQ(r.frames.size(), 1u);
  const QImage& f = r.frames[0];
  struct Pixel {
    int x, y;
    QRgb colour;
  };
  const Pixel pixels[] = {
      {9, 0, kBlack},       {10, 0, kLineRgb & 0xFFFFFF}, {109, 0, kLineRgb & 0xFFFFFF}, {110, 0, kBlack},
      {60, 10, kLineRgb & 0xFFFFFF}, {59, 10, kRed}, {61, 10, kRed}, {108, 10, kRed},
      {109, 10, kLineRgb & 0xFFFFFF}, {50, 19, kLineRgb & 0xFFFFFF}, {50, 20, kBlack}, {11, 18, kRed},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At(f, p.x, p.y), p.colour) << p.x << "," << p.y;
  EXPECT_EQ(r.header.lastExtent, 120);
}

TEST_F(TableFramesTest, RowsArePackedIntoPagesOrCutFromOneStrip) {
  struct Case {
    const char* name;
    std::vector<int32_t> heights;
    bool vertical;
    int frames;
    int lastExtent;
  };
  // Half-page rows pack as 2 + 2 + 1. The row of 50 does not fit after the first 10 and takes a
  // page alone, so each of the three rows gets its own. An empty table still makes one frame. The
  // last extent is the page width 60, or the page height 20 when vertical, even though the last
  // page is only half filled.
  const Case cases[] = {
      {"five rows of half a page", {10, 10, 10, 10, 10}, false, 3, 60},
      {"the same, vertical", {10, 10, 10, 10, 10}, true, 3, 20},
      {"a row taller than the page", {10, 50, 10}, false, 3, 60},
      {"no rows", {}, false, 1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r = Render(Table(c.heights, c.heights.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{30}),
                              60, 20, c.vertical);
    ASSERT_EQ(static_cast<int>(r.frames.size()), c.frames);
    EXPECT_EQ(r.header.frameCount, c.frames);
    EXPECT_EQ(r.header.lastExtent, c.lastExtent);
    EXPECT_EQ(r.header.backColor, 0u);
  }
  // The last page of five rows shows the grid over its one row only; cut
  // from the strip, it is black below the table.
  for (bool vertical : {false, true}) {
    const Rendered r = Render(Table({10, 10, 10, 10, 10}, {30}), 60, 20, vertical);
    ASSERT_EQ(r.frames.size(), 3u);
    // A table 30 wide in a page of 60 starts at x 15, its left line. The fifth row takes y 0 to 9
    // of the last page in both modes.
    EXPECT_EQ(At(r.frames[2], 15, 9), kLineRgb & 0xFFFFFF);
    EXPECT_EQ(At(r.frames[2], 15, 12), kBlack);
    EXPECT_EQ(At(r.frames[2], 20, 5), kRed);
  }
  // The tall row fills its own page and is cut at the bottom edge.
  const Rendered tall = Render(Table({10, 50, 10}, {30}), 60, 20, false);
  EXPECT_EQ(At(tall.frames[1], 15, 0), kLineRgb & 0xFFFFFF);
  // The row goes on below the page, so y 19 shows cell colour and the left line, not a bottom
  // line.
  EXPECT_EQ(At(tall.frames[1], 20, 19), kRed);
  EXPECT_EQ(At(tall.frames[1], 15, 19), kLineRgb & 0xFFFFFF);
}

TEST_F(TableFramesTest, ABlockAcrossPagesIsDrawnWholeAndLeavesItsCoveredCellBlack) {
  TableFile t = Table({10, 10, 10, 10}, {20, 20});
  TableCell& origin = t.cells[1 * 2 + 0];
  origin.mergeDown = 1;
  origin.backColor = 0xFF0000;  // blue
  // The table is built by hand, so the covered cell must be marked here as well as counted in its
  // origin.
  t.cells[2 * 2 + 0].isDrawn = 0;
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    const Rendered r = Render(t, 40, 20, vertical);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(At(r.frames[0], 10, 19), 0x0000FFu);
    // The block covers y 10 to 29. Packed pages draw it from its first cell on page one and skip
    // the covered cell on page two; the strip carries the block over the cut.
    EXPECT_EQ(At(r.frames[1], 10, 5), vertical ? 0x0000FFu : kBlack);
    EXPECT_EQ(At(r.frames[1], 30, 5), kRed);
  }
}

TEST_F(TableFramesTest, TextIsAlignedInsideItsLayoutBox) {
  TableFile t = Table({20}, {50});
  t.cells[0].text = QStringLiteral("ab");
  t.cells[0].textColor = 0xFFFFFF;
  struct Case {
    uint32_t format;
    int x, y;  // the first pixel of the text
  };
  // The box is x 0..53, y 2..20 (from left 0, top 2, width 50 + 3,
  // height 20 - 1); the box font draws 12-pixel-high cells 6 wide.
  const Case cases[] = {{kCentredFormat, 20, 5}, {0, 0, 2}, {DT_RIGHT, 41, 2}};
  // "ab" is 12 x 12 pixels. Centred, it starts at (53 - 12) / 2 = 20 and 2 + (19 - 12) / 2 = 5;
  // aligned right, at 53 - 12 = 41.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    t.cells[0].format = c.format;
    const Rendered r = Render(t, 50, 30, false);
    ASSERT_EQ(r.frames.size(), 1u);
    const QImage& f = r.frames[0];
    EXPECT_EQ(At(f, c.x + 1, c.y), 0xFFFFFFu);
    EXPECT_NE(At(f, c.x + 1, c.y - 1), 0xFFFFFFu);
  }
  const common::GlyphFont font{QString(), 0, -12};
  // A width of 30 holds five characters, so "aa bb" fits exactly and the space at the break is
  // dropped. A word without spaces is split, and CR LF counts as one break.
  EXPECT_EQ(WrapCellText(box_, font, QStringLiteral("aa bb cc"), 30), (QStringList{"aa bb", "cc"}));
  EXPECT_EQ(WrapCellText(box_, font, QStringLiteral("abcdefghij"), 30), (QStringList{"abcde", "fghij"}));
  EXPECT_EQ(WrapCellText(box_, font, QStringLiteral("a\r\nb"), 30), (QStringList{"a", "b"}));
}

TEST_F(TableFramesTest, AnItemWithoutATableFileRendersOneBlackFrame) {
  ImageWordItem item;
  const std::u16string guid = u"0D3A6A8E-5C1B-4D1A-9E3F-2B7C8D9E0F11";
  std::copy(guid.begin(), guid.end(), item.guid);
  fs::create_directories(root_ / "Temp");
  fs::create_directories(root_ / "UserData");
  EXPECT_EQ(RenderTableFrames(item, 32, 16, false), 1);
  // The right magic and a count of -1, but 8 bytes in place of the 12 a header needs. Only the
  // number of frames is checked here.
  WriteFile("UserData/" + std::string(guid.begin(), guid.end()) + ".kxg", "\x9D\xF5\x13\xAC\xFF\xFF\xFF\xFF");
  EXPECT_EQ(RenderTableFrames(item, 32, 16, true), 1);
  ImageWordItem bad;
  // An item whose guid was not set gives no frames at all.
  EXPECT_EQ(RenderTableFrames(bad, 32, 16, false), 0);
}

}  // namespace
}  // namespace orvane_test
