// The digital clock, timer and sensor panes driven as the operator does:
// the clock area grows to its texts (never shrinks) and tells the position
// pane and the preview; every edit lands in the record and marks the screen;
// colours equal to the stored ones mark nothing; indexes from a damaged file
// select nothing.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <variant>

#include "editors/clock_panes.h"
#include "pane_support.h"
#include "support/box_font.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

class ClockPaneTest : public PaneTest {
 protected:
  template <class R>
  R* Add(int kind) {
    tree()->AddArea(kind);
    AreaRecord* a = tree()->selectedNode()->data.area();
    area = a;
    screen->IsModified = 0;
    preview.clear();
    return std::get_if<R>(&a->Payload);
  }
  QWidget* pane(int kind) const { return page->kindPane(kind); }
  AreaRecord* area = nullptr;
};

TEST_F(ClockPaneTest, DigitalClockGrowsToItsTextsAndNeverShrinks) {
  const struct {
    int need, border, x, width;
    int wantLeft, wantRight;
  } cases[] = {
      {60, 0, 480, 32, 452, 512},  // pushed back from the far edge
      {60, 2, 480, 30, 450, 510},  // the border counts, switched on or not
      {520, 2, 0, 30, 2, 522},     // wider than the screen: from the border on
      {20, 0, 100, 40, 100, 140},  // smaller text: unchanged
      {50, 0, 100, 40, 100, 150},  // room enough: grows to the right
  };
  for (const auto& c : cases) {
    auto* clock = Add<DigitalClockRecord>(AREA_TYPE_DIGITAL_CLOCK);
    area->OwnerProgram->BorderWidth = c.border;
    area->AreaRect_Left = c.x;
    area->AreaRect_Right = c.x + c.width;
    area->AreaRect_Top = 0;
    area->AreaRect_Bottom = 32;
    page->areaSetPane()->LoadPane();
    CAreaSetDialog::clockMeasure = [n = c.need](const DigitalClockRecord&) { return QSize(n, 16); };
    In<QCheckBox>(pane(AREA_TYPE_DIGITAL_CLOCK), 1247)->click();  // seconds off
    EXPECT_EQ(clock->IsShowSecond, 0);
    EXPECT_EQ(screen->IsModified, 1);
    EXPECT_EQ(area->AreaRect_Left, c.wantLeft) << c.need;
    EXPECT_EQ(area->AreaRect_Right, c.wantRight) << c.need;
    EXPECT_EQ(area->AreaRect_Bottom - area->AreaRect_Top, 32);
    const bool grew = c.width != c.wantRight - c.wantLeft;
    EXPECT_EQ(preview, grew ? QStringList{"refresh"} : QStringList{});
    // The position pane shows the new rectangle.
    EXPECT_EQ(In<QLineEdit>(page->areaSetPane(), 1140)->text(), QString::number(c.wantLeft));
  }
}

TEST_F(ClockPaneTest, DigitalClockSizeColoursAndStylesFitOnlyWhereTheyShould) {
  auto* clock = Add<DigitalClockRecord>(AREA_TYPE_DIGITAL_CLOCK);
  area->AreaRect_Left = 0;
  area->AreaRect_Right = 80;
  area->AreaRect_Top = 0;
  area->AreaRect_Bottom = 16;
  // The clock measured with fixed-metric glyphs.
  static const test_support::BoxFont box = test_support::BoxFont::Clock();
  CAreaSetDialog::clockMeasure = [](const DigitalClockRecord& r) { return ClockTextSize(r, box); };
  ASSERT_LE(ClockTextSize(*clock, box).width(), 80);
  QWidget* p = pane(AREA_TYPE_DIGITAL_CLOCK);
  auto* size = In<QComboBox>(p, 1253);
  size->setFocus();
  size->lineEdit()->selectAll();
  QTest::keyClicks(size, QStringLiteral("ab"));
  EXPECT_EQ(clock->ShowStrFont_FontSize, 9);  // letters as size
  EXPECT_EQ(area->AreaRect_Right, 80);
  Choose(size, size->findText(QStringLiteral("72")));
  EXPECT_EQ(clock->ShowStrFont_FontSize, 72);
  const QSize need = ClockTextSize(*clock, box);
  const QRect fitted(QPoint(area->AreaRect_Left, area->AreaRect_Top),
                     QPoint(area->AreaRect_Right - 1, area->AreaRect_Bottom - 1));
  EXPECT_EQ(fitted.width(), need.width());  // picked: refit
  EXPECT_EQ(fitted.height(), need.height());
  size->lineEdit()->selectAll();
  QTest::keyClicks(size, QStringLiteral("99"));
  EXPECT_EQ(clock->ShowStrFont_FontSize, 99);
  const QRect typed(QPoint(area->AreaRect_Left, area->AreaRect_Top),
                    QPoint(area->AreaRect_Right - 1, area->AreaRect_Bottom - 1));
  EXPECT_EQ(typed, fitted);  // typed: no refit
  // Italic, underline, sign and offset never refit.
  In<QAbstractButton>(p, 1255)->click();
  In<QAbstractButton>(p, 1256)->click();
  Choose(In<QComboBox>(p, 1052), 1);
  In<QTimeEdit>(p, 1250)->setTime(QTime(2, 30));
  EXPECT_EQ(area->AreaRect_Right - area->AreaRect_Left, need.width());
  EXPECT_EQ(clock->ShowStrFont_FontItalic, 1);
  EXPECT_EQ(clock->ShowStrFont_FontUnderLine, 1);
  EXPECT_EQ(clock->TimeLagType, 1);
  EXPECT_EQ(clock->HourNum, 2);
  EXPECT_EQ(clock->MiniteNum, 30);
  // The same colour again marks nothing; a new one stores and marks.
  screen->IsModified = 0;
  auto* dateColour = In<CColorPicker>(p, 1122);
  dateColour->SetColor(static_cast<ColorRef>(clock->DateColor), false);
  QCoreApplication::processEvents();
  EXPECT_EQ(screen->IsModified, 0);
  dateColour->SetColor(0x00FF00, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(clock->DateColor, 0x00FF00);
  EXPECT_EQ(screen->IsModified, 1);
  // A custom text edit refits, measured on the record as it now stands.
  QStringList measured;
  CAreaSetDialog::clockMeasure = [&measured](const DigitalClockRecord& r) {
    measured << TextOf(r.ShowStr);
    return QSize(1, 1);
  };
  Type(In<QLineEdit>(p, 1251), QStringLiteral("ab"));
  EXPECT_EQ(measured, (QStringList{"a", "ab"}));
}

TEST_F(ClockPaneTest, DigitalClockShowsTheRecordAndDamagedIndexesSelectNothing) {
  auto* clock = Add<DigitalClockRecord>(AREA_TYPE_DIGITAL_CLOCK);
  clock->DateFormat = 42;
  clock->TimeFormat = 6;
  clock->WeekFormat = -3;
  SetText(clock->ShowStr, u"Hello");
  page->kindPane(AREA_TYPE_DIGITAL_CLOCK)->LoadPane();
  QWidget* p = pane(AREA_TYPE_DIGITAL_CLOCK);
  EXPECT_EQ(In<QComboBox>(p, 1241)->currentIndex(), -1);
  EXPECT_EQ(In<QComboBox>(p, 1242)->currentText(), "HH:mm:ss AM");
  EXPECT_EQ(In<QComboBox>(p, 1054)->currentIndex(), -1);
  EXPECT_EQ(In<QLineEdit>(p, 1251)->text(), "Hello");
  EXPECT_EQ(In<QComboBox>(p, 1253)->currentText(), "12");
  EXPECT_EQ(In<QComboBox>(p, 1241)->count(), 9);
  EXPECT_EQ(In<QComboBox>(p, 1242)->count(), 7);
  EXPECT_EQ(In<QComboBox>(p, 1054)->count(), 10);
  EXPECT_EQ(screen->IsModified, 0);
  EXPECT_EQ(clock->DateFormat, 42);  // stored only when the operator picks
  Shot(QStringLiteral("digital_clock"));
}

TEST_F(ClockPaneTest, TimerDateAndTimeAreIndependent) {
  auto* t = Add<TimerAreaParams>(AREA_TYPE_TIME);
  QWidget* p = pane(AREA_TYPE_TIME);
  In<QTimeEdit>(p, 1219)->setTime(QTime(8, 30, 45));
  In<QDateEdit>(p, 1117)->setDate(QDate(2028, 2, 29));
  EXPECT_EQ(std::tuple(t->nHour, t->nMinute, t->nSecond), std::tuple(8, 30, 45));
  EXPECT_EQ(std::tuple(t->nYear, t->nMonth, t->nDay), std::tuple(2028, 2, 29));
  for (int id : {1098, 1100, 1101, 1102}) {
    auto* check = In<QCheckBox>(p, id);
    if (check->isChecked()) check->click();
  }
  EXPECT_EQ(std::tuple(t->IsShowDay, t->IsShowHour, t->IsShowMinute, t->IsShowSecond), std::tuple(0, 0, 0, 0));
  auto* format = In<QComboBox>(p, 1051);
  Choose(format, format->findText(QStringLiteral("xx:xx:xx:xx")));
  EXPECT_EQ(t->ShowType, 4);
  Shot(QStringLiteral("timer"));
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(ClockPaneTest, SensorKindUnitsCorrectionAndThreshold) {
  auto* s = Add<SensorAreaParams>(AREA_TYPE_TEMPERATURE);
  s->TemperatureType = 3;
  page->kindPane(AREA_TYPE_TEMPERATURE)->LoadPane();
  QWidget* p = pane(AREA_TYPE_TEMPERATURE);
  auto* units = In<QComboBox>(p, 1622);
  EXPECT_EQ(units->currentIndex(), 3);
  In<QRadioButton>(p, 1049)->click();
  EXPECT_EQ(s->nType, 1);
  EXPECT_EQ(s->TemperatureType, 0);
  EXPECT_EQ(units->currentText(), "%");
  In<QRadioButton>(p, 1048)->click();
  EXPECT_EQ(s->TemperatureType, 0);
  EXPECT_EQ(units->currentIndex(), 0);
  EXPECT_EQ(units->count(), 4);

  auto* correction = In<QLineEdit>(p, 1082);
  QWidget* correctionArrows = In<QWidget>(p, 1083);
  for (int i = 0; i < 3; ++i) Arrow(correctionArrows, true);
  EXPECT_EQ(correction->text(), "0.3");
  for (int i = 0; i < 3; ++i) Arrow(correctionArrows, false);
  s->AlterValue = 1.0f;
  for (int i = 0; i < 10; ++i) Arrow(correctionArrows, false);
  EXPECT_EQ(correction->text(), "0.0");
  Type(correction, QStringLiteral("-1.25"));
  EXPECT_FLOAT_EQ(s->AlterValue, -1.25f);
  EXPECT_EQ(correction->text(), "-1.25");

  QWidget* thresholdArrows = In<QWidget>(p, 1081);
  s->WarningValue = 30;
  Arrow(thresholdArrows, true);
  EXPECT_EQ(s->WarningValue, 31);
  s->WarningValue = 0;
  Arrow(thresholdArrows, false);
  EXPECT_EQ(s->WarningValue, -1);
  EXPECT_EQ(In<QLineEdit>(p, 1628)->text(), "-1");
  // An emptied threshold: one message, the value stays.
  messages.clear();
  Type(In<QLineEdit>(p, 1628), QString());
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(s->WarningValue, -1);
  // Typed below zero: the sign alone is no missing number.
  messages.clear();
  Type(In<QLineEdit>(p, 1628), QStringLiteral("-12"));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(s->WarningValue, -12);
  EXPECT_EQ(In<QLineEdit>(p, 1628)->text(), "-12");

  s->IsShowStr = 0;
  Type(In<QLineEdit>(p, 1080), QStringLiteral("x"));
  Type(In<QLineEdit>(p, 1080), QString());
  EXPECT_EQ(s->IsShowStr, 1);
  EXPECT_EQ(s->ShowStr[0], u'\0');
}

TEST_F(ClockPaneTest, SensorLoadPutsDamagedKindAndSizeRight) {
  auto* s = Add<SensorAreaParams>(AREA_TYPE_TEMPERATURE);
  s->nType = 7;
  s->ShowFont_FontSize = -4;
  page->kindPane(AREA_TYPE_TEMPERATURE)->LoadPane();
  EXPECT_EQ(s->nType, 0);
  EXPECT_EQ(s->ShowFont_FontSize, 9);
  EXPECT_EQ(screen->IsModified, 0);
  EXPECT_TRUE(In<QRadioButton>(pane(AREA_TYPE_TEMPERATURE), 1048)->isChecked());
  Shot(QStringLiteral("sensor"));
}

TEST_F(ClockPaneTest, DialClockMarkSizesAreStoredDoubled) {
  auto* c = Add<ClockAreaParams>(AREA_TYPE_CLOCK);
  QWidget* p = pane(AREA_TYPE_CLOCK);
  Choose(In<QComboBox>(p, 1051), 8);
  EXPECT_EQ(c->HourMarkWidth, 16);
  for (const auto& [stored, shown] : {std::pair{16, "8"}, {5, "2"}, {-4, "0"}}) {
    c->HourMarkWidth = stored;
    page->kindPane(AREA_TYPE_CLOCK)->LoadPane();
    EXPECT_EQ(In<QComboBox>(p, 1051)->currentText(), shown) << stored;
  }
  auto* hourMarks = In<QComboBox>(p, 1231);
  Choose(hourMarks, 3);
  EXPECT_EQ(c->HourMarkType, 3);
  EXPECT_EQ(In<QComboBox>(p, 1233)->count(), 2);
  c->HourNum = 5;
  c->MiniteNum = 7;
  Choose(In<QComboBox>(p, 1229), 1);
  EXPECT_EQ(c->TimeLagType, 1);
  EXPECT_EQ(std::pair(c->HourNum, c->MiniteNum), std::pair(5, 7));
  // A language change refills the shape lists and keeps the choices.
  static_cast<LangTextsUser*>(page->kindPane(AREA_TYPE_CLOCK))->LoadLangTexts();
  EXPECT_EQ(hourMarks->currentIndex(), 3);
  Shot(QStringLiteral("dial_clock"));
}

}  // namespace
}  // namespace orvane_test
