// Digital clock blocks with the box font (16 pixels: H 16, C 16, D 8, ":" 4,
// "/" 5, "-" 6, "." 3): the golden block, the segments of the date and time
// tables, the layouts, and virtual-pixel cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "glyph_support.h"

using namespace glyph_test;

namespace {

DigitalClockParams Clock() {
  DigitalClockParams p{};
  p.ShowStrFont_FontSize = 12;
  p.DateFormat = 8;   // no date
  p.TimeFormat = 7;   // no time
  p.WeekFormat = 1;
  p.DateColor = 0x0000FF;
  p.TimeColor = 0x00FF00;
  p.WeekColor = 0xFF0000;
  p.ShowStrFont_FontColor = 0xFFFFFF;
  return p;
}

std::vector<uint8_t> Render(const DigitalClockParams& p, int width = 256, int height = 16, int colorType = 1,
                            bool vp = false, int x = 0) {
  return RenderBox(tivrel::RenderDigitalClockArea, p, x, 0, width, height, colorType, vp);
}

std::vector<Descriptor> SegmentsOf(const std::vector<uint8_t>& b) {
  EXPECT_GE(b.size(), 18u);
  if (b.size() < 18) return {};
  return Descriptors(b, 18, static_cast<size_t>(U16(b, 16)) / 14);
}

// Segment tokens of the tables: kind, descriptor width, room on the line.
struct Token {
  int kind, width, room;
};
const std::map<std::string, Token>& Tokens() {
  static const std::map<std::string, Token> t = {
      {"Y4", {20, 8, 32}}, {"Y2", {19, 8, 16}}, {"M", {10, 8, 16}},  {"Dd", {6, 8, 16}},   {"年", {255, 16, 16}},
      {"月", {255, 16, 16}}, {"日", {255, 16, 16}}, {"/", {255, 5, 5}},   {"-", {255, 6, 6}},   {".", {255, 3, 3}},
      {"H24", {7, 8, 16}}, {"H12", {8, 8, 16}}, {"Mi", {11, 8, 16}}, {"S", {13, 8, 16}},   {"时", {255, 16, 16}},
      {"時", {255, 16, 16}}, {"分", {255, 16, 16}}, {"秒", {255, 16, 16}}, {":", {255, 4, 4}}, {"Ac", {9, 32, 32}},
      {"Ae", {9, 16, 16}}, {"blank", {255, 8, 8}},
  };
  return t;
}

std::vector<std::string> Split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The one line's segments from left to right match the tokens; neighbours
// touch, except the AM/PM segment, which stands one digit cell apart.
void ExpectLine(const std::vector<Descriptor>& segs, const std::string& expected) {
  std::vector<Descriptor> byX = segs;
  std::stable_sort(byX.begin(), byX.end(), [](const Descriptor& a, const Descriptor& b) {
    return int16_t(a.x) < int16_t(b.x);
  });
  const auto tokens = Split(expected);
  ASSERT_EQ(byX.size(), tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = Tokens().at(tokens[i]);
    EXPECT_EQ(byX[i].kind, t.kind) << i;
    EXPECT_EQ(byX[i].width, t.width) << i;
    if (i + 1 < tokens.size()) {
      const int gap = tokens[i] == "Ac" || tokens[i] == "Ae" || tokens[i + 1] == "Ac" || tokens[i + 1] == "Ae" ? 8 : 0;
      EXPECT_EQ(int16_t(byX[i + 1].x), int16_t(byX[i].x) + t.room + gap) << i;
    }
  }
}

// Hours and minutes as "H24 : Mi", eight hours thirty behind, on a 64 x 16
// area at x 3: the digit strip, then the colon's strip.
TEST(DigitalClock, GoldenBlock) {
  DigitalClockParams p = Clock();
  p.TimeFormat = 2;
  p.IsShowHour = p.IsShowMinite = 1;
  p.TimeColor = 0x0000FF;
  p.TimeLagType = 0;
  p.HourNum = 8;
  p.MiniteNum = 30;
  std::vector<uint8_t> expected = {1, 0x0C, 0x01, 0, 0, 5, 3, 0, 0, 0, 66, 0, 15, 0, 0xFE, 0x81, 42, 0};
  // Total 36 wide, centred at (64 - 36) / 2 = 14.
  Append(expected, DescriptorBytes(14, 0, 7, 0, 8, 16, 1));
  Append(expected, DescriptorBytes(30, 0, 255, 192, 4, 16, 1));
  Append(expected, DescriptorBytes(34, 0, 11, 0, 8, 16, 1));
  Append(expected, BoxDigitStrip16());
  Append(expected, std::vector<uint8_t>(16, 0xF0));
  ASSERT_EQ(expected.size(), 268u);
  EXPECT_EQ(Render(p, 64, 16, 1, false, 3), expected);

  // Ahead of the controller's clock, bit 15 stays clear; full colour carries
  // the colour's own bytes.
  p.TimeLagType = 1;
  p.TimeColor = 0x123456;
  const auto full = Render(p, 64, 16, 4, false, 3);
  EXPECT_EQ(U16(full, 14), 0x01FE);
  EXPECT_EQ(std::vector<uint8_t>(full.begin() + 18 + 11, full.begin() + 18 + 14), (std::vector<uint8_t>{0x56, 0x34, 0x12}));
}

TEST(DigitalClock, NothingShownIsOneBlankSegment) {
  const auto b = Render(Clock(), 64, 16, 4);
  std::vector<uint8_t> expected = {1, 40, 0, 0, 0, 5, 0, 0, 0, 0, 63, 0, 15, 0, 0x00, 0x80, 14, 0};
  Append(expected, DescriptorBytes(28, 0, 255, 0, 8, 16, 1, 0, 0));
  Append(expected, std::vector<uint8_t>(8, 0xFF));
  EXPECT_EQ(b, expected);
}

// The date table, every format with every choice of fields, on one line.
TEST(DigitalClock, DateSegmentsFollowTheTable) {
  const char* rows[7][8] = {
      {"Y4 年 M 月 Dd 日", "Y2 年 M 月 Dd 日", "M / Dd / Y4", "Y4 / M / Dd", "Y4 - M - Dd", "Y4 . M . Dd",
       "M . Dd . Y4", "Dd . M . Y4"},
      {"Y4 年 M 月", "Y2 年 M 月", "M / Y4", "Y4 / M", "Y4 - M", "Y4 . M", "M . Y4", "M . Y4"},
      {"Y4 年 Dd 日", "Y2 年 Dd 日", "Dd / Y4", "Y4 / Dd", "Y4 - Dd", "Y4 . Dd", "Dd . Y4", "Dd . Y4"},
      {"M 月 Dd 日", "M 月 Dd 日", "M / Dd", "M / Dd", "M - Dd", "M . Dd", "M . Dd", "Dd . M"},
      {"Y4 年", "Y2 年", "Y4", "Y4", "Y4", "Y4", "Y4", "Y4"},
      {"M 月", "M 月", "M", "M", "M", "M", "M", "M"},
      {"Dd 日", "Dd 日", "Dd", "Dd", "Dd", "Dd", "Dd", "Dd"},
  };
  const bool shown[7][3] = {{1, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int row = 0; row < 7; ++row)
    for (int format = 0; format < 8; ++format) {
      SCOPED_TRACE(testing::Message() << "row " << row << " format " << format);
      DigitalClockParams p = Clock();
      p.DateFormat = format;
      p.IsShowYear = shown[row][0];
      p.IsShowMonth = shown[row][1];
      p.IsShowDay = shown[row][2];
      const auto b = Render(p);
      const auto segs = SegmentsOf(b);
      ExpectLine(segs, rows[row][format]);
      for (const Descriptor& d : segs) {
        EXPECT_EQ(d.colour[0], 1) << "the date colour's code";
        if (d.kind != 255) {
          EXPECT_EQ(d.offset, 0) << "digit fields draw from the digit strip";
        }
      }
      ASSERT_FALSE(segs.empty());
      EXPECT_EQ(segs[0].offset, 0);
    }
  // Any other format shows no date at all.
  DigitalClockParams p = Clock();
  p.IsShowYear = p.IsShowMonth = p.IsShowDay = 1;
  p.DateFormat = 8;
  ExpectLine(SegmentsOf(Render(p)), "blank");
}

// The time table on one line; the AM/PM segment stands after the time
// segments in the block wherever it stands on the line.
TEST(DigitalClock, TimeSegmentsFollowTheTable) {
  const char* rows[8][7] = {
      {"H24 时 Mi 分 S 秒", "H24 時 Mi 分 S 秒", "H24 : Mi : S", "Ac H12 : Mi : S", "Ae H12 : Mi : S",
       "H12 : Mi : S Ac", "H12 : Mi : S Ae"},
      {"H24 时 Mi 分", "H24 時 Mi 分", "H24 : Mi", "Ac H12 : Mi", "Ae H12 : Mi", "H12 : Mi Ac", "H12 : Mi Ae"},
      {"H24 时 S 秒", "H24 時 S 秒", "H24 : S", "Ac H12 : S", "Ae H12 : S", "H12 : S Ac", "H12 : S Ae"},
      {"Mi 分 S 秒", "Mi 分 S 秒", "Mi : S", "Ac Mi : S", "Ae Mi : S", "Mi : S Ac", "Mi : S Ae"},
      {"H24 时", "H24 時", "H24", "Ac H12", "Ae H12", "H12 Ac", "H12 Ae"},
      {"Mi 分", "Mi 分", "Mi", "Ac Mi", "Ae Mi", "Mi Ac", "Mi Ae"},
      {"S 秒", "S 秒", "S", "Ac S", "Ae S", "S Ac", "S Ae"},
      {"blank", "blank", "blank", "Ac", "Ae", "Ac", "Ae"},
  };
  const bool shown[8][3] = {{1, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  for (int row = 0; row < 8; ++row)
    for (int format = 0; format < 7; ++format) {
      SCOPED_TRACE(testing::Message() << "row " << row << " format " << format);
      DigitalClockParams p = Clock();
      p.TimeFormat = format;
      p.IsShowHour = shown[row][0];
      p.IsShowMinite = shown[row][1];
      p.IsShowSecond = shown[row][2];
      const auto segs = SegmentsOf(Render(p));
      ExpectLine(segs, rows[row][format]);
      if (format >= 3) {
        ASSERT_FALSE(segs.empty());
        EXPECT_EQ(segs.back().kind, 9) << "AM/PM is the last segment of the block";
        for (const Descriptor& d : segs) EXPECT_EQ(d.colour[0], 2) << "the time colour's code";
      }
    }
  // Format 7 and above show no time.
  DigitalClockParams p = Clock();
  p.IsShowHour = 1;
  p.TimeFormat = 7;
  ExpectLine(SegmentsOf(Render(p)), "blank");
}

// The block order is date, time, weekday, AM/PM, fixed text; on one line the
// items stand in the order text, date, weekday, AM/PM, time, one digit cell
// apart, centred.
TEST(DigitalClock, OneLineOrderAndStrips) {
  DigitalClockParams p = Clock();
  SetField(p.ShowStr, u"ab");
  p.DateFormat = 4;
  p.IsShowYear = 1;
  p.IsShowWeek = 1;
  p.WeekFormat = 2;  // "Tues." and "Thur." are 8 * 4 + 3 = 35 wide
  p.TimeFormat = 3;
  p.IsShowHour = 1;
  const auto b = Render(p, 200, 20);
  const auto s = SegmentsOf(b);
  ASSERT_EQ(s.size(), 5u);
  const int kinds[5] = {20, 8, 127, 9, 255};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i].kind, kinds[i]) << i;
  // Widths: text 16, Y4 32, weekday 35, Ac 32, hour 16: total 131 + 4 * 8.
  const int x0 = (200 - 163) / 2;
  EXPECT_EQ(s[4].x, x0);
  EXPECT_EQ(s[0].x, x0 + 24);
  EXPECT_EQ(s[2].x, x0 + 64);
  EXPECT_EQ(s[3].x, x0 + 107);
  EXPECT_EQ(s[1].x, x0 + 147);
  for (const Descriptor& d : s) EXPECT_EQ(d.y, 2);
  // Glyph area: the digit strip, the weekday strip (7 cells of 5 x 16 bytes),
  // the AM/PM strip (2 cells of 4 x 16), the text strip (2 x 16).
  EXPECT_EQ(s[2].offset, 192);
  EXPECT_EQ(s[3].offset, 192 + 560);
  EXPECT_EQ(s[4].offset, 192 + 560 + 128);
  EXPECT_EQ(b.size(), 18u + 5 * 14 + 192 + 560 + 128 + 32);
  EXPECT_EQ(s[2].colour[0], 4);
  EXPECT_EQ(s[3].colour[0], 2);
  EXPECT_EQ(s[4].colour[0], 7);
}

TEST(DigitalClock, StackedLines) {
  struct Case {
    int points;  // 12: H 16; 9: H 12
    int tops[3];
  } cases[] = {{12, {0, 16, 32}}, {9, {2, 18, 34}}};
  for (const Case& c : cases) {
    DigitalClockParams p = Clock();
    p.ShowStrFont_FontSize = c.points;
    p.IsMutleLineShow = 1;
    SetField(p.ShowStr, u"ab");
    p.DateFormat = 4;
    p.IsShowYear = 1;
    p.TimeFormat = 2;
    p.IsShowHour = 1;
    const auto s = SegmentsOf(Render(p, 64, 48));
    ASSERT_EQ(s.size(), 3u);
    const int h = c.points == 12 ? 16 : 12, d = h / 2;
    EXPECT_EQ(s[2].y, c.tops[0]) << "fixed text";
    EXPECT_EQ(s[0].y, c.tops[1]) << "date";
    EXPECT_EQ(s[1].y, c.tops[2]) << "time";
    EXPECT_EQ(s[2].x, (64 - 2 * d) / 2);
    EXPECT_EQ(s[0].x, (64 - 4 * d) / 2);
    EXPECT_EQ(s[1].x, (64 - 2 * d) / 2);
  }
}

// AM/PM beside the time line when lines are stacked: before it (formats 3,
// 4) or after it (5, 6), one digit cell apart; centred alone when no field
// of the time is shown.
TEST(DigitalClock, StackedAmPm) {
  struct Case {
    int format, hour;
    int ampmX, timeX;
  } cases[] = {
      {4, 1, 18, 42},   // Ae 16, time "H12 : Mi" 36: x0 = (96 - 8 - 16 - 36) / 2
      {6, 1, 62, 18},
      {3, 1, 10, 50},   // Ac 32
      {4, 0, 40, -1},   // AM/PM alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    DigitalClockParams p = Clock();
    p.IsMutleLineShow = 1;
    p.TimeFormat = c.format;
    p.IsShowHour = p.IsShowMinite = c.hour;
    const auto s = SegmentsOf(Render(p, 96, 16));
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().kind, 9);
    EXPECT_EQ(s.back().x, c.ampmX);
    if (c.timeX >= 0) {
      EXPECT_EQ(s[0].x, c.timeX);
    }
  }
}

TEST(DigitalClock, LineWiderThanTheAreaStartsLeftOfIt) {
  DigitalClockParams p = Clock();
  p.TimeFormat = 2;
  p.IsShowHour = p.IsShowMinite = p.IsShowSecond = 1;
  const auto s = SegmentsOf(Render(p, 16, 16));
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].x, 0xFFEC) << "(16 - 56) / 2 = -20 in 16 bits";
}

// Virtual pixels: metrics and widths in screen pixels (doubled), cells drawn
// at half size, positions rounded down to even.
TEST(DigitalClock, VirtualPixelCells) {
  DigitalClockParams p = Clock();
  p.TimeFormat = 6;
  p.IsShowHour = p.IsShowMinite = 1;
  const auto b = Render(p, 138, 40, 1, true, 2);
  const auto s = SegmentsOf(b);
  ASSERT_EQ(s.size(), 4u);
  // Time 32 + 8 + 32 = 72, Ae 2 * 16 = 32: total 120, x0 = (138 - 120) / 2 = 9.
  const int xs[4] = {8, 40, 48, 96};  // 9, 41, 49, 97 rounded down
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i].x, xs[i]) << i;
    EXPECT_EQ(s[i].y, 4) << "(40 - 32) / 2";
    EXPECT_EQ(s[i].height, 32);
  }
  EXPECT_EQ(s[0].width, 16);
  EXPECT_EQ(s[1].width, 8);
  EXPECT_EQ(s[3].width, 32) << "twice the width of \"AM\"";
  // Digit cells 8 x 16 drawn: 64 bytes each; the colon 4 wide (W8 8) in 32
  // rows of 2 bytes; AM/PM 16 x 16 drawn: 128 bytes a cell.
  EXPECT_EQ(s[1].offset, 12 * 64);
  EXPECT_EQ(s[3].offset, 12 * 64 + 64);
  EXPECT_EQ(b.size(), 18u + 4 * 14 + 768 + 64 + 256);
  const size_t glyphs = 18 + 4 * 14;
  EXPECT_EQ(b[glyphs], 0xAA) << "a red glyph lights the top-left LED of each block";
  EXPECT_EQ(b[glyphs + 2], 0x55) << "and the bottom-right one";
}

}  // namespace
