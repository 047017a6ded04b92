// The preview's clock kinds: the dial clock, the digital clock with its
// formats, Persian dates and size query, and the timer, sensor and dynamic
// pictures, drawn in the box font on a hand-set local time and tick clock.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

#include "Common/clock/clock_layout.h"
#include "Common/draw/raster.h"
#include "model/model_clock.h"
#include "model/text_field.h"
#include "picture_support.h"
#include "render/area_clocks.h"
#include "render/area_pictures.h"
#include "render/clock_image.h"
#include "render/digital_clock_image.h"
#include "render/player_media.h"
#include "render/tick_clock.h"
#include "support/box_font.h"
#include "support/gui_app.h"

namespace orvane_test {
namespace {

using namespace orvane;
using test_support::BoxFont;

// Colours as QImage::pixel() returns them, opaque 0xAARRGGBB, so they can be compared exactly.
// Grey is what the tests fill a picture with beforehand: a pixel still grey was not touched, while
// black is background that an area has painted.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
// The records keep COLORREF values (red in the low byte).
constexpr int kRefRed = 0x0000FF;
constexpr int kRefGreen = 0x00FF00;
// Read as a QRgb this number would be red. A renderer that forgot to swap the bytes would
// therefore show red where a test expects kBlue; green is the same in both orders and would not
// reveal it.
constexpr int kRefBlue = 0xFF0000;

// UTC keeps the arithmetic of the tests plain: addSecs() moves the wall time by exactly that much,
// with no daylight saving jump in between.
QDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Columns of row y in colour.
int CountInRow(const QImage& img, int y, QRgb colour) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour ? 1 : 0;
  return n;
}

// The format follows from the ".png" suffix, and a file of the same name is replaced. A failed
// save fails the test but does not stop it.
void SaveScreenshot(const QImage& img, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/players");
  QDir().mkpath(folder);
  EXPECT_TRUE(img.save(folder + u'/' + name + QStringLiteral(".png")));
}

// Two times are moved independently here. now_ is the local time, which decides what a clock shows
// and whether it has to be drawn again; the tick clock decides whether an area's cycle is over. A
// test that needs both effects has to move both.
class ClocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    // The lambda reads now_ at each call, so assigning now_ in the middle of a test reaches images
    // that were created earlier.
    SetLocalClock([this] { return now_; });
  }
  // The lambda holds a pointer to this fixture, so it has to be taken out before the fixture is
  // destroyed.
  void TearDown() override { SetLocalClock({}); }

  // At 03:00:00 the hour hand points right, and the minute and second hands both point straight
  // up.
  QDateTime now_ = At(2023, 1, 1, 3, 0, 0);
  ManualTickClock ticks_;
  BoxFont font_ = BoxFont::Clock();
};

// ---------------------------------------------------------------------------
// Dial clock

::ClockAreaParams Dial() {
  ::ClockAreaParams p{};
  p.ClockType = 2;  // no marks: only the hands
  // One colour per hand, so that a single pixel tells which hand was drawn there.
  p.HourPointerColor = kRefRed;
  p.MinitePointerColor = kRefGreen;
  p.SecondPointerColor = kRefBlue;
  return p;
}

// The dial is a square with the shorter side of its area, 60 of 100 x 60, so it starts at x = (100
// - 60) / 2 = 20. The pixel positions below are written as 20 plus the position within the dial.
TEST_F(ClocksTest, DialIsCentredAndShowsThreeOClock) {
  const ::ClockAreaParams p = Dial();
  CClockImage dial(font_);
  ASSERT_EQ(dial.Init(100, 60, &p), 1);
  EXPECT_EQ(dial.Side(), 60);
  EXPECT_EQ(dial.Radius(), 22);
  QImage picture = Filled(100, 60, kGrey);
  EXPECT_EQ(dial.Draw(picture), 1);
  // Copied to (20, 0); the rest of the picture stays as it was.
  EXPECT_TRUE(All(picture, QRect(0, 0, 20, 60), kGrey));
  EXPECT_TRUE(All(picture, QRect(80, 0, 20, 60), kGrey));
  // The hour hand's tip at 3 o'clock, 4 x 22 / 7 from the centre (30, 30),
  // a side point at 2 o'clock; the second hand's tip at 12 o'clock,
  // 7 x 22 / 8 above it, the second hand on top of the others.
  EXPECT_EQ(picture.pixel(20 + 42, 30), kRed);
  EXPECT_EQ(picture.pixel(20 + 32, 28), kRed);
  // 4 x 22 / 7 is 12, so the hour hand ends at x 42 of the dial; two columns further the
  // background must show.
  EXPECT_EQ(picture.pixel(20 + 44, 30), kBlack);
  EXPECT_EQ(picture.pixel(20 + 30, 10), kBlue);
  EXPECT_EQ(picture.pixel(20 + 30, 9), kBlack);
  // The minute hand points to 12 as well at this time, so this pixel would not be blue if the
  // second hand were drawn first.
  EXPECT_EQ(picture.pixel(20 + 30, 20), kBlue);
  SaveScreenshot(picture, QStringLiteral("dial_box_030000"));
}

// Draw() answers two separate questions: the picture depends on the second shown by now_, the
// return value on the ticks since TimeBase. It is 1 while the cycle runs and 0 once it is over.
TEST_F(ClocksTest, DialRedrawsOnlyWhenTheSecondChangesAndEndsItsCycle) {
  const ::ClockAreaParams p = Dial();
  CClockImage dial(font_);
  dial.Init(60, 60, &p);
  QImage picture = Filled(60, 60, kGrey);
  dial.Draw(picture);
  // This copy shares its pixel memory with the dial's own image. Painting into that image again
  // would make it detach to new memory, because a second owner exists, and so the addresses
  // compared below reveal a redraw even if it produced equal pixels.
  const QImage first = dial.Dial();
  now_ = now_.addMSecs(500);
  // Exactly 1000 ticks after the start the cycle still runs; the single tick added further down
  // ends it.
  ticks_.Advance(1000);
  EXPECT_EQ(dial.Draw(picture), 1);
  EXPECT_EQ(dial.Dial().constBits(), first.constBits());  // only copied
  now_ = now_.addSecs(15);
  ticks_.Advance(1);
  // The last call of a cycle still draws: it returns 0, yet the hand has moved to its new place.
  // The pixel checked is x = 30 + 19 - 1 = 48, just inside the tip.
  EXPECT_EQ(dial.Draw(picture), 0);
  // 03:00:15: the second hand at 3 o'clock.
  EXPECT_EQ(picture.pixel(30 + 7 * 22 / 8 - 1, 30), kBlue);
  // Setting the base to the present tick begins a new cycle without another Init().
  dial.TimeBase = GetTickCount();
  EXPECT_EQ(dial.Draw(picture), 1);
}

// Lag type 1 adds the hours and type 0 takes them away: from 03:00 two hours lead to 05:00 or to
// 01:00.
TEST_F(ClocksTest, DialTimeLagMovesTheHourHand) {
  struct Case {
    int lagType, hours;
    QPoint hourTip;                // 4 x 22 / 7 from (30, 30)
  } cases[] = {{1, 2, {36, 40}},   // 05:00: 150 degrees
               {0, 2, {36, 19}}};  // 01:00: 30 degrees
  for (const Case& c : cases) {
    ::ClockAreaParams p = Dial();
    // The other two hands share a colour that the check does not look for, so green can only come
    // from the hour hand.
    p.SecondPointerColor = kRefRed;
    p.MinitePointerColor = kRefRed;
    p.HourPointerColor = kRefGreen;
    p.TimeLagType = c.lagType;
    p.HourNum = c.hours;
    CClockImage dial(font_);
    dial.Init(60, 60, &p);
    QImage picture = Filled(60, 60, kGrey);
    dial.Draw(picture);
    EXPECT_EQ(picture.pixel(c.hourTip), kGreen) << c.lagType;
  }
}

// ---------------------------------------------------------------------------
// Digital clock

DigitalClockRecord Digital() {
  // All the show flags start at zero, so a test gets only the fields it switches on.
  DigitalClockRecord r{};
  SetText(r.ShowStrFont_FontName, u"Box");
  r.ShowStrFont_FontSize = 12;
  r.DateColor = kRefRed;
  r.WeekColor = kRefGreen;
  r.TimeColor = kRefBlue;
  r.ShowStrFont_FontColor = 0xFFFFFF;
  return r;
}

struct Lines {
  QString date, week, time;
};

// Formats without drawing, which is why a size of 0 x 0 will do. Each call uses a new image, so
// its texts start empty and no earlier second can keep FormatLines() from working.
Lines Format(const DigitalClockRecord& r, const common::GlyphEngine& engine) {
  CDigitalClockImage image(engine);
  image.Init(0, 0, &r);
  image.FormatLines();
  return {image.DateText(), image.WeekText(), image.TimeText()};
}

// The lag is 8 h 30 min. Ahead of 20:00 it gives 28:30, that is 04:30 on the next day; behind
// 03:00 it gives 18:30 on the day before, which here also changes month and year. Date and weekday
// must follow the shifted time, not now_.
TEST_F(ClocksTest, TimeLagCarriesDateAndWeekdayAcrossMidnight) {
  struct Case {
    QDateTime now;
    int lagType;
    const char16_t *date, *week, *time;
  } cases[] = {
      {At(2023, 1, 1, 20, 0, 0), 1, u"2023-01-02", u"Monday", u"04:30:00"},
      {At(2023, 1, 1, 3, 0, 0), 0, u"2022-12-31", u"Saturday", u"18:30:00"},
      {At(2023, 1, 1, 3, 0, 0), 2, u"2022-12-31", u"Saturday", u"18:30:00"},  // any other type: behind
  };
  for (const Case& c : cases) {
    now_ = c.now;
    DigitalClockRecord r = Digital();
    r.TimeLagType = c.lagType;
    r.HourNum = 8;
    r.MiniteNum = 30;
    r.DateFormat = 4;
    r.IsShowYear = r.IsShowMonth = r.IsShowDay = 1;
    r.IsShowWeek = 1;
    r.WeekFormat = 1;
    r.TimeFormat = 2;
    r.IsShowHour = r.IsShowMinite = r.IsShowSecond = 1;
    const Lines l = Format(r, font_);
    EXPECT_EQ(l.date, QString::fromUtf16(c.date));
    EXPECT_EQ(l.week, QString::fromUtf16(c.week));
    EXPECT_EQ(l.time, QString::fromUtf16(c.time));
  }
}

// Noon is 12 PM and half past midnight 12:30 AM. Formats 3 and 4 put the marker first, 5 and 6
// last. The marker comes from the hour even when the hour is hidden, and stays when no field is
// shown at all, whereas format 2 then gives an empty text.
TEST_F(ClocksTest, TimeFormatsCarryTheirMarkers) {
  struct Case {
    QDateTime now;
    int format;
    bool hour, minute, second;
    const char16_t* text;
  } cases[] = {
      {At(2023, 5, 6, 12, 0, 0), 3, true, true, true, u"下午 12:00:00"},
      {At(2023, 5, 6, 12, 0, 0), 4, true, true, true, u"PM 12:00:00"},
      {At(2023, 5, 6, 0, 30, 0), 3, true, true, true, u"上午 12:30:00"},
      {At(2023, 5, 6, 0, 30, 0), 4, true, true, true, u"AM 12:30:00"},
      {At(2023, 5, 6, 0, 30, 0), 5, true, true, false, u"12:30 上午"},
      {At(2023, 5, 6, 13, 0, 7), 6, false, false, true, u"07 PM"},
      {At(2023, 5, 6, 13, 0, 7), 3, false, false, false, u"下午"},
      {At(2023, 5, 6, 9, 5, 7), 0, true, true, true, u"09时05分07秒"},
      {At(2023, 5, 6, 9, 5, 7), 1, true, false, true, u"09時07秒"},
      {At(2023, 5, 6, 21, 5, 7), 2, true, true, false, u"21:05"},
      {At(2023, 5, 6, 21, 5, 7), 2, false, false, false, u""},
  };
  for (const Case& c : cases) {
    now_ = c.now;
    DigitalClockRecord r = Digital();
    r.TimeFormat = c.format;
    r.IsShowHour = c.hour;
    r.IsShowMinite = c.minute;
    r.IsShowSecond = c.second;
    EXPECT_EQ(Format(r, font_).time, QString::fromUtf16(c.text)) << c.format;
  }
}

// Separators stand only between fields that are shown, so format 2 without its month reads
// "04/2023". Format 1 shortens the year to two digits. Format 8 converts to the Persian calendar
// before it picks fields: March alone gives "12", not "03".
TEST_F(ClocksTest, DateFormatsJoinTheFieldsShown) {
  now_ = At(2023, 3, 4, 10, 0, 0);
  struct Case {
    int format;
    bool year, month, day;
    const char16_t* text;
  } cases[] = {
      {0, true, true, true, u"2023年03月04日"}, {1, true, false, false, u"23年"},
      {2, true, true, true, u"03/04/2023"},     {2, true, false, true, u"04/2023"},
      {5, true, true, false, u"2023.03"},       {6, true, true, true, u"03.04.2023"},
      {7, false, true, true, u"04.03"},         {8, true, true, true, u"1401/12/13"},
      {8, false, true, false, u"12"},           {3, false, false, false, u""},
  };
  for (const Case& c : cases) {
    DigitalClockRecord r = Digital();
    r.DateFormat = c.format;
    r.IsShowYear = c.year;
    r.IsShowMonth = c.month;
    r.IsShowDay = c.day;
    EXPECT_EQ(Format(r, font_).date, QString::fromUtf16(c.text)) << c.format;
  }
}

// 9, 7 and 10 are the first values past the date, time and weekday formats. The flags are set so
// that the texts would not be empty with a valid format; the emptiness then comes from the format
// alone.
TEST_F(ClocksTest, FormatsOutsideTheirRangeLeaveTheTextsAsTheyWere) {
  DigitalClockRecord r = Digital();
  r.DateFormat = 9;
  r.TimeFormat = 7;
  r.IsShowWeek = 1;
  r.WeekFormat = 10;
  r.IsShowYear = r.IsShowHour = 1;
  const Lines l = Format(r, font_);
  EXPECT_TRUE(l.date.isEmpty() && l.week.isEmpty() && l.time.isEmpty());
}

TEST_F(ClocksTest, WeekdaysAreTheControllersNames) {
  // 1 January 2023 is a Sunday. The Persian set begins with Friday.
  struct Case {
    QDateTime now;
    int format;
    const char16_t* name;
  } cases[] = {{At(2023, 1, 1, 9, 0, 0), 0, u"星期日"},
               {At(2023, 1, 2, 9, 0, 0), 0, u"星期一"},
               {At(2023, 1, 4, 9, 0, 0), 2, u"Wed."},
               {At(2023, 1, 1, 9, 0, 0), 7, common::WeekdayCellName(7, 0)},
               {At(2023, 1, 7, 9, 0, 0), 9, u"Sabtu"}};
  for (const Case& c : cases) {
    now_ = c.now;
    DigitalClockRecord r = Digital();
    r.IsShowWeek = 1;
    r.WeekFormat = c.format;
    EXPECT_EQ(Format(r, font_).week, QString::fromUtf16(c.name)) << c.format;
  }
  // The width takes no date. now_ still stands on a Saturday from the last case, yet format 1
  // gives the 9 cells of 8 that "Wednesday" needs, and a format out of range gives 0.
  const common::GlyphDc dc{font_, common::AreaFont(QStringLiteral("Box"), 12, 0, 0, 0, 1)};
  EXPECT_EQ(MeasureWeekdayWidth(0, dc), 48);  // "星期日"
  EXPECT_EQ(MeasureWeekdayWidth(1, dc), 72);  // "Wednesday"
  EXPECT_EQ(MeasureWeekdayWidth(10, dc), 0);
}

// The cases sit where the calendars are easy to get wrong: the new year falls on 21 March in 2023
// but on 20 March in 2024, a leap year; 1401 ends with day 29; and the first six months have 31
// days each, so month 7 begins 186 days after 21 March, on 23 September.
TEST_F(ClocksTest, PersianDates) {
  struct Case {
    int y, m, d;
    PersianDate p;
  } cases[] = {{2023, 1, 1, {1401, 10, 11}},  {2023, 2, 19, {1401, 11, 30}}, {2023, 2, 20, {1401, 12, 1}},
               {2023, 3, 21, {1402, 1, 1}},   {2024, 3, 20, {1403, 1, 1}},   {2023, 12, 31, {1402, 10, 10}},
               {2023, 3, 20, {1401, 12, 29}}, {2023, 9, 23, {1402, 7, 1}}};
  for (const Case& c : cases) {
    const PersianDate p = ToPersianDate(c.y, c.m, c.d);
    // Joined into one string, a mismatch shows the whole date in the failure message.
    EXPECT_EQ(QString("%1/%2/%3").arg(p.Year).arg(p.Month).arg(p.Day),
              QString("%1/%2/%3").arg(c.p.Year).arg(c.p.Month).arg(c.p.Day))
        << c.y << "-" << c.m << "-" << c.d;
  }
  // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is.
  EXPECT_TRUE(IsLeapYear(2000) && IsLeapYear(2024) && !IsLeapYear(1900) && !IsLeapYear(2023));
}

// FormatLines() returns 1 when it made new texts and 0 when the second is still the one it last
// formatted. 999 ms later it is the same second; one more millisecond starts the next.
TEST_F(ClocksTest, FormatLinesOncePerShownSecond) {
  DigitalClockRecord r = Digital();
  r.TimeFormat = 2;
  r.IsShowSecond = 1;
  CDigitalClockImage image(font_);
  image.Init(0, 0, &r);
  EXPECT_EQ(image.FormatLines(), 1);
  now_ = now_.addMSecs(999);
  EXPECT_EQ(image.FormatLines(), 0);
  now_ = now_.addMSecs(1);
  EXPECT_EQ(image.FormatLines(), 1);
  EXPECT_EQ(image.TimeText(), QStringLiteral("01"));
}

// The size is an estimate, not the width drawn: each character of date and time counts a full cell
// of 8, though a "1" or a blank is drawn only 4 wide. On one line the widths add up and the height
// is 16 even with nothing to show; with several lines the widest text counts, and each text adds
// 16 to the height.
TEST_F(ClocksTest, CalcSizeEstimatesFromCells) {
  struct Case {
    bool multiLine, date, week, time;
    const char16_t* custom;
    QSize size;
  } cases[] = {
      {false, false, false, false, u"", {0, 16}},
      {true, false, false, false, u"", {0, 0}},
      // "2023-01-01" 10 cells of 8; a digit cell; "Wednesday" 72; a digit
      // cell; "03:00:00" 8 cells.
      {false, true, true, true, u"", {80 + 8 + 72 + 8 + 64, 16}},
      {true, true, true, true, u"", {80, 48}},
      // The custom text is not measured.
      {false, false, false, true, u"时间", {64, 16}},
      {true, false, false, true, u"时间钟表时间钟表", {64, 16}},
  };
  for (const Case& c : cases) {
    DigitalClockRecord r = Digital();
    r.IsMutleLineShow = c.multiLine;
    r.DateFormat = 4;
    r.IsShowYear = r.IsShowMonth = r.IsShowDay = c.date;
    r.IsShowWeek = c.week;
    r.WeekFormat = 1;
    r.TimeFormat = 2;
    r.IsShowHour = r.IsShowMinite = r.IsShowSecond = c.time;
    SetText(r.ShowStr, QStringView(c.custom));
    EXPECT_EQ(CalcDigitalClockSize(r, font_), c.size) << c.multiLine << c.date << c.week << c.time;
  }
}

// The whole area is painted, background included, and the blank that separates two texts belongs
// to the later one: it is part of " 09", not of "01".
TEST_F(ClocksTest, DigitalClockDrawsOneLineCentred) {
  now_ = At(2023, 1, 1, 9, 0, 0);
  DigitalClockRecord r = Digital();
  r.DateFormat = 3;
  r.IsShowDay = 1;  // "01"
  r.TimeFormat = 2;
  r.IsShowHour = 1;  // " 09"
  CDigitalClockImage image(font_);
  image.Init(60, 20, &r);
  QImage picture = Filled(60, 20, kGrey);
  EXPECT_EQ(image.Draw(picture), 1);
  // "01" is 8 + 4 wide, " 09" 4 + 16: total 32, from x (60 - 32) / 2 = 14,
  // y (20 - 16) / 2 = 2.
  EXPECT_TRUE(All(picture, QRect(0, 0, 14, 20), kBlack));
  EXPECT_EQ(picture.pixel(14, 2), kRed);
  // The last pixel of the date: 14 + 12 - 1 = 25 across and 2 + 16 - 1 = 17 down.
  EXPECT_EQ(picture.pixel(25, 17), kRed);
  EXPECT_EQ(picture.pixel(26, 10), kBlack);  // the blank before the time
  EXPECT_EQ(picture.pixel(30, 2), kBlue);
  EXPECT_EQ(picture.pixel(45, 17), kBlue);
  EXPECT_TRUE(All(picture, QRect(46, 0, 14, 20), kBlack));
  // Within the same second nothing is drawn.
  picture.fill(kGrey);
  // The image does not notice that the picture was overwritten, so a caller has to keep the same
  // picture from one call to the next.
  image.Draw(picture);
  EXPECT_TRUE(All(picture, picture.rect(), kGrey));
}

// Each text is centred by its own width: "01" is 12 wide and starts at (40 - 12) / 2 = 14, the 16
// wide custom text at 12. The spare height is split into a gap above and one below each of the
// three texts, hence the division by 6.
TEST_F(ClocksTest, DigitalClockDrawsOneTextPerLine) {
  now_ = At(2023, 1, 1, 9, 0, 0);
  DigitalClockRecord r = Digital();
  r.IsMutleLineShow = 1;
  r.DateFormat = 3;
  r.IsShowDay = 1;  // "01"
  r.TimeFormat = 2;
  r.IsShowHour = 1;  // "09"
  SetText(r.ShowStr, u"时");
  CDigitalClockImage image(font_);
  image.Init(40, 60, &r);
  QImage picture = Filled(40, 60, kGrey);
  image.Draw(picture);
  // used 16 + 2 x 16 = 48, gap (60 - 48) / 6 = 2: the custom text at y 2,
  // the date at 3 x 2 + 16 = 22, the time at 22 + 16 + 4 = 42.
  EXPECT_EQ(picture.pixel(12, 2), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(12, 1), kBlack);
  EXPECT_EQ(picture.pixel(14, 22), kRed);
  EXPECT_EQ(picture.pixel(14, 21), kBlack);
  EXPECT_EQ(picture.pixel(14, 42), kBlue);
  // The last row of the time, 42 + 16 - 1.
  EXPECT_EQ(picture.pixel(14, 57), kBlue);
}

// ---------------------------------------------------------------------------
// Timer

::TimerAreaParams Timer(int showType, bool day, bool hour, bool minute, bool second, const QDateTime& target) {
  ::TimerAreaParams p{};
  // The target is stored field by field down to whole seconds; milliseconds of the argument are
  // lost.
  p.ShowType = showType;
  p.nYear = target.date().year();
  p.nMonth = target.date().month();
  p.nDay = target.date().day();
  p.nHour = target.time().hour();
  p.nMinute = target.time().minute();
  p.nSecond = target.time().second();
  p.IsShowDay = day;
  p.IsShowHour = hour;
  p.IsShowMinute = minute;
  p.IsShowSecond = second;
  SetText(p.ShowStrFont_FontName, u"Box");
  p.ShowStrFont_FontSize = 12;
  p.TimeStrColor = kRefRed;
  p.ShowStrFont_FontColor = kRefGreen;
  return p;
}

// The counter shows the distance to the target without a sign, so a target 4 s in the past reads
// like one 4 s ahead. A hidden unit is carried into the next smaller one shown: without days, 1
// day 2 h becomes 26 hours, and without minutes, 3 min 4 s becomes 184 seconds.
TEST_F(ClocksTest, TimerCountsToAndFromItsTarget) {
  const QDateTime now = At(2023, 6, 1, 12, 0, 0);
  // 1 day, 2 h, 3 min and 4 s, together 93784 s, so that each unit has a different number and a
  // swap would show.
  const QDateTime ahead = now.addSecs(((24 + 2) * 60 + 3) * 60 + 4);
  struct Case {
    int showType;
    bool day, hour, minute, second;
    QDateTime now, target;
    const char16_t* text;
  } cases[] = {
      {0, true, true, true, true, now, ahead, u"1天02时03分04秒"},
      {0, true, true, true, true, now, now.addSecs(-4), u"0天00时00分04秒"},
      {4, true, true, true, false, now, ahead.addSecs(-4), u"1:02:03"},
      {4, true, true, true, true, now, ahead, u"1:02:03:04"},
      {0, false, true, false, true, now, ahead, u"26时184秒"},
      {2, false, false, false, true, now, ahead, u"93784Sec"},
      {3, true, false, true, false, now, ahead, u"1d123m"},
      {5, true, true, true, true, now, ahead, u"1020304"},
      {1, true, true, true, true, now, ahead, u"1天02時03分04秒"},
      {0, false, false, false, false, now, ahead, u""},
      // Rounded to the second, half a second away from zero.
      {3, false, false, false, true, At(2023, 6, 1, 12, 0, 0, 500), At(2023, 6, 1, 12, 0, 4), u"04s"},
      {3, false, false, false, true, At(2023, 6, 1, 12, 0, 3, 500), At(2023, 6, 1, 12, 0, 0), u"04s"},
      {3, false, false, false, true, At(2023, 6, 1, 12, 0, 3, 499), At(2023, 6, 1, 12, 0, 0), u"03s"},
  };
  for (const Case& c : cases) {
    const ::TimerAreaParams p = Timer(c.showType, c.day, c.hour, c.minute, c.second, c.target);
    EXPECT_EQ(TimerCounterText(p, c.now), QString::fromUtf16(c.text)) << c.showType;
  }
}

// An impossible date or hour, and a year far too small or too large, give an empty counter rather
// than a wrong one. The custom text is drawn all the same.
TEST_F(ClocksTest, TimerWithATargetThatIsNoDateDrawsOnlyTheCustomText) {
  struct Case {
    int year, month, day, hour;
  } cases[] = {{2023, 13, 1, 0}, {2023, 2, 30, 0}, {2023, 0, 0, 0},
               {2023, 6, 1, 25}, {99, 6, 1, 0},    {2000000000, 6, 1, 0}};
  for (const Case& c : cases) {
    ::TimerAreaParams p = Timer(0, true, true, true, true, now_);
    p.nYear = c.year;
    p.nMonth = c.month;
    p.nDay = c.day;
    p.nHour = c.hour;
    SetText(p.ShowStr, u"AB");
    EXPECT_TRUE(TimerCounterText(p, now_).isEmpty());
    TimerAreaState state{80, 20, 0, &p, -1, GetTickCount()};
    QImage picture = Filled(80, 20, kGrey);
    DrawTimerArea(picture, state, font_);
    // "AB" is 16 x 16 and is centred in the height of 20, so it covers (0, 2) to (15, 17);
    // everything to its right must be background.
    EXPECT_EQ(picture.pixel(0, 2), kGreen);
    EXPECT_EQ(picture.pixel(15, 17), kGreen);
    EXPECT_TRUE(All(picture, QRect(16, 0, 64, 20), kBlack)) << c.month << " " << c.day;
  }
}

TEST_F(ClocksTest, TimerDrawsOncePerSecondAndPlacesItsTexts) {
  ::TimerAreaParams p = Timer(3, false, false, false, true, now_.addSecs(5));  // "05s"
  SetText(p.ShowStr, u"AB");
  // The state points to p, so the change to two lines further down takes effect at the next draw
  // without a new state.
  TimerAreaState state{80, 40, 0, &p, -1, GetTickCount()};
  QImage picture = Filled(80, 40, kGrey);
  EXPECT_EQ(DrawTimerArea(picture, state, font_), 1);
  // One line: the custom text at (0, 12), the counter right after it.
  EXPECT_EQ(picture.pixel(0, 12), kGreen);
  EXPECT_EQ(picture.pixel(16, 12), kRed);
  EXPECT_EQ(picture.pixel(16, 11), kBlack);
  // Same second: nothing drawn, and the cycle does not end.
  picture.fill(kGrey);
  // More than the cycle's time has passed, but its end is only reported together with a newly
  // drawn second. That is why the next step moves now_ and then gets 0.
  ticks_.Advance(1001);
  EXPECT_EQ(DrawTimerArea(picture, state, font_), 1);
  EXPECT_TRUE(All(picture, picture.rect(), kGrey));
  now_ = now_.addSecs(1);
  EXPECT_EQ(DrawTimerArea(picture, state, font_), 0);
  // Two lines: the custom text at (40 - 32) / 4 = 2, the counter at
  // 16 + 3 x 2 = 22.
  p.IsMutleLineShow = 1;
  // Without a new second the changed layout would not be drawn.
  now_ = now_.addSecs(1);
  DrawTimerArea(picture, state, font_);
  EXPECT_EQ(picture.pixel(0, 2), kGreen);
  EXPECT_EQ(picture.pixel(0, 22), kRed);
  EXPECT_EQ(picture.pixel(0, 21), kBlack);
}

// ---------------------------------------------------------------------------
// Sensor

TEST_F(ClocksTest, SensorSampleReadings) {
  struct Case {
    int type, unitChoice, precision;
    const char16_t *value, *unit;
  } cases[] = {
      {0, 0, 0, u"25", u"℃"},   {0, 1, 1, u"77.0", u"℉"},  {0, 2, 0, u"25", u""},   {0, 3, 1, u"77.0", u""},
      {1, 0, 1, u"88.0", u"%"}, {1, 1, 0, u"88", u""},     {2, 0, 0, u"88", u"dB"}, {2, 1, 0, u"88", u"分贝"},
      {2, 2, 0, u"88", u""},    {5, 1, 0, u"88", u"分贝"},
  };
  for (const Case& c : cases) {
    ::SensorAreaParams p{};
    p.nType = c.type;
    // Despite its name this field picks the unit for the other sensor types too.
    p.TemperatureType = c.unitChoice;
    p.PrecisionLevel = c.precision;
    const SensorReading r = SensorSample(p);
    EXPECT_EQ(r.value, QString::fromUtf16(c.value)) << c.type << c.unitChoice;
    EXPECT_EQ(r.unit, QString::fromUtf16(c.unit)) << c.type << c.unitChoice;
  }
}

TEST_F(ClocksTest, SensorShowsItsCustomTextOnlyWhenAskedTo) {
  ::SensorAreaParams p{};
  p.nType = 2;
  p.TemperatureType = 0;  // "88" "dB"
  SetText(p.ShowFont_FontName, u"Box");
  p.ShowFont_FontSize = 12;
  p.ShowFont_FontColor = kRefRed;
  p.UnitColor = kRefGreen;
  p.ShowStrColor = kRefBlue;
  SetText(p.ShowStr, u"N");
  struct Case {
    int show;
    int valueX;  // after "N " (8 + 4) or at 0
  } cases[] = {{0, 0}, {1, 12}};
  for (const Case& c : cases) {
    p.IsShowStr = c.show;
    SensorAreaState state{80, 20, &p, GetTickCount()};
    QImage picture = Filled(80, 20, kGrey);
    EXPECT_EQ(DrawSensorArea(state, picture, font_), 1);
    EXPECT_EQ(picture.pixel(0, 2), c.show ? kBlue : kRed);
    EXPECT_EQ(picture.pixel(c.valueX, 2), kRed);
    // "88" takes 16 pixels and the unit follows at once, itself 16 wide; without the custom text
    // everything moves left by 12.
    EXPECT_EQ(picture.pixel(c.valueX + 16, 2), kGreen);
    EXPECT_EQ(picture.pixel(c.valueX + 31, 2), kGreen);
    EXPECT_EQ(picture.pixel(c.valueX + 32, 2), kBlack);
  }
  // A new state, because the cycle is counted from the tick stored in it; 1001 ticks later it is
  // over.
  SensorAreaState state{80, 20, &p, GetTickCount()};
  ticks_.Advance(1001);
  QImage picture = Filled(80, 20, kGrey);
  EXPECT_EQ(DrawSensorArea(state, picture, font_), 0);
}

// ---------------------------------------------------------------------------
// Dynamic area

TEST_F(ClocksTest, DynamicAreaShowsTheDigitsThatFit) {
  const BoxFont nine(-1, {{u'9', u'9', 13}});  // "9" 13 pixels wide
  ::DynamicAreaParams p{};
  SetText(p.FontProp_FontName, u"Box");
  p.FontProp_FontSize = 12;
  p.FontProp_FontColor = kRefRed;
  struct Case {
    int width, align, digits, firstX;
  } cases[] = {{100, 0, 7, 0}, {5, 0, 1, 0}, {500, 0, 8, 0}, {100, 1, 7, 4}, {100, 2, 7, 9}, {100, 7, 7, 0}};
  // As many digits are drawn as fit, at least one and at most eight: 100 / 13 gives 7, width 5
  // shows one digit cut off at the edge, and 500 stays at 8. The 100 - 7 x 13 = 9 spare columns
  // place the text at 0, at 9 / 2 = 4 or at 9; an alignment of 7 counts as left.
  for (const Case& c : cases) {
    p.nAlign = c.align;
    DynamicAreaState state{&p, c.width, 20, GetTickCount()};
    QImage picture = Filled(c.width, 20, kGrey);
    EXPECT_EQ(DrawDynamicArea(state, picture, nine), 1);
    EXPECT_EQ(CountInRow(picture, 2, kRed), std::min(c.width, c.digits * 13)) << c.width << " " << c.align;
    EXPECT_EQ(picture.pixel(c.firstX, 2), kRed);
    if (c.firstX > 0) {
      EXPECT_EQ(picture.pixel(c.firstX - 1, 2), kBlack);
    }
    if (c.align == 2) {
      EXPECT_EQ(picture.pixel(c.width - 1, 17), kRed);
    }
  }
}

// ---------------------------------------------------------------------------
// The area player's clock kinds

TEST_F(ClocksTest, InstalledMakersServeEveryClockKind) {
  InstallAreaClocks(font_);
  struct Case {
    int type;
    AreaPayload payload;
  } cases[] = {{AREA_TYPE_DIGITAL_CLOCK, Digital()},
               {AREA_TYPE_CLOCK, Dial()},
               {AREA_TYPE_TIME, Timer(0, true, true, true, true, now_)},
               {AREA_TYPE_TEMPERATURE, ::SensorAreaParams{}},
               {AREA_TYPE_DYNAMIC, ::DynamicAreaParams{}}};
  for (const Case& c : cases) {
    AreaRecord area;
    area.AreaType = c.type;
    area.Payload = c.payload;
    std::unique_ptr<AreaClock> clock = MakeAreaClock(area, 40, 20);
    ASSERT_TRUE(clock) << c.type;
    QImage picture = Filled(40, 20, kGrey);
    EXPECT_TRUE(clock->Draw(picture)) << c.type;
    EXPECT_NE(picture, Filled(40, 20, kGrey)) << c.type;  // drawn
    // Both times have to move: the timer reports the end of its cycle only when it draws a new
    // second.
    now_ = now_.addSecs(1);
    ticks_.Advance(1001);
    EXPECT_FALSE(clock->Draw(picture)) << c.type;
    // Restart() begins a new cycle at the present tick, so Draw() returns true again although the
    // tick clock was not turned back.
    clock->Restart();
    now_ = now_.addSecs(1);
    EXPECT_TRUE(clock->Draw(picture)) << c.type;
    // A record of another kind makes nothing.
    area.Payload = std::monostate{};
    // The area type still names a clock here; the payload has to match it as well, or the result
    // is null.
    EXPECT_FALSE(MakeAreaClock(area, 40, 20)) << c.type;
  }
  // The makers were installed with this fixture's font, so they are removed before the test ends.
  RemoveAreaClocks();
}

// ---------------------------------------------------------------------------
// Pictures in the real fonts, to be looked at

TEST_F(ClocksTest, ScreenshotsOfTheDialAndTheFormats) {
  common::InstallFontSubstitutions();
  const common::GlyphEngine& engine = common::QtGlyphEngine();
  ::ClockAreaParams p{};
  SetText(p.ShowStr, u"Orvane");
  SetText(p.ShowStrFont_FontName, u"Arial");
  p.ShowStrFont_FontSize = 9;
  p.ShowStrFont_FontColor = 0x00FFFF;
  p.ClockType = 0;
  p.HourMarkColor = 0x0000FF;
  p.HourMarkType = 0;
  p.HourMarkWidth = 6;
  p.MiniteMarkColor = 0x00FF00;
  p.MiniteMarkType = 0;
  p.MiniteMarkWidth = 2;
  p.HourPointerColor = 0x0000FF;
  p.MinitePointerColor = 0x00FF00;
  // In COLORREF order this is cyan, and the text colour 0x00FFFF above is yellow.
  p.SecondPointerColor = 0xFFFF00;
  // Two dials of 128 with a gap of 8 between them, so the second starts at x = 136.
  QImage sheet = Filled(2 * 128 + 8, 128, kBlack);
  for (int type = 0; type <= 1; ++type) {
    p.ClockType = type;
    p.HourMarkType = type;
    CClockImage dial(engine);
    dial.Init(128, 128, &p);
    QImage picture = Filled(128, 128, kBlack);
    dial.Draw(picture);
    common::raster::Copy(sheet, QPoint(type * 136, 0), picture, picture.rect());
  }
  SaveScreenshot(sheet, QStringLiteral("dial_030000"));

  // Every date format, every time format and every weekday language, one
  // line each, at 12:34:56 on 21 March 2023 (a Tuesday, 1402/01/01).
  now_ = At(2023, 3, 21, 12, 34, 56);
  // The sheet is 600 x 200: a column each for dates, times and weekdays, and the row number is the
  // format.
  const int rowH = 20, w = 200;
  QImage formats = Filled(3 * w, 10 * rowH, kBlack);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 10; ++row) {
      DigitalClockRecord r = Digital();
      SetText(r.ShowStrFont_FontName, u"宋体");
      r.ShowStrFont_FontSize = 10;
      if (column == 0 && row <= 8) {
        r.DateFormat = row;
        r.IsShowYear = r.IsShowMonth = r.IsShowDay = 1;
      } else if (column == 1 && row <= 6) {
        r.TimeFormat = row;
        r.IsShowHour = r.IsShowMinite = r.IsShowSecond = 1;
      } else if (column == 2) {
        r.IsShowWeek = 1;
        r.WeekFormat = row;
      } else {
        // There are only 9 date and 7 time formats, so the cells left over in the first two
        // columns stay black.
        continue;
      }
      // now_ stands still through the whole loop. An image used again would take the second as
      // already drawn and leave its cell unpainted, so each cell gets its own.
      CDigitalClockImage image(engine);
      image.Init(w, rowH, &r);
      // The pixels of a new QImage are undefined; Draw() fills the whole area, so none of them
      // reach the sheet.
      QImage picture(w, rowH, QImage::Format_RGB32);
      image.Draw(picture);
      common::raster::Copy(formats, QPoint(column * w, row * rowH), picture, picture.rect());
    }
  }
  SaveScreenshot(formats, QStringLiteral("digital_clock_formats"));
}

}  // namespace
}  // namespace orvane_test
