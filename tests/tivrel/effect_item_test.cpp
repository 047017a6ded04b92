// Simple backgrounds: frame counts, page headers (with the speed rule of
// full-colour screens), the pixels of drawn frames, virtual pixels, and the
// values that KX_AddSimpleBackToImageTextArea refuses.
#include <gtest/gtest.h>

#include "fixture.h"
#include "generator/effect_codes.h"
#include "generator/effect_item.h"
#include "program_decoder.h"
#include "text_support.h"

using tivrel::ImageTextItem;
using tivrel::InclusiveRect;

namespace {

// Builds simple backgrounds and checks how many frames they take, what their page headers hold and
// which pixels are lit. Some tests hand an ImageTextItem straight to RenderEffectItem and read its
// page data; others go through the KX_ calls, generate the program and decode it again with the
// simulator's decoder. MakeSet and Decode serve that second path, and each set made must be freed
// with KX_DeleteProgram. SetUp makes sure Qt is running before any test draws.
class EffectItem : public tivrel_test::TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    ASSERT_TRUE(text_test::EnsureQtRunning());
  }
  // One program with one 64 x 32 area (or the rectangle given) on a 128 x 64 screen.
  ProgramSet* MakeSet(int colorType, AreaRect rect = {8, 0, 64, 32}, int virtualPixel = 0) {
    ProgramSet* set = KX_CreateProgramEx(128, 64, colorType, 0, u"effects", 1, virtualPixel);
    EXPECT_NE(set, nullptr);
    EXPECT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
    EXPECT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    return set;
  }
  // Returns an empty block unless there is exactly one program with one area, so a caller that
  // first asserts the page count fails there instead of indexing into nothing.
  static sim::AreaBlock Decode(ProgramSet* set, bool virtualPixel = false) {
    sim::ProgramData d;
    std::string error;
    EXPECT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), d, &error, virtualPixel)) << error;
    if (d.programs.size() != 1 || d.programs[0].areas.size() != 1) return {};
    return d.programs[0].areas[0];
  }
  // A background borrows fields of the text item: the pattern travels in fontEffect, the style in
  // outlineColor and the colour selection in colorfulMode. The code 93 becomes the effect byte of
  // the page header.
  static ImageTextItem Background(int pattern, int style, int selection, int speed, int repeat) {
    ImageTextItem item;
    item.contentKind = 3;
    item.playParams = ItemPlayParams{93, 0, speed, 0};
    item.fontEffect = pattern;
    item.outlineColor = style;
    item.colorfulMode = selection;
    item.repeat = repeat;
    return item;
  }
};

TEST_F(EffectItem, EffectNumbersMapToCodes) {
  const std::pair<int, int> pairs[] = {{0, 1}, {1, 99}, {3, 4}, {6, 97}, {7, 96}, {8, 94}, {17, 61}, {38, 31}};
  for (auto [number, code] : pairs) EXPECT_EQ(tivrel::kQwEffectTable[number], code) << number;
}

TEST_F(EffectItem, FrameCountsOfEveryPattern) {
  // The count is the frames of one pass times the colours times the repeats. Selection -1 stands
  // for three colours and -2 for seven: pattern 11 has 2 frames, so -2 with 2 repeats gives 2 * 7
  // * 2 = 28. Pattern 10 is the exception noted in the table.
  struct Case {
    int pattern, style, selection, repeat, width, height, frames;
  } cases[] = {
      {0, 0, 0, 1, 64, 32, 1},   {1, 0, 0, 1, 64, 32, 16}, {2, 0, 0, 1, 64, 32, 16}, {3, 0, 0, 1, 64, 32, 8},
      {4, 0, 0, 1, 64, 32, 8},   {5, 0, 0, 1, 64, 32, 8},  {6, 0, 0, 1, 64, 32, 8},  {7, 0, 0, 1, 64, 32, 8},
      {8, 0, 0, 1, 64, 32, 8},   {9, 0, 0, 1, 64, 32, 14}, {10, 0, 0, 1, 64, 32, 8}, {11, 0, 0, 1, 64, 32, 2},
      {1, 0, -1, 1, 64, 32, 48},  // cell 8, 8 lines, 16 frames a colour
      {1, 2, 0, 1, 300, 32, 16},  // cell 36, 16 columns
      {11, 0, -2, 2, 64, 32, 28},
      {0, 0, 5, 3, 64, 32, 3},
      {0, 0, -1, 2, 64, 32, 6},
      {10, 3, -2, 2, 64, 32, 8},  // the colours are in the picture
      {1, 0, 0, 0, 64, 32, 16},   // a repeat below 1 counts as 1
  };
  for (const Case& c : cases) {
    common::BackgroundEffect state;
    // The count is checked twice, from the setup alone and as the pages really rendered, because
    // the two must not drift apart.
    EXPECT_EQ(tivrel::SetupEffect(state, c.pattern, c.width, c.height, c.style, c.selection, c.repeat), c.frames)
        << "pattern " << c.pattern;
    ImageTextItem item = Background(c.pattern, c.style, c.selection, 1, c.repeat);
    // The rectangle includes its last column and row, hence the minus 1.
    const InclusiveRect rect{0, 0, c.width - 1, c.height - 1};
    ASSERT_EQ(tivrel::RenderEffectItem(item, rect, tivrel::GenContext{128, 64, 1, false}), 0);
    EXPECT_EQ(item.pageCount, c.frames) << "pattern " << c.pattern;
  }
}

// The speed is multiplied by 5 only when colour type 4 and effect code 93 come together. The
// header has one byte for it, so 60 * 5 = 300 is stored as 300 - 256 = 44.
TEST_F(EffectItem, SpeedOfFullColourBackgroundsIsFiveTimes) {
  struct Case {
    int colorType;
    bool virtualPixel;
    int effect;
    int speedByte;
  } cases[] = {
      {4, false, 93, 44},  // 300 & 0xFF
      {3, false, 93, 60},
      {1, true, 93, 60},   // virtual pixels are colour type 1
      {4, false, 1, 60},   // only the background code
  };
  for (const Case& c : cases) {
    ImageTextItem item = Background(0, 0, 0, 60, 2);
    item.playParams.entryEffect = c.effect;
    item.playParams.delayTime = 0x1234;
    const InclusiveRect rect{8, 0, 71, 31};
    ASSERT_EQ(tivrel::RenderEffectItem(item, rect, tivrel::GenContext{128, 64, c.colorType, c.virtualPixel}), 0);
    ASSERT_EQ(item.pageCount, 2);
    for (int p = 0; p < 2; ++p) {
      // The 8-byte headers of all pages lie together in front of the bodies. Each holds effect,
      // speed, then delay, height and width as two bytes each, low byte first; columns 8 to 71
      // give the width of 64.
      const uint8_t* h = item.pageData.data() + 8 * p;
      EXPECT_EQ(h[0], c.effect);
      EXPECT_EQ(h[1], c.speedByte) << c.colorType;
      EXPECT_EQ(h[2] | (h[3] << 8), 0x1234);
      EXPECT_EQ(h[4] | (h[5] << 8), 32);
      EXPECT_EQ(h[6] | (h[7] << 8), 64);
    }
  }
}

TEST_F(EffectItem, StillCyanLinesOnEveryFrame) {
  ProgramSet* set = MakeSet(3);
  // Selection 5 is one fixed colour and pattern 0 has one frame, so the three repeats make three
  // equal pages.
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0, 5, 7, 3), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const sim::AreaBlock area = Decode(set);
  ASSERT_EQ(area.pages.size(), 3u);
  for (const sim::Page& page : area.pages) {
    EXPECT_EQ(page.effect, 93);
    EXPECT_EQ(page.speed, 7);
    // Lines stand at each eighth column; testing the top and bottom rows shows that they span the
    // full height.
    for (int x = 0; x < 64; ++x)
      for (int y : {0, 31}) ASSERT_EQ(page.picture.at(x, y), x % 8 == 0 ? 0x00FFFFu : 0u) << x;
  }
  KX_DeleteProgram(set);
}

TEST_F(EffectItem, VirtualPixelsDrawAtHalfSize) {
  ProgramSet* set = MakeSet(3, {0, 0, 64, 32}, 1);
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0, 0, 1, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const sim::AreaBlock area = Decode(set, true);
  ASSERT_EQ(area.pages.size(), 1u);
  // The page keeps its size in LEDs although the drawing underneath has half as many pixels each
  // way.
  EXPECT_EQ(area.pages[0].height, 32);
  EXPECT_EQ(area.pages[0].width, 64);
  // Lines every 8 drawn pixels: every 16 LEDs, two LEDs wide.
  EXPECT_EQ(text_test::ColumnProfile(area.pages[0].picture),
            "##..............##..............##..............##..............");
  KX_DeleteProgram(set);
}

TEST_F(EffectItem, BlackFramesLeaveTheirBodiesUntouched) {
  // Selection 7 draws in black, which must leave the body bytes at their initial 0xFF. The loop
  // below starts behind the headers, since those do hold other values.
  ImageTextItem item = Background(1, 4, 7, 1, 1);  // circles in black
  const InclusiveRect rect{3, 0, 66, 31};
  ASSERT_EQ(tivrel::RenderEffectItem(item, rect, tivrel::GenContext{128, 64, 2, false}), 0);
  ASSERT_GT(item.pageCount, 0);
  const size_t headers = 8 * static_cast<size_t>(item.pageCount);
  for (size_t i = headers; i < item.pageData.size(); ++i) ASSERT_EQ(item.pageData[i], 0xFF) << i;
}

TEST_F(EffectItem, RefusedValues) {
  // Patterns run from 0 to 11 and selections from -2 to 7; the table tries both ends and the
  // values just outside. For pulses the page limit falls between 98 * 668 = 65464 and 98 * 669 =
  // 65562.
  struct Case {
    int pattern, selection, repeat, rc;
  } cases[] = {
      {12, 0, 1, KX_ERR_INVALID_ARGUMENT}, {-1, 0, 1, KX_ERR_INVALID_ARGUMENT},
      {0, -3, 1, KX_ERR_INVALID_ARGUMENT}, {0, 8, 1, KX_ERR_INVALID_ARGUMENT},
      {11, 0, 1, 0},                       {0, 7, 1, 0},
      {0, -2, 1, 0},
      // Pulses in seven colours: 98 frames a repeat; 668 repeats fit 65535 pages.
      {9, -2, 668, 0},                     {9, -2, 669, KX_ERR_OUT_OF_RANGE},
      {0, 0, 0x7FFFFFFF, KX_ERR_OUT_OF_RANGE},
  };
  ProgramSet* set = MakeSet(1);
  for (const Case& c : cases)
    EXPECT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, c.pattern, 0, c.selection, 1, c.repeat), c.rc)
        << c.pattern << "/" << c.selection << "/" << c.repeat;
  KX_DeleteProgram(set);
}

TEST_F(EffectItem, SweepOverASingleRowIsBlank) {
  // An area one pixel high leaves the sweep no room to draw, yet the item keeps its 8 frames, all
  // of them dark.
  ProgramSet* set = MakeSet(1, {0, 5, 64, 1});
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 10, 0, -2, 1, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const sim::AreaBlock area = Decode(set);
  ASSERT_EQ(area.pages.size(), 8u);
  for (const sim::Page& page : area.pages) EXPECT_EQ(page.picture.litCount(), 0);
  KX_DeleteProgram(set);
}

TEST_F(EffectItem, MovingLinesShiftByACellEachFrame) {
  ProgramSet* set = MakeSet(1);
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 2, 0, 0, 1, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const sim::AreaBlock area = Decode(set);
  ASSERT_EQ(area.pages.size(), 16u);
  // Eight lines enter from the left, 8 pixels a frame: x = 8 q + 8 (i - 8).
  EXPECT_EQ(text_test::ColumnProfile(area.pages[0].picture), "#" + text_test::Rep(63, '.'));
  // Two frames later the first line has moved from column 0 to column 16, and two more have
  // entered behind it.
  EXPECT_EQ(text_test::ColumnProfile(area.pages[2].picture), "#.......#.......#" + text_test::Rep(47, '.'));
  KX_DeleteProgram(set);
}

}  // namespace
