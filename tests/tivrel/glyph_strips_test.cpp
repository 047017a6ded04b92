// Glyph strips: cell sizes, glyph placement in the cells, the weekday-name
// sets and the weekday each strip cell stands for.
#include <gtest/gtest.h>

#include <chrono>

#include "generator/glyph_strips.h"
#include "glyph_support.h"

using namespace glyph_test;
using tivrel::GlyphDc;

namespace {

class GlyphStripTest : public ::testing::Test {
 protected:
  void SetUp() override { ReadyGui(); }
  // The box font at 16 pixels (12 points).
  const GlyphDc dc{Box(), common::GlyphFont{QString(), 1, -16}};
};

TEST_F(GlyphStripTest, CellSizes) {
  struct Case {
    int w, h;
    bool vp;
    size_t bytes;
  } cases[] = {
      {8, 16, false, 16},   // a multiple of 8 stays
      {9, 16, false, 32},   // 9 pixels take a 2-byte row
      {0, 16, false, 0},    // an empty text
      {24, 16, true, 64},   // drawn 12 x 8, W8 16: the one-bit size of 32 x 16
      {16, 32, true, 64},   // 8 x 16 drawn, rows of 2 bytes over 32 screen rows
      {1, 16, true, 0},     // nothing left after halving
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tivrel::GlyphCellBytes(c.w, c.h, c.vp), c.bytes) << c.w << "x" << c.h;
    EXPECT_EQ(tivrel::RenderTextStrip(c.h, dc, QStringLiteral("x"), c.w, c.vp).size(), c.bytes);
  }
  EXPECT_EQ(tivrel::RenderTextStrip(16, dc, QString(), 0, false).size(), 0u);
}

TEST_F(GlyphStripTest, DigitStripsPlaceTheirSigns) {
  EXPECT_EQ(tivrel::RenderDigitStrip(16, dc, 8, false), BoxDigitStrip16());
  // "-" (6 wide) centred, "." (3 wide) right-aligned like the digits.
  EXPECT_EQ(tivrel::RenderSensorDigitStrip(16, dc, 8, false),
            UniformCells(16, {0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x1F}));
}

TEST_F(GlyphStripTest, GlyphTableIsRightAlignedAndCutOnTheLeft) {
  const auto table = tivrel::RenderGlyphTable(16, dc, 8, false);
  ASSERT_EQ(table.size(), 128u * 16);
  auto cell = [&](int code) { return std::vector<uint8_t>(table.begin() + code * 16, table.begin() + code * 16 + 16); };
  EXPECT_EQ(cell('A'), std::vector<uint8_t>(16, 0x00));
  EXPECT_EQ(cell('1'), std::vector<uint8_t>(16, 0x0F));
  EXPECT_EQ(cell(' '), std::vector<uint8_t>(16, 0xFF));
  EXPECT_EQ(cell('.'), std::vector<uint8_t>(16, 0x1F));
  // A glyph wider than its cell loses its left part and keeps its right edge
  // against the cell's right edge.
  const auto narrow = tivrel::RenderGlyphTable(16, dc, 4, false);
  ASSERT_EQ(narrow.size(), 128u * 16);
  EXPECT_EQ(narrow[65 * 16], 0xF0);
  EXPECT_EQ(narrow['1' * 16], 0xF0);
}

TEST_F(GlyphStripTest, TextAndAmPmStripsStartAtTheLeftEdge) {
  // 9 wide: "a b" (20 pixels, "b" at 12) is cut at the right edge of the
  // 16-pixel picture.
  EXPECT_EQ(tivrel::RenderTextStrip(16, dc, QStringLiteral("a b"), 9, false), RepeatedRow(16, {0x00, 0x0F}));
  // "AM" and "PM" are 16 wide in a 24-wide cell.
  EXPECT_EQ(tivrel::RenderAmPmGlyphs(dc, true, 24, 16, false), RepeatedRow(32, {0x00, 0x00, 0xFF}));
  EXPECT_EQ(tivrel::MeasureAmPmWidth(dc, false), 16);
  EXPECT_EQ(tivrel::MeasureAmPmWidth(dc, true), 32);
  // "上午" is 32 wide.
  EXPECT_EQ(tivrel::RenderAmPmGlyphs(dc, false, 32, 16, false), RepeatedRow(32, {0x00, 0x00, 0x00, 0x00}));
}

TEST_F(GlyphStripTest, VirtualPixelCellsAreDrawnAtHalfSize) {
  // A 16 x 32 screen cell is drawn 8 x 16; the red glyph lights the top-left
  // and bottom-right LED of every 2 x 2 block.
  const auto strip = tivrel::RenderDigitStrip(32, dc, 16, true);
  ASSERT_EQ(strip.size(), 12u * 64);
  for (int row = 0; row < 32; ++row) {
    EXPECT_EQ(strip[row * 2], row % 2 ? 0x55 : 0xAA) << row;
    EXPECT_EQ(strip[row * 2 + 1], row % 2 ? 0x55 : 0xAA) << row;
  }
  // "1" is 4 wide at half size, against the right edge: LEDs 8 to 15.
  EXPECT_EQ(strip[64 + 0], 0xFF);
  EXPECT_EQ(strip[64 + 1], 0xAA);
}

TEST_F(GlyphStripTest, WeekdayStripsAndWidths) {
  // Set 2 in the 12-pixel box font: "Tues." and "Thur." are the widest (26).
  const GlyphDc small{Box(), common::GlyphFont{QString(), 1, -12}};
  EXPECT_EQ(tivrel::MeasureWeekdayWidth(2, small, false), 26);
  EXPECT_EQ(tivrel::MeasureWeekdayWidth(2, small, true), 52);
  const auto strip = tivrel::RenderWeekdayStrip(12, small, 2, 26, false);
  ASSERT_EQ(strip.size(), 7u * 48);
  // "Sun." (20 wide) centred: pixels 3 to 22; "Tues." fills 0 to 25.
  EXPECT_EQ(std::vector<uint8_t>(strip.begin(), strip.begin() + 4), (std::vector<uint8_t>{0x07, 0x00, 0x80, 0xFF}));
  EXPECT_EQ(std::vector<uint8_t>(strip.begin() + 2 * 48, strip.begin() + 2 * 48 + 4),
            (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xFC}));
  // The Chinese set is measured by its first name; sets past 9 are empty.
  EXPECT_EQ(tivrel::MeasureWeekdayWidth(0, dc, false), 48);
  EXPECT_EQ(tivrel::MeasureWeekdayWidth(10, dc, false), 0);
  EXPECT_EQ(tivrel::MeasureWeekdayWidth(-1, dc, false), 0);
  const auto none = tivrel::RenderWeekdayStrip(16, dc, 10, 16, false);
  EXPECT_EQ(none, std::vector<uint8_t>(7 * 32, 0xFF));
}

TEST(WeekdayNames, SetsAreKeptAsTheyStand) {
  struct Case {
    int set, index;
    const char16_t* name;
  } cases[] = {
      {0, 0, u"星期日"},  {1, 3, u"Wednesday"}, {2, 4, u"Thur."},         {3, 0, u"Chủ nhật"},
      {4, 0, u"воскрсенье"}, {5, 3, u"Çar,samba"}, {6, 5, u"Paraskebi'"}, {7, 0, u"جمعه"},
      {8, 6, u"يوم السبت"}, {9, 0, u"minggu"},    {10, 0, u""},           {9, 7, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(tivrel::WeekdayListName(c.set, c.index)), c.name) << c.set << "/" << c.index;
}

// The controller shows cell n on the weekday n (0 Sunday); on real dates
// every set's cell names that day, the Persian set included although it is
// kept beginning with Friday.
TEST(WeekdayNames, CellsNameTheDayOfRealDates) {
  using namespace std::chrono;
  const char16_t* const persian[7] = {u"یکشنبه", u"دوشنبه", u"سه شنبه", u"چهارشنبه", u"پنجشنبه", u"جمعه", u"شنبه"};
  const char16_t* const english[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                      u"Thursday", u"Friday", u"Saturday"};
  const char16_t* const turkish[7] = {u"Pazar", u"Pazartesi", u"Sali", u"Çar,samba", u"Per,sembe", u"Cuma", u"Cumartesi"};
  const year_month_day first{year{2024}, March, day{15}};  // a Friday
  for (int i = 0; i < 7; ++i) {
    const sys_days date = sys_days{first} + days{i};
    const unsigned cell = weekday{date}.c_encoding();
    const year_month_day ymd{date};
    SCOPED_TRACE(testing::Message() << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day()));
    EXPECT_EQ(std::u16string(tivrel::WeekdayCellName(7, int(cell))), persian[cell]);
    EXPECT_EQ(std::u16string(tivrel::WeekdayCellName(1, int(cell))), english[cell]);
    EXPECT_EQ(std::u16string(tivrel::WeekdayCellName(5, int(cell))), turkish[cell]);
  }
  EXPECT_EQ(weekday{sys_days{first}}.c_encoding(), 5u);
  EXPECT_EQ(std::u16string(tivrel::WeekdayCellName(7, 5)), u"جمعه");
}

TEST_F(GlyphStripTest, PersianStripCellsFollowTheWeek) {
  // Sunday's "یکشنبه" (6 letters, 48 pixels) in cell 0, Friday's "جمعه"
  // (32 pixels) in cell 5, each centred in a 64-pixel cell.
  const auto strip = tivrel::RenderWeekdayStrip(16, dc, 7, 64, false);
  ASSERT_EQ(strip.size(), 7u * 128);
  EXPECT_EQ(std::vector<uint8_t>(strip.begin(), strip.begin() + 8),
            (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}));
  EXPECT_EQ(std::vector<uint8_t>(strip.begin() + 5 * 128, strip.begin() + 5 * 128 + 8),
            (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}));
}

}  // namespace
