// Dial clock blocks with the box font: the golden block (hands, face, date
// and weekday below the centre), the face's marks and text, virtual pixels.
#include <gtest/gtest.h>

#include "glyph_support.h"
#include "program_decoder.h"

using namespace glyph_test;

namespace {

ClockAreaParams Dial() {
  ClockAreaParams p{};
  p.ShowStrFont_FontSize = 12;
  p.ShowStrFont_FontColor = 0x0000FF;
  p.ClockType = 2;  // no marks
  p.HourMarkWidth = 6;
  p.MiniteMarkWidth = 2;
  p.HourMarkColor = 0x0000FF;
  p.MiniteMarkColor = 0x0000FF;
  p.HourMarkType = 0;
  p.MiniteMarkType = 0;
  p.DateFont_FontSize = 12;
  p.DateFont_FontColor = 0x0000FF;
  p.WeekFont_FontSize = 9;  // 12 pixels
  p.WeekFont_FontColor = 0xFFFFFF;
  return p;
}

std::vector<uint8_t> Render(const ClockAreaParams& p, int x, int width, int height, int colorType = 1,
                            bool vp = false) {
  return RenderBox(tivrel::RenderAnalogClockArea, p, x, 0, width, height, colorType, vp);
}

// A 96 x 64 dial without marks; the date "Y4 / M / Dd" (74 wide) and the
// weekday set 2 (26 wide, 12 high) stand in the lower half: date y =
// 32 + (32 - 12 - 16 - 4) / 2 = 32, weekday y = 48.
TEST(DialClock, GoldenBlock) {
  ClockAreaParams p = Dial();
  p.TimeLagType = 1;
  p.HourNum = 1;
  p.MiniteNum = 5;
  p.HourPointerColor = 0x00FF00;
  p.MinitePointerColor = 0xFF0000;
  p.SecondPointerColor = 0x0000FF;
  p.HourPointerWidth = 3;
  p.MinutePointerWidth = 2;
  p.SecondPointerWidth = 300;
  p.IsShowDate = 1;
  p.DateFormat = 3;
  p.IsShowWeek = 1;
  p.WeekFormat = 2;
  std::vector<uint8_t> expected = {1,    0xA2, 0x05, 0, 0, 10, 0, 0, 0, 0, 95, 0, 63, 0, 65, 0,
                                   2,    0,    0,    4, 0, 0,  1, 0, 0, 3, 2, 0x2C};
  Append(expected, std::vector<uint8_t>(12 * 64, 0xFF));  // the face: nothing drawn
  Append(expected, {6, 0});
  Append(expected, DescriptorBytes(11, 32, 20, 0, 8, 16, 1));
  Append(expected, DescriptorBytes(43, 32, 255, 192, 5, 16, 1));
  Append(expected, DescriptorBytes(48, 32, 10, 0, 8, 16, 1));
  Append(expected, DescriptorBytes(64, 32, 255, 208, 5, 16, 1));
  Append(expected, DescriptorBytes(69, 32, 6, 0, 8, 16, 1));
  Append(expected, DescriptorBytes(35, 48, 127, 224, 26, 12, 7));
  Append(expected, BoxDigitStrip16());
  Append(expected, std::vector<uint8_t>(32, 0xE0));  // "/" twice, 5 wide
  // "Sun.", "Mon.", "Tues.", "Wed.", "Thur.", "Fri.", "Sat." centred in 26.
  const std::vector<uint8_t> narrow = RepeatedRow(12, {0x07, 0x00, 0x80, 0xFF});
  const std::vector<uint8_t> wide = RepeatedRow(12, {0x00, 0x00, 0x00, 0xFC});
  for (const auto* cell : {&narrow, &narrow, &wide, &narrow, &wide, &narrow, &narrow}) Append(expected, *cell);
  ASSERT_EQ(expected.size(), 1442u);
  EXPECT_EQ(Render(p, 0, 96, 64), expected);
}

TEST(DialClock, DateOrWeekdayAlone) {
  ClockAreaParams p = Dial();
  p.IsShowDate = 1;
  p.DateFormat = 4;
  auto b = Render(p, 0, 96, 64);
  ASSERT_EQ(U16(b, 28 + 768), 5);
  auto s = Descriptors(b, 30 + 768, 5);
  EXPECT_EQ(s[0].y, 32 + (32 - 16 - 4) / 2);
  EXPECT_EQ(s[0].x, (96 - 76) / 2);

  p.IsShowDate = 0;
  p.IsShowWeek = 1;
  p.WeekFormat = 1;  // "Wednesday" 9 * 6 = 54 wide
  b = Render(p, 0, 96, 64);
  ASSERT_EQ(U16(b, 28 + 768), 1);
  s = Descriptors(b, 30 + 768, 1);
  EXPECT_EQ(s[0].x, (96 - 54) / 2);
  EXPECT_EQ(s[0].y, 32 + (32 - 12 - 4) / 2);
  EXPECT_EQ(s[0].offset, 0) << "no digit strip without a date";

  // Neither: the block ends right after the count.
  p.IsShowWeek = 0;
  b = Render(p, 0, 96, 64);
  EXPECT_EQ(b.size(), 30u + 768);
  EXPECT_EQ(U16(b, 28 + 768), 0);
  // A date format outside 0..7 shows no date.
  p.IsShowDate = 1;
  p.DateFormat = 9;
  EXPECT_EQ(Render(p, 0, 96, 64).size(), 30u + 768);
}

sim::Picture Face(const std::vector<uint8_t>& b, int left, int width, int height, int colorType) {
  return sim::DecodePage(b.data() + 28, left, 0, left + width - 1, height - 1, colorType);
}

// Round face, hour marks 6 and minute marks 2: m = 4, radius 28 in 64 x 64.
TEST(DialClock, RoundFaceMarks) {
  ClockAreaParams p = Dial();
  p.ClockType = 0;
  const auto face = Face(Render(p, 0, 64, 64), 0, 64, 64, 1);
  struct Pixel {
    int x, y;
    bool lit;
  } pixels[] = {
      {32, 4, true},  {60, 32, true}, {32, 60, true}, {4, 32, true},   // hour marks at 12, 3, 6, 9
      {32, 32, false}, {0, 0, false}, {63, 63, false},
      {36, 3, true},  {37, 4, true},  {35, 3, false},                  // the minute mark at 12°
  };
  for (const Pixel& px : pixels) EXPECT_EQ(face.lit(px.x, px.y), px.lit) << px.x << "," << px.y;
  // Shape 3 draws nothing.
  p.HourMarkType = p.MiniteMarkType = 3;
  EXPECT_EQ(Face(Render(p, 0, 64, 64), 0, 64, 64, 1).litCount(), 0);
}

TEST(DialClock, SquareFaceMarks) {
  ClockAreaParams p = Dial();
  p.ClockType = 1;
  p.HourMarkType = 1;   // squares of 6
  p.MiniteMarkType = 2; // diamonds of 2
  const auto face = Face(Render(p, 0, 64, 64), 0, 64, 64, 1);
  // Side 64 - 8 = 56, half 28: hour marks at (32, 4), (60, 32), (32, 60), (4, 32).
  for (auto [x, y] : {std::pair{32, 4}, {60, 32}, {32, 60}, {4, 32}}) EXPECT_TRUE(face.lit(x, y));
  // A square mark of 6 covers exactly (29..34, 1..6) at the top.
  EXPECT_TRUE(face.lit(29, 1));
  EXPECT_TRUE(face.lit(34, 6));
  EXPECT_FALSE(face.lit(28, 1));
  EXPECT_FALSE(face.lit(35, 6));
  EXPECT_FALSE(face.lit(32, 32));

  // Marks larger than the face: the side is at least 2, nothing breaks.
  p.HourMarkWidth = 12;
  EXPECT_EQ(Render(p, 0, 10, 10).size(), 30u + 2 * 10);
}

// The fixed text in its colour, centred at a quarter of the height; the
// face keeps the area's absolute byte columns.
TEST(DialClock, FaceTextAndPlanes) {
  ClockAreaParams p = Dial();
  SetField(p.ShowStr, u"AB");
  p.ShowStrFont_FontColor = 0x00FF00;
  const auto b = Render(p, 3, 64, 64, 2);
  EXPECT_EQ(b.size(), 30u + 2 * 9 * 64);
  const auto face = Face(b, 3, 64, 64, 2);
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inText = x >= 24 && x < 40 && y >= 8 && y < 24;
      EXPECT_EQ(face.at(x, y), inText ? 0x00FF00u : 0u) << x << "," << y;
      lit += face.lit(x, y);
    }
  EXPECT_EQ(lit, 16 * 16);
}

TEST(DialClock, HandColoursByColourType) {
  ClockAreaParams p = Dial();
  p.HourPointerColor = 0x00FFFF;
  auto b = Render(p, 0, 16, 16, 2);
  EXPECT_EQ(b[16], 3);
  EXPECT_EQ(b[17], 0);
  EXPECT_EQ(b[18], 0);
  b = Render(p, 0, 16, 16, 4);
  EXPECT_EQ(b[16], 0xFF);
  EXPECT_EQ(b[17], 0xFF);
  EXPECT_EQ(b[18], 0x00);
  EXPECT_EQ(b.size(), 30u + 16 * 16 * 3);
}

// Virtual pixels: the face is drawn at half size into one plane of 2 x 2
// blocks; the lines stand in screen pixels against the whole area.
TEST(DialClock, VirtualPixel) {
  ClockAreaParams p = Dial();
  p.ClockType = 0;
  p.IsShowWeek = 1;
  p.WeekFormat = 1;  // "Wednesday" 2 * 54 = 108 wide, 24 high
  const auto b = Render(p, 0, 128, 128, 1, true);
  const size_t faceBytes = 16 * 128;
  ASSERT_EQ(U16(b, 28 + faceBytes), 1);
  const auto s = Descriptors(b, 30 + faceBytes, 1);
  EXPECT_EQ(s[0].x, 10);                              // (128 - 108) / 2
  EXPECT_EQ(s[0].y, 64 + (64 - 24 - 8) / 2);          // margin 2 * 4
  EXPECT_EQ(s[0].width, 108);
  EXPECT_EQ(s[0].height, 24);
  // The top hour mark of the half-size face (32, 4) lights LEDs around (64, 8).
  const auto face = sim::DecodePage(b.data() + 28, 0, 0, 127, 127, 1);
  EXPECT_TRUE(face.lit(64, 8));
  EXPECT_FALSE(face.lit(64, 64));
}

}  // namespace
