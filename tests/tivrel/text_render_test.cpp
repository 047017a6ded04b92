// Text with real fonts, end to end: Chinese text in a requested CJK face,
// text files and rich-text files through the SDK's exports, read back as a
// controller decodes the program data.
#include <gtest/gtest.h>

#include "fixture.h"
#include "program_decoder.h"
#include "text_support.h"

using namespace text_test;

namespace {

class TextRender : public tivrel_test::TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    ASSERT_TRUE(EnsureQtRunning());
  }

  // Generates one program with one area holding the file at path; the area's
  // decoded block.
  sim::AreaBlock GenerateFile(const std::string& path, AreaRect rect, int colorType, int effect) {
    ProgramSet* set = KX_CreateProgramEx(128, 64, colorType, 0, u"text", 1, 0);
    EXPECT_NE(set, nullptr);
    EXPECT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
    EXPECT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    const ItemPlayParams play{effect, 0, 4, 2};
    const std::u16string wide = tivrel_test::Wide(path);
    EXPECT_EQ(KX_AddImageTextAreaDataFromFile(set, 1, 1, wide.c_str(), &play), 0);
    EXPECT_EQ(KX_GenerateProgramData(set), 0);
    sim::ProgramData d;
    std::string error;
    EXPECT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), d, &error)) << error;
    KX_DeleteProgram(set);
    if (d.programs.size() != 1 || d.programs[0].areas.size() != 1) return {};
    return d.programs[0].areas[0];
  }

  // Cell height of a face at 12 points with the real fonts.
  static int LineHeight(const char* face) {
    return common::QtGlyphEngine().Measure(common::GlyphFont{face, 0, -16}, "0").height();
  }
};

TEST_F(TextRender, ChineseTextInARequestedCjkFace) {
  ImageTextItem item = PlainItem(u"中文", 2);
  item.fontFace = u"宋体";
  const InclusiveRect rect{0, 0, 63, 19};
  tivrel::GenContext ctx{128, 64, 1, false};
  ASSERT_EQ(tivrel::RenderTextItem(item, rect, ctx), 0);
  const std::vector<sim::Page> pages = DecodeItem(item, rect, 1);
  ASSERT_EQ(pages.size(), 1u);
  const sim::Picture& pic = pages[0].picture;
  int left = 0, right = 0;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (pic.lit(x, y)) (x < 16 ? left : right)++;
  // Both glyphs are drawn, each in its 16-pixel cell, and nothing beyond.
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);
  for (int x = 34; x < 64; ++x) EXPECT_FALSE(ColumnLit(pic, x)) << x;
}

TEST_F(TextRender, TextFileAsPagesAndAsAStrip) {
  const auto path = WriteFile("two.txt", "Hello\r\nWorld");
  const int line = LineHeight("Arial");
  ASSERT_GT(line, 15);
  // Both lines on one page of 2 lines' height.
  sim::AreaBlock area = GenerateFile(path.string(), {0, 0, 96, 2 * line}, 1, 1);
  ASSERT_EQ(area.pages.size(), 1u);
  EXPECT_EQ(area.pages[0].speed, 4);
  EXPECT_EQ(area.pages[0].delay, 2);
  std::string rows = RowProfile(area.pages[0].picture);
  EXPECT_NE(rows.substr(0, static_cast<size_t>(line)).find('#'), std::string::npos);
  EXPECT_NE(rows.substr(static_cast<size_t>(line)).find('#'), std::string::npos);
  for (int x = 0; x < 96; ++x)
    for (int y = 0; y < 2 * line; ++y) ASSERT_TRUE((area.pages[0].picture.at(x, y) & ~0xFF0000u) == 0);

  // Continuous up: the two lines as one strip cut into 16-row pages.
  area = GenerateFile(path.string(), {0, 0, 96, 16}, 1, 94);
  EXPECT_EQ(static_cast<int>(area.pages.size()), (2 * line + 15) / 16);
  for (const sim::Page& page : area.pages) EXPECT_EQ(page.effect, 94);
}

TEST_F(TextRender, RichTextFileInItsOwnColour) {
  const auto path = WriteFile("green.rtf",
                              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green255\\blue0;}"
                              "\\pard\\qr\\f0\\fs24\\cf1 Hi\\par}");
  const sim::AreaBlock area = GenerateFile(path.string(), {8, 0, 64, 24}, 2, 1);
  ASSERT_EQ(area.pages.size(), 1u);
  const sim::Picture& pic = area.pages[0].picture;
  EXPECT_GT(pic.litCount(), 10);
  for (uint32_t px : pic.pixels) ASSERT_TRUE(px == 0 || px == 0x00FF00u);
  // Right-aligned: the right half holds the text.
  for (int x = 0; x < 32; ++x) EXPECT_FALSE(ColumnLit(pic, x)) << x;
}

TEST_F(TextRender, StripOfRealText) {
  ImageTextItem item = PlainItem(u"Hello, world", 1, 97);
  item.fontFace = u"DejaVu Sans";
  const int width = common::QtGlyphEngine()
                        .Measure(common::GlyphFont{"DejaVu Sans", 0, -16}, QStringLiteral("Hello, world"))
                        .width();
  const InclusiveRect rect{0, 0, 31, 19};
  ASSERT_EQ(tivrel::RenderTextItem(item, rect, tivrel::GenContext{128, 64, 1, false}), 0);
  const std::vector<sim::Page> pages = DecodeItem(item, rect, 1);
  const int strip = width + 32;
  ASSERT_EQ(static_cast<int>(pages.size()), (strip + 31) / 32);
  EXPECT_EQ(pages.back().width, strip - (static_cast<int>(pages.size()) - 1) * 32);
  EXPECT_GT(pages[0].picture.litCount(), 0);
}

}  // namespace
