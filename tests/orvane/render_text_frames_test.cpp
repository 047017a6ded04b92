// Text frame files in the box font, byte for byte: pages, strips, zoom and
// offset, the quarter turn, rainbows, static text, single lines, vertical
// text and internal-code pages.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/app_paths.h"
#include "home_fixture.h"
#include "model/area_payloads.h"
#include "model/text_field.h"
#include "render/text_frames.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using orvane::TextFrameStyle;

// Colours are 0x00BBGGRR, with red in the lowest byte: \red255\green0\blue0 in an RTF source comes
// back from a frame as 0x0000FF.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBack = 0x332211;

class TextFramesTest : public RenderHomeTest {
 protected:
  QString Rtf() const { return Home() + "UserData/t.rtf"; }
  QString Pak() const { return Home() + "Temp/t.pak"; }
  static std::vector<TextLine> Lines(int count, int pixels, const QString& text = QStringLiteral("A")) {
    return std::vector<TextLine>(static_cast<size_t>(count), TextLine{text, pixels, kRed});
  }
  // The result is the renderer's frame count, and the false asks for horizontal text. The default
  // box font fills a block half as wide as it is high for a character, 8 by 16 or 10 by 20, so the
  // tests can give the expected areas as plain rectangles.
  int Pages(int w, int h, const TextFrameStyle& s, const test_support::BoxFont& font = test_support::BoxFont()) {
    return orvane::RenderTextFrames(Rtf(), Pak(), w, h, s, false, font);
  }
  static TextFrameStyle Style(int effect = 0) {
    TextFrameStyle s;
    s.backColor = kBack;
    s.displayEffect = effect;
    return s;
  }
};

// A row of 100 pixels takes 300 bytes and needs no padding to a multiple of 4; 16 rows make 4800.
// A 16-pixel line fills a page, so two lines give two frames and a file of 24 + 9600 = 9624 bytes.
TEST_F(TextFramesTest, PagesOfA100By16AreaAre4800BytesEach) {
  WriteRtf(Rtf(), Lines(2, 16));
  ASSERT_EQ(Pages(100, 16, Style()), 2);
  const Frames f(Pak());
  EXPECT_EQ(f.header().magic, common::kFrameFileMagic);
  EXPECT_EQ(f.header().width, 100);
  EXPECT_EQ(f.header().height, 16);
  EXPECT_EQ(f.header().backColor, kBack);
  EXPECT_EQ(f.header().frameCount, 2);
  EXPECT_EQ(f.header().lastExtent, 100);
  EXPECT_EQ(common::FrameStride(100), 300);
  EXPECT_EQ(f.size(), 24 + 2 * 4800);
  // Frame k starts at 24 + 4800 k: its top row is the last of its rows.
  for (int k = 0; k < 2; ++k) {
    // The bounds are left, top, right and bottom, the last two exclusive: the letter covers
    // columns 0..7.
    EXPECT_TRUE(f.all(k, 0, 0, 8, 16, kRed)) << k;
    EXPECT_TRUE(f.all(k, 8, 0, 100, 16, kBack)) << k;
  }
}

// A paragraph without characters still gives one frame. The result 0 is left for failures, so an
// empty text can be told from an unreadable one.
TEST_F(TextFramesTest, EmptyTextIsOnePageOfBackground) {
  WriteRtf(Rtf(), {{QString(), 16, kRed}});
  ASSERT_EQ(Pages(40, 20, Style()), 1);
  EXPECT_TRUE(Frames(Pak()).all(0, 0, 0, 40, 20, kBack));
}

// Five lines of 20 pixels make 100 rows: 3 frames of 32 and a rest of 4, the last extent. Effect 8
// stores the short frame last and effect 9 stores it first, with its 4 rows at the top in both.
TEST_F(TextFramesTest, TallStripsAreCutFromTheTopOrWrittenFromTheBottom) {
  WriteRtf(Rtf(), Lines(5, 20));  // 100 rows; "A" is 10 wide
  ASSERT_EQ(Pages(64, 32, Style(8)), 4);
  {
    const Frames f(Pak());
    EXPECT_EQ(f.header().lastExtent, 4);
    EXPECT_TRUE(f.all(0, 0, 0, 10, 32, kRed));
    EXPECT_TRUE(f.all(3, 0, 0, 10, 4, kRed));  // rows 96..99 at the top
    EXPECT_TRUE(f.all(3, 0, 4, 64, 32, kBack));
  }
  ASSERT_EQ(Pages(64, 32, Style(9)), 4);
  const Frames f(Pak());
  EXPECT_EQ(f.header().lastExtent, 4);
  EXPECT_TRUE(f.all(0, 0, 0, 10, 4, kRed));  // rows 96..99 first
  EXPECT_TRUE(f.all(0, 0, 4, 64, 32, kBack));
  EXPECT_TRUE(f.all(3, 0, 0, 10, 32, kRed));
}

// A zoom of z drops z rows at the top and z at the bottom and stretches the other 32 - 2z over the
// page. It is limited to 15 here, which leaves rows 15 and 16; only the first is text, so the
// upper half turns red. An offset moves the rows up instead: with 5, text rows 5..15 land on rows
// 0..10.
TEST_F(TextFramesTest, ZoomIsClampedAndOffsetLeavesBackgroundBelow) {
  WriteRtf(Rtf(), Lines(1, 16));  // rows 0..15 of a 32-row page
  struct Case {
    const char* name;
    int zoom, offset;
    int textRows;  // rows 0 .. textRows - 1 show text in column 0, the rest background
  } cases[] = {
      {"plain", 0, 0, 16},
      {"zoom 100 keeps rows 15 and 16, each stretched over 16 rows", 100, 0, 16},
      {"negative zoom counts as none", -7, 0, 16},
      {"offset 5 moves the page up", 0, 5, 11},
      {"offset beyond the page shows background", 0, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFrameStyle s = Style();
    s.zoom = c.zoom;
    s.offset = c.offset;
    ASSERT_EQ(Pages(64, 32, s), 1);
    const Frames f(Pak());
    // With textRows 0 this area is empty, and the next check covers the whole page.
    EXPECT_TRUE(f.all(0, 0, 0, 8, c.textRows, kRed));
    EXPECT_TRUE(f.all(0, 0, c.textRows, 64, 32, kBack));
  }
  // A zoom of 8 stretches rows 8..23 over the page: text rows 8..15 become 0..15.
  TextFrameStyle s = Style();
  s.zoom = 8;
  ASSERT_EQ(Pages(64, 32, s), 1);
  const Frames f(Pak());
  EXPECT_TRUE(f.all(0, 0, 0, 8, 16, kRed));
  EXPECT_TRUE(f.all(0, 0, 16, 8, 32, kBack));
}

// \fs60 is 30 points or 40 pixels, \fs12 is 8 pixels and \fs24 is 16; the blank after a control
// word ends it and is no text. The first line is higher than the 32-row page and takes it alone,
// so C goes to the second.
TEST_F(TextFramesTest, ALineTallerThanThePageIsCentredWithVCentreAndCutAtBothEdges) {
  // Line 1: "A" 40 rows high, then "B" 8 rows high standing on the same
  // bottom at columns 20..23; line 2: "C" 16 rows high.
  WriteFile("UserData/t.rtf",
            "{\\rtf1{\\fonttbl{\\f0 Box;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\cf1"
            "\\fs60 A\\fs12 B\\par\\fs24 C\\par}");
  struct Case {
    const char* name;
    bool vCentre;
    int bRows0, bRows1;  // rows of the page that show "B"
    int cRows0, cRows1;  // rows of the second page that show "C"
  } cases[] = {
      {"top-aligned: B (rows 32..39) falls below the page", false, 0, 0, 0, 16},
      {"centred: bottom at 40 + (32 - 40) / 2 = 36, B on rows 28..31", true, 28, 32, 8, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFrameStyle s = Style();
    // Centring moves the 40-row line up by 4, so it loses 4 rows at each edge, and the 16-row line
    // down by (32 - 16) / 2 = 8, to rows 8..23.
    s.vCentre = c.vCentre;
    ASSERT_EQ(Pages(64, 32, s), 2);
    const Frames f(Pak());
    EXPECT_TRUE(f.all(0, 0, 0, 20, 32, kRed));
    EXPECT_TRUE(f.all(0, 20, 0, 24, c.bRows0, kBack));
    EXPECT_TRUE(f.all(0, 20, c.bRows0, 24, c.bRows1, kRed));
    EXPECT_TRUE(f.all(0, 20, c.bRows1, 24, 32, kBack));
    EXPECT_TRUE(f.all(0, 24, 0, 64, 32, kBack));
    EXPECT_TRUE(f.all(1, 0, 0, 8, c.cRows0, kBack));
    EXPECT_TRUE(f.all(1, 0, c.cRows0, 8, c.cRows1, kRed));
    EXPECT_TRUE(f.all(1, 0, c.cRows1, 64, 32, kBack));
  }
}

// The third argument is the line spacing in percent. At 200 a 16-pixel line takes 32 rows with its
// letter in the upper 16, so the second line starts at row 32.
TEST_F(TextFramesTest, DoubleSpacingAndTabs) {
  WriteRtf(Rtf(), Lines(2, 16), 200);
  ASSERT_EQ(Pages(64, 64, Style()), 1);
  {
    const Frames f(Pak());
    EXPECT_TRUE(f.all(0, 0, 0, 8, 16, kRed));
    EXPECT_TRUE(f.all(0, 0, 16, 8, 32, kBack));
    EXPECT_TRUE(f.all(0, 0, 32, 8, 48, kRed));
  }
  // Two tabs take the line to 96; the character after them stands there.
  WriteRtf(Rtf(), {{QStringLiteral("\t\tA"), 16, kRed}});
  ASSERT_EQ(Pages(128, 16, Style()), 1);
  const Frames f(Pak());
  EXPECT_TRUE(f.all(0, 0, 0, 96, 16, kBack));
  EXPECT_TRUE(f.all(0, 96, 0, 104, 16, kRed));
}

// Spacing is added after a character, so B starts at 8 + 3 = 11. Behind the last character of a
// left-aligned line it cannot be seen, but on a centred line it would count towards the width: 22
// instead of 19, and a start at column 21 instead of 22.
TEST_F(TextFramesTest, CharacterSpacingFollowsEveryCharacterButTheLastOfACentredLine) {
  // 30 twips: 3 pixels after each 8-pixel character.
  WriteFile("UserData/t.rtf",
            "{\\rtf1{\\fonttbl{\\f0 Box;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1\\expndtw30 AB\\par}");
  ASSERT_EQ(Pages(64, 16, Style()), 1);
  {
    const Frames f(Pak());
    EXPECT_TRUE(f.all(0, 0, 0, 8, 16, kRed));
    EXPECT_TRUE(f.all(0, 8, 0, 11, 16, kBack));
    EXPECT_TRUE(f.all(0, 11, 0, 19, 16, kRed));
    EXPECT_TRUE(f.all(0, 19, 0, 64, 16, kBack));
  }
  // One frame per line: the line is 8 + 3 + 8 = 19 wide, at (64 - 19) / 2.
  ASSERT_EQ(orvane::RenderSingleLineFrames(Rtf(), Pak(), 64, 16, 0, false, Style(), test_support::BoxFont()), 1);
  const Frames f(Pak());
  EXPECT_TRUE(f.all(0, 0, 0, 22, 16, kBack));
  EXPECT_TRUE(f.all(0, 22, 0, 30, 16, kRed));
  EXPECT_TRUE(f.all(0, 30, 0, 33, 16, kBack));
  EXPECT_TRUE(f.all(0, 33, 0, 41, 16, kRed));
  EXPECT_TRUE(f.all(0, 41, 0, 64, 16, kBack));
}

TEST_F(TextFramesTest, UnknownWordEffectDrawsNothingAndRainbowShowsThroughWhite) {
  WriteRtf(Rtf(), Lines(1, 16));
  TextFrameStyle s = Style();
  s.fontEffect = 7;
  ASSERT_EQ(Pages(64, 16, s), 1);
  EXPECT_TRUE(Frames(Pak()).all(0, 0, 0, 64, 16, kBack));

  s = Style();
  s.backColor = 0xFFFFFF;
  s.colourEffect = 1;  // columns: red at the left edge, yellow at 10 of 60
  ASSERT_EQ(Pages(60, 16, s), 1);
  {
    const Frames f(Pak());
    // The fill changes across the columns but not down the page, so the top and bottom rows must
    // agree. Column 10 is a sixth of the width, and a sixth of the hue circle leads from red to
    // yellow, 0x00FFFF in this byte order.
    for (int y : {0, 15}) {
      EXPECT_EQ(f.at(0, 0, y), 0x0000FFu);   // over the text
      EXPECT_EQ(f.at(0, 10, y), 0x00FFFFu);  // over the background
      for (int x = 0; x < 60; ++x) EXPECT_NE(f.at(0, x, y), 0xFFFFFFu) << x;
    }
  }
  s.colourEffect = 4;  // no such fill: the text's own colours
  ASSERT_EQ(Pages(60, 16, s), 1);
  const Frames f(Pak());
  EXPECT_TRUE(f.all(0, 0, 0, 8, 16, kRed));
  EXPECT_TRUE(f.all(0, 8, 0, 60, 16, 0xFFFFFF));
}

// The text is laid out in a box with the sides exchanged and then turned clockwise: box pixel (x,
// y) goes to frame column 127 - y, row x. Box row 0 becomes column 127 and row 15 column 112. The
// header keeps the sides of the frame, not of the box.
TEST_F(TextFramesTest, QuarterTurnPutsTheFirstLineInTheRightmostColumn) {
  WriteRtf(Rtf(), Lines(1, 16));
  TextFrameStyle s = Style();
  s.rotate = true;
  // Box 32 x 128: "A" at box (0..7, 0..15) lands on frame columns 112..127, rows 0..7.
  ASSERT_EQ(Pages(128, 32, s), 1);
  const Frames f(Pak());
  EXPECT_EQ(f.header().width, 128);
  EXPECT_EQ(f.header().height, 32);
  EXPECT_TRUE(f.all(0, 112, 0, 128, 8, kRed));
  EXPECT_TRUE(f.all(0, 0, 0, 112, 32, kBack));
  EXPECT_TRUE(f.all(0, 112, 8, 128, 32, kBack));
}

TEST_F(TextFramesTest, RowPaddingIsZeroInEveryFrame) {
  WriteRtf(Rtf(), Lines(3, 16));
  struct Case {
    const char* name;
    int width, height;
    bool rotate;
    int zoom;
  } cases[] = {
      {"rows of 5 pixels: 15 bytes and 1 of padding", 5, 16, false, 0},
      {"turned: rows of 17 pixels, 51 bytes and 1 of padding", 17, 6, true, 0},
      {"stretched: rows of 3 pixels, 9 bytes and 3 of padding", 3, 16, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFrameStyle s = Style();
    // On white, a padding byte written as part of a pixel would be 0xFF and stand out from the
    // required 0.
    s.backColor = 0xFFFFFF;
    s.rotate = c.rotate;
    s.zoom = c.zoom;
    ASSERT_GT(Pages(c.width, c.height, s), 0);
    QFile file(Pak());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int stride = static_cast<int>(common::FrameStride(c.width));
    const int used = 3 * c.width;
    ASSERT_EQ((bytes.size() - common::kFrameFileHeaderSize) % (stride * c.height), 0);
    for (qsizetype row = common::kFrameFileHeaderSize; row < bytes.size(); row += stride)
      for (int i = used; i < stride; ++i) ASSERT_EQ(bytes[row + i], 0) << row;
  }
}

// The file holds all three pages while the result and the header both say 1, so the frame count
// cannot be derived from the file size.
TEST_F(TextFramesTest, StaticTextStoresEveryPageButCountsOne) {
  WriteRtf(Rtf(), Lines(3, 16));
  ASSERT_EQ(orvane::RenderStaticTextFrame(Rtf(), Pak(), 64, 16, Style(), test_support::BoxFont()), 1);
  const Frames f(Pak());
  EXPECT_EQ(f.header().frameCount, 1);
  EXPECT_EQ(f.stored(), 3);
}

// A moving line is one strip, and the result is its length in pixels, not the number of frames.
// Without head to tail a blank stretch as wide as the frame is added: 64 + 150 = 214 columns, or 3
// frames of 64 and one of 22. An empty text counts as one blank of 8, so 72 columns make 2 frames.
TEST_F(TextFramesTest, MovingLinesAreStripsCutIntoFrames) {
  // "A" 15 wide: ten of them are 150 pixels.
  const test_support::BoxFont font(-1, {{u'A', u'A', 15}});
  struct Case {
    const char* name;
    QString text;
    int moveDir;
    bool headToTail;
    int result, frames, lastExtent;
  } cases[] = {
      {"moving right", QString(10, u'A'), 2, false, 214, 4, 22},
      {"empty, moving left: one blank", QString(), 1, false, 8 + 64, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRtf(Rtf(), {{c.text, 16, kRed}});
    EXPECT_EQ(orvane::RenderSingleLineFrames(Rtf(), Pak(), 64, 16, c.moveDir, c.headToTail, Style(), font), c.result);
    const Frames f(Pak());
    EXPECT_EQ(f.header().frameCount, c.frames);
    EXPECT_EQ(f.header().lastExtent, c.lastExtent);
  }
  // Moving right, S 214, the text at 64..213: frames x 150..213, 86..149,
  // 22..85, then 0..21 at the left.
  WriteRtf(Rtf(), {{QString(10, u'A'), 16, kRed}});
  ASSERT_EQ(orvane::RenderSingleLineFrames(Rtf(), Pak(), 64, 16, 2, false, Style(), font), 214);
  const Frames f(Pak());
  EXPECT_TRUE(f.all(0, 0, 0, 64, 16, kRed));
  EXPECT_TRUE(f.all(1, 0, 0, 64, 16, kRed));
  // Frame 2 shows strip columns 22..85, and the text starts at 64, which is frame column 42.
  EXPECT_TRUE(f.all(2, 0, 0, 42, 16, kBack));
  EXPECT_TRUE(f.all(2, 42, 0, 64, 16, kRed));
  EXPECT_TRUE(f.all(3, 0, 0, 64, 16, kBack));

  // Head to tail, sixteen 8-pixel characters: two full frames.
  WriteRtf(Rtf(), {{QString(16, u'B'), 16, kRed}});
  // Head to tail leaves out the blank stretch. A strip that ends exactly on a frame border reports
  // a full 64 as its last extent, not 0.
  ASSERT_EQ(orvane::RenderSingleLineFrames(Rtf(), Pak(), 64, 16, 1, true, Style(), font), 128);
  const Frames g(Pak());
  EXPECT_EQ(g.header().frameCount, 2);
  EXPECT_EQ(g.header().lastExtent, 64);
  EXPECT_TRUE(g.all(1, 0, 0, 64, 16, kRed));
}

// Move direction 0 gives each line a frame of its own, centred both ways: 16 rows of 32 start at
// row 8, and widths of 16, 8 and 24 start at columns 24, 28 and 20.
TEST_F(TextFramesTest, OneCentredFramePerLine) {
  WriteRtf(Rtf(),
           {{QStringLiteral("AB"), 16, kRed}, {QStringLiteral("C"), 16, kRed}, {QStringLiteral("DEF"), 16, kRed}});
  ASSERT_EQ(orvane::RenderSingleLineFrames(Rtf(), Pak(), 64, 32, 0, false, Style(), test_support::BoxFont()), 3);
  const Frames f(Pak());
  EXPECT_EQ(f.header().lastExtent, 64);
  const int widths[] = {16, 8, 24};
  for (int k = 0; k < 3; ++k) {
    const int x = (64 - widths[k]) / 2;
    EXPECT_TRUE(f.all(k, x, 8, x + widths[k], 24, kRed)) << k;
    EXPECT_TRUE(f.all(k, 0, 0, x, 32, kBack)) << k;
    EXPECT_TRUE(f.all(k, x, 0, x + widths[k], 8, kBack)) << k;
  }
}

TEST_F(TextFramesTest, VerticalTextRunsDownTheRightEdge) {
  WriteRtf(Rtf(), Lines(1, 16));
  ASSERT_EQ(orvane::RenderTextFrames(Rtf(), Pak(), 128, 32, Style(), true, test_support::BoxFont()), 1);
  const Frames f(Pak());
  EXPECT_EQ(f.header().lastExtent, 128);
  EXPECT_TRUE(f.all(0, 112, 0, 128, 8, kRed));
  EXPECT_TRUE(f.all(0, 0, 0, 112, 32, kBack));
}

TEST_F(TextFramesTest, VerticalScrollLeftTakesTheStripFromItsEnd) {
  WriteRtf(Rtf(), Lines(15, 20));  // 300 rows of the box; "A" 10 wide
  ASSERT_EQ(orvane::RenderTextFrames(Rtf(), Pak(), 128, 32, Style(6), true, test_support::BoxFont()), 3);
  const Frames f(Pak());
  EXPECT_EQ(f.header().lastExtent, 44);
  // Rows 172..299 and 44..171 are all text; rows 0..43 lie at the left edge.
  EXPECT_TRUE(f.all(0, 0, 0, 128, 10, kRed));
  EXPECT_TRUE(f.all(1, 0, 0, 128, 10, kRed));
  EXPECT_TRUE(f.all(2, 0, 0, 44, 10, kRed));
  EXPECT_TRUE(f.all(2, 44, 0, 128, 32, kBack));
  // Effect 8 gives pages here.
  ASSERT_EQ(orvane::RenderTextFrames(Rtf(), Pak(), 128, 32, Style(8), true, test_support::BoxFont()), 3);
  // As pages the 15 lines go 6 to a frame, since 6 * 20 = 120 fits in 128. That also makes three
  // frames (6, 6 and 3 lines), so it is the last extent that tells pages from the strip.
  EXPECT_EQ(Frames(Pak()).header().lastExtent, 128);
}

// RenderNeiMaFrames takes no output path; its file is named after the record's GUID. Pak() hides
// the base class function and is not virtual, so Pages(), a member of the base, would still write
// to t.pak.
class NeiMaFramesTest : public TextFramesTest {
 protected:
  orvane::NeiMaRecord Record() const {
    orvane::NeiMaRecord r;
    orvane::SetText(r.guid, 64, u"6F9619FF-8B86-D011-B42D-00C04FC964FF");
    return r;
  }
  QString Pak() const { return orvane::GuidFilePath(orvane::AppDir::Temp, orvane::TextOf(Record().guid), u".pak"); }
};

// Forty lines are 640 rows, or 10 pages of 64. CR LF must count as one break: as two it would put
// blank lines in between and give 20 pages. Unlike the RTF pages, these report a last extent of 0.
TEST_F(NeiMaFramesTest, FortyLinesOfSixteenPixelsAreTenPagesOf64Rows) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += i ? "\r\n1" : "1";
  WriteFile("UserData/n.txt", text);
  orvane::NeiMaRecord r = Record();
  r.FontColor = 0x00FF00;
  const orvane::NeiMaFont font = orvane::NeiMaFontOf(r);
  EXPECT_EQ(font.face, QStringLiteral("宋体"));
  EXPECT_EQ(font.points, 12);
  ASSERT_EQ(orvane::RenderNeiMaFrames(r, Home() + "UserData/n.txt", 64, 64, font, test_support::BoxFont()), 10);
  const Frames f(Pak());
  EXPECT_EQ(f.header().backColor, 0u);
  EXPECT_EQ(f.header().lastExtent, 0);
  EXPECT_EQ(f.header().frameCount, 10);
  for (int k = 0; k < 10; ++k)
    for (int line = 0; line < 4; ++line) EXPECT_TRUE(f.all(k, 0, 16 * line, 8, 16 * line + 16, 0x00FF00)) << k;
  // Size codes: 18 and 24 points; anything else 12.
  const int points[][2] = {{1, 18}, {2, 24}, {5, 12}, {-1, 12}};
  for (const auto& p : points) {
    r.FontSize = p[0];
    EXPECT_EQ(orvane::NeiMaFontOf(r).points, p[1]) << p[0];
  }
}

// Both sources hold the same two lines and must give identical frames. The record, and with it the
// output name, is the same too, so the first result is read into a string before the second render
// replaces it.
TEST_F(NeiMaFramesTest, Utf16AndAnsiTextGiveTheSameFile) {
  const QString text = QStringLiteral("中文\n12");
  QByteArray utf16("\xFF\xFE", 2);
  for (QChar c : text) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  utf16.append('\x41');  // an odd byte is no character
  WriteFile("UserData/u.txt", utf16.toStdString());
  WriteFile("UserData/a.txt", "\xD6\xD0\xCE\xC4\n12");  // CP936
  const orvane::NeiMaFont font = orvane::NeiMaFontOf(Record());
  ASSERT_EQ(orvane::RenderNeiMaFrames(Record(), Home() + "UserData/u.txt", 64, 32, font, test_support::BoxFont()), 1);
  const std::string first = ReadFile("Temp/" + Pak().section('/', -1).toStdString());
  ASSERT_EQ(orvane::RenderNeiMaFrames(Record(), Home() + "UserData/a.txt", 64, 32, font, test_support::BoxFont()), 1);
  EXPECT_EQ(ReadFile("Temp/" + Pak().section('/', -1).toStdString()), first);
  // Bad CP936 bytes become U+FFFD, not nothing: the first line is drawn.
  WriteFile("UserData/b.txt", "\xFF\n12");
  orvane::NeiMaFont green = font;
  green.colour = 0x00FF00;
  ASSERT_EQ(orvane::RenderNeiMaFrames(Record(), Home() + "UserData/b.txt", 64, 32, green, test_support::BoxFont()), 1);
  const Frames f(Pak());
  EXPECT_TRUE(f.all(0, 0, 0, 8, 16, 0x00FF00));
  // The second line must still be on rows 16..31, so the bad byte may not swallow the line break
  // after it.
  EXPECT_TRUE(f.all(0, 0, 16, 16, 32, 0x00FF00));
}

// A good file is written first and its bytes are kept; after the refused calls it must be
// unchanged. A renderer that emptied its output before checking the source and the sides would
// fail at that comparison.
TEST_F(TextFramesTest, UnreadableSourcesAndUnwritableFilesGiveZeroAndKeepTheOldFile) {
  WriteRtf(Rtf(), Lines(1, 16));
  ASSERT_EQ(Pages(64, 16, Style()), 1);
  const QByteArray before = [&] {
    QFile f(Pak());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  const test_support::BoxFont font;
  const QString missing = Home() + "UserData/missing.rtf";
  EXPECT_EQ(orvane::RenderTextFrames(missing, Pak(), 64, 16, Style(), false, font), 0);
  EXPECT_EQ(orvane::RenderTextFrames(missing, Pak(), 64, 16, Style(), true, font), 0);
  EXPECT_EQ(orvane::RenderSingleLineFrames(missing, Pak(), 64, 16, 1, false, Style(), font), 0);
  EXPECT_EQ(orvane::RenderStaticTextFrame(missing, Pak(), 64, 16, Style(), font), 0);
  // Sides above 65535 are refused before anything is replaced.
  EXPECT_EQ(orvane::RenderTextFrames(Rtf(), Pak(), 70000, 16, Style(), false, font), 0);
  EXPECT_EQ(orvane::RenderTextFrames(Rtf(), Pak(), 64, 0, Style(), false, font), 0);
  // A source over the reader's limit is not read.
  {
    QFile big(Home() + "UserData/big.rtf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(common::kMaxRtfFileBytes) + 1));
  }
  EXPECT_EQ(orvane::RenderTextFrames(Home() + "UserData/big.rtf", Pak(), 64, 16, Style(), false, font), 0);
  // Damaged RTF renders what was read.
  WriteFile("UserData/bad.rtf", "{\\rtf1 AB{\\b C");
  // Two groups are left open here, yet a frame is written. It goes to a file of its own, because
  // t.pak must stay as it was for the comparison below.
  EXPECT_EQ(
      orvane::RenderTextFrames(Home() + "UserData/bad.rtf", Home() + "Temp/bad.pak", 64, 16, Style(), false, font), 1);
  QFile f(Pak());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  // No folder to write into.
  EXPECT_EQ(orvane::RenderTextFrames(Rtf(), Home() + "nowhere/t.pak", 64, 16, Style(), false, font), 0);
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("x"));
  EXPECT_FALSE(orvane::SaveRichEditRtf(doc, Home() + "nowhere/t.rtf"));
  EXPECT_FALSE(orvane::LoadRichEditRtf(doc, missing));
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
}

// No font argument is passed, so real glyphs are drawn. Their shapes depend on the machine's
// fonts, so the test asks only for more than 40 of 1536 pixels in pure red; blended edge pixels do
// not count.
TEST_F(TextFramesTest, SongTiWithRealFontsLightsGlyphPixels) {
  common::InstallFontSubstitutions();
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat f;
  f.setFontFamilies(QStringList{QStringLiteral("宋体")});
  f.setFontPointSize(12);
  f.setForeground(QColor(255, 0, 0));
  cursor.insertText(QStringLiteral("中文 Text"), f);
  ASSERT_TRUE(orvane::SaveRichEditRtf(doc, Rtf()));
  ASSERT_EQ(orvane::RenderTextFrames(Rtf(), Pak(), 96, 16, Style(), false), 1);
  const Frames frames(Pak());
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 96; ++x) lit += frames.at(0, x, y) == kRed;
  EXPECT_GT(lit, 40);
}

// Plain text: UTF-16 after the mark (a mark alone is an empty text, an odd
// last byte no character), else the ANSI code page.
TEST(PlainTextFiles, DecodeAfterTheMarkOrAsAnsi) {
  const auto decode = [](std::vector<uint8_t> bytes) { return QString::fromStdU16String(orvane::DecodePlainText(bytes)); };
  EXPECT_EQ(decode({0xFF, 0xFE}), "");
  // The B has no second byte, so it is dropped rather than padded to a character.
  EXPECT_EQ(decode({0xFF, 0xFE, 'A', 0, 'B'}), "A");
  EXPECT_EQ(decode({'h', 'i'}), "hi");
  EXPECT_EQ(decode({}), "");
}

}  // namespace
}  // namespace orvane_test
