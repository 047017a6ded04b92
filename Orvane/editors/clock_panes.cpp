/*
 * Builds four property panes for an area: digital clock, timer, sensor and dial clock. Each
 * constructor makes the controls and gives them small callbacks that look up the selected record
 * again and write one part of it; LoadPane carries values the other way, from record to controls.
 * The member loading_ is set during LoadPane so that handlers which check it drop the changes it
 * causes. List positions, radio indexes and array orders are the link between controls and stored
 * numbers, so they must agree across the constructor, LoadLangTexts and LoadPane. The digital
 * clock also resizes its area when a change alters the room it needs.
 */
#include "editors/clock_panes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>

#include "core/lang.h"
#include "editors/area_position_pane.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "widgets/color_picker.h"
#include "widgets/control_texts.h"
#include "widgets/pair_rows.h"
#include "widgets/skin_kits.h"

namespace orvane {

namespace {

// Gives the i-th control the text of the i-th key. Both arrays share N, so a list of keys with one
// too many or too few does not compile; a wrong order does, and would put words on the wrong
// controls.
template <class W, size_t N>
void SetKeys(W* const (&controls)[N], const char16_t* const (&keys)[N], QStringView section) {
  for (size_t i = 0; i < N; ++i) SetDlgItemLangText(controls[i], section, keys[i]);
}

// Shows a stored time without emitting timeChanged, so that showing it is not taken for an edit.
// Numbers that make no valid time, such as hour 24, appear as 00:00; the record itself is left as
// it was.
void ShowTime(QTimeEdit* edit, int h, int m, int s = 0) {
  const QSignalBlocker block(edit);
  edit->setTime(QTime(h, m, s).isValid() ? QTime(h, m, s) : QTime(0, 0));
}

// Height of one row in the panes placed by hand. Row n starts at y = 4 + n * 28, so row 3 is at
// 88, and controls 24 high leave a gap of 4 between rows.
constexpr int kRowH = 28;

}  // namespace

// ---- digital clock ----

CDigitalClockDialog::CDigitalClockDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::DigitalClockDialog, "CDigitalClockDialog") {
  static const int labelIds[8] = {1485, 1486, 1487, 1488, 1489, 1490, 1491, 1492};
  static const QRect labelPlaces[8] = {{8, 4, 78, 24},          {8, 4 + kRowH, 78, 24}, {8, 4 + 2 * kRowH, 78, 24},
                                       {268, 4, 42, 24},        {8, 4 + 3 * kRowH, 78, 24},
                                       {272, 4 + 3 * kRowH, 80, 24}, {8, 4 + 4 * kRowH, 78, 24},
                                       {8, 4 + 5 * kRowH, 78, 24}};
  for (int i = 0; i < 8; ++i) labels_[i] = Label(labelIds[i], labelPlaces[i]);
  // Passed to the controls whose value changes the size of the drawn clock: formats, the show
  // flags, the line choice, the text and the font row. Colours and the time offset go without it.
  auto fit = [this] { FitAreaToClock(); };
  // Makes a list whose chosen index is stored as it is in one field of the record. The field is a
  // pointer to member, so one lambda serves the three lists.
  auto intList = [this, fit](int id, int row, int32_t DigitalClockParams::*field) {
    return PickList(id, QRect(88, 4 + row * kRowH, 140, 24), [this, field](int i) {
      // The comma operator stores the index and then returns true; false reports that there was no
      // clock to write to.
      if (DigitalClockRecord* c = clock()) return (c->*field) = i, true;
      return false;
    }, fit);
  };
  dates_ = intList(1241, 0, &DigitalClockParams::DateFormat);
  times_ = intList(1242, 1, &DigitalClockParams::TimeFormat);
  weeks_ = intList(1054, 2, &DigitalClockParams::WeekFormat);
  // The index of an item is the stored value: choosing YYYY/MM/DD stores 3. Reordering or
  // inserting items would change the meaning of records already saved, so a new format belongs at
  // the end. The same holds for the two lists below.
  dates_->addItems({QStringLiteral("YYYY年MM月DD日"), QStringLiteral("YY年MM月DD日"), QStringLiteral("MM/DD/YYYY"), QStringLiteral("YYYY/MM/DD"), QStringLiteral("YYYY-MM-DD"),
                    QStringLiteral("YYYY.MM.DD"), QStringLiteral("MM.DD.YYYY"), QStringLiteral("DD.MM.YYYY"), QStringLiteral("YYYY/MM/DD(Persia)")});
  times_->addItems({QStringLiteral("HH时mm分ss秒"), QStringLiteral("HH時mm分ss秒"), QStringLiteral("HH:mm:ss"), QStringLiteral("上午 HH:mm:ss"), QStringLiteral("AM HH:mm:ss"),
                    QStringLiteral("HH:mm:ss 上午"), QStringLiteral("HH:mm:ss AM")});
  weeks_->addItems({QStringLiteral("星期X"), QStringLiteral("Monday"), QStringLiteral("Mon."), QStringLiteral("Thứ Hai"), QStringLiteral("Понедельник"), QStringLiteral("Pazartesi"),
                    QStringLiteral("Defte'ra"), QStringLiteral("شنبه"), QStringLiteral("يوم الإثنين"), QStringLiteral("Senin")});
  // The callback hands out the address of the colour field, or null without a clock. It calls
  // clock() each time instead of keeping a pointer, so the button does not hold on to a record
  // that is no longer the selected one.
  auto colour = [this](int id, QRect r, int32_t DigitalClockParams::*field, std::function<void()> then = {}) {
    return ColourButton(id, r, [this, field]() -> int32_t* {
      DigitalClockRecord* c = clock();
      return c ? &(c->*field) : nullptr;
    }, then);
  };
  colours_[0] = colour(1122, QRect(232, 4, 32, 24), &DigitalClockParams::DateColor);
  colours_[1] = colour(1123, QRect(232, 4 + kRowH, 32, 24), &DigitalClockParams::TimeColor);
  colours_[2] = colour(1124, QRect(232, 4 + 2 * kRowH, 32, 24), &DigitalClockParams::WeekColor);
  colours_[3] = colour(1118, QRect(380, 4 + 4 * kRowH, 40, 24), &DigitalClockParams::ShowStrFont_FontColor);
  // Year, month, day beside the date; hour, minute, second beside the time;
  // the weekday beside its list.
  static const int checkIds[7] = {1243, 1097, 1244, 1099, 1245, 1246, 1247};
  static const QRect checkPlaces[7] = {{310, 4, 66, 24},          {378, 4, 66, 24},          {446, 4, 66, 24},
                                       {310, 4 + 2 * kRowH, 100, 24}, {310, 4 + kRowH, 66, 24}, {378, 4 + kRowH, 66, 24},
                                       {446, 4 + kRowH, 66, 24}};
  // The order here is year, month, day, weekday, hour, minute, second. The identifiers, places,
  // text keys and the flags in LoadPane follow the same order. The array is static because the
  // callbacks below read it long after the constructor has returned.
  static int32_t DigitalClockParams::*const checkFields[7] = {
      &DigitalClockParams::IsShowYear, &DigitalClockParams::IsShowMonth,  &DigitalClockParams::IsShowDay,
      &DigitalClockParams::IsShowWeek, &DigitalClockParams::IsShowHour,   &DigitalClockParams::IsShowMinite,
      &DigitalClockParams::IsShowSecond};
  for (int i = 0; i < 7; ++i)
    checks_[i] = FlagCheck(checkIds[i], checkPlaces[i], [this, i]() -> int32_t* {
      DigitalClockRecord* c = clock();
      return c ? &(c->*checkFields[i]) : nullptr;
    }, fit);
  for (int i = 0; i < 2; ++i) {
    lines_[i] = MakeControl<QRadioButton>(this, 1248 + i, QRect(88 + 92 * i, 4 + 3 * kRowH, 90, 24));
    // The signal clicked comes from the user and not from setChecked, so showing a record does not
    // get here. The button's index, 0 or 1, is the stored value.
    connect(lines_[i], &QRadioButton::clicked, this, [this, i, fit] {
      DigitalClockRecord* c = loading_ ? nullptr : clock();
      if (!c) return;
      c->IsMutleLineShow = i;
      // The number of lines changes the width and height needed, so the area is fitted as part of
      // the edit.
      Edited(fit);
    });
  }
  // The offset is stored as a sign and a positive time: index 0 is minus and 1 is plus. An offset
  // of -05:30 is TimeLagType 0, HourNum 5 and MiniteNum 30.
  sign_ = PickList(1052, QRect(354, 4 + 3 * kRowH, 40, 24), [this](int i) {
    if (DigitalClockRecord* c = clock()) return c->TimeLagType = i, true;
    return false;
  });
  sign_->addItems({QStringLiteral("-"), QStringLiteral("+")});
  offset_ = MakeControl<QTimeEdit>(this, 1250, QRect(398, 4 + 3 * kRowH, 80, 24));
  offset_->setDisplayFormat(QStringLiteral("HH:mm"));
  // Unlike clicked, timeChanged also follows a change made by code. Changes that come while the
  // pane is loading or hidden are therefore not written to the record.
  connect(offset_, &QTimeEdit::timeChanged, this, [this](QTime t) {
    DigitalClockRecord* c = loading_ || !isVisible() ? nullptr : clock();
    if (!c) return;
    c->HourNum = t.hour();
    c->MiniteNum = t.minute();
    Edited();
  });
  text_ = TextEdit(1251, QRect(88, 4 + 4 * kRowH, 288, 24), 127, [this](const QString& t) {
    DigitalClockRecord* c = clock();
    if (!c) return false;
    SetText(c->ShowStr, t);
    return true;
  }, fit);
  // The font row asks for the fields through this callback whenever it needs them; an empty
  // optional means that no clock is selected.
  font_ = FontRow({1252, 1253, 1254, 1255, 1256}, QPoint(88, 4 + 5 * kRowH), [this]() -> std::optional<FontFields> {
    DigitalClockRecord* c = clock();
    if (!c) return std::nullopt;
    return FontFieldsOf(c->ShowStrFont_FontName, c->ShowStrFont_FontSize, c->ShowStrFont_FontBold,
                        c->ShowStrFont_FontItalic, c->ShowStrFont_FontUnderLine);
  }, {fit, {}, {}});
  // Comes last because it writes to the labels, checks and radio buttons made above. Called from a
  // constructor, it runs this class's own version.
  LoadLangTexts();
}

// The keys are listed in the order of the control arrays, not by number: the label keys jump from
// 1003 to 1011 because most of the numbers between them belong to the checks.
void CDigitalClockDialog::LoadLangTexts() {
  static const char16_t* const labelKeys[8] = {u"1000", u"1001", u"1002", u"1003", u"1011", u"1014", u"1015", u"1016"};
  static const char16_t* const checkKeys[7] = {u"1004", u"1005", u"1006", u"1007", u"1008", u"1009", u"1010"};
  static const char16_t* const lineKeys[2] = {u"1012", u"1013"};
  SetKeys(labels_, labelKeys, u"IDD_DIGITALCLOCK_DIALOG");
  SetKeys(checks_, checkKeys, u"IDD_DIGITALCLOCK_DIALOG");
  SetKeys(lines_, lineKeys, u"IDD_DIGITALCLOCK_DIALOG");
}

// Copies the record into the controls. Without a clock it returns before touching anything, so the
// controls keep what they last showed.
void CDigitalClockDialog::LoadPane() {
  DigitalClockRecord* c = clock();
  if (!c) return;
  loading_ = true;
  SelectListIndex(dates_, c->DateFormat);
  SelectListIndex(times_, c->TimeFormat);
  SelectListIndex(weeks_, c->WeekFormat);
  // Same order as colours_ in the constructor: date, time, weekday, custom text.
  const int32_t colours[4] = {c->DateColor, c->TimeColor, c->WeekColor, c->ShowStrFont_FontColor};
  for (int i = 0; i < 4; ++i) ShowColour(colours_[i], colours[i]);
  const int32_t flags[7] = {c->IsShowYear, c->IsShowMonth,  c->IsShowDay,   c->IsShowWeek,
                            c->IsShowHour, c->IsShowMinite, c->IsShowSecond};
  for (int i = 0; i < 7; ++i) ShowCheck(checks_[i], flags[i]);
  ShowRadios(lines_, 2, c->IsMutleLineShow);
  SelectListIndex(sign_, c->TimeLagType);
  ShowTime(offset_, c->HourNum, c->MiniteNum);
  ShowText(text_, TextOf(c->ShowStr));
  ShowFont(font_, FontFieldsOf(c->ShowStrFont_FontName, c->ShowStrFont_FontSize, c->ShowStrFont_FontBold,
                               c->ShowStrFont_FontItalic, c->ShowStrFont_FontUnderLine));
  loading_ = false;
}

// Measures the clock as now set up and fits the area's rectangle to it, one axis at a time. It
// runs after an edit has been stored, since it reads the format, flags, text and font from the
// record and not from the controls.
void CDigitalClockDialog::FitAreaToClock() {
  AreaRecord* a = area();
  const DigitalClockRecord* c = clock();
  // The screen gives the limits for both axes, so an area without one cannot be fitted. A missing
  // program is allowed and counts as a border of 0.
  if (!a || !c || !a->OwnerScreen) return;
  const QSize need = CAreaSetDialog::clockMeasure(*c);
  // The program's border width counts whether its border is on or not.
  const int border = a->OwnerProgram ? a->OwnerProgram->BorderWidth : 0;
  // The two edges are passed to be adjusted in place; the result tells whether this axis was
  // changed.
  bool grew = FitClockSpan(a->AreaRect_Left, a->AreaRect_Right, need.width(), a->OwnerScreen->LedWidth, border);
  // With |= the call is made whatever the width gave. Written with || it would be skipped once the
  // width had grown, and the height would stay too small.
  grew |= FitClockSpan(a->AreaRect_Top, a->AreaRect_Bottom, need.height(), a->OwnerScreen->LedHeight, border);
  if (!grew) return;
  // The position pane is a sibling of this one, so it is looked for among the direct children of
  // the common parent. It shows the same rectangle and must be loaded again, or it would go on
  // showing the old numbers.
  if (QWidget* host = parentWidget())
    if (auto* position = host->findChild<CAreaSetDialog*>(QString(), Qt::FindDirectChildrenOnly)) position->LoadPane();
  emit previewRefresh();
}

AreaPane* MakeDigitalClockPane(QWidget* parent, Project& project) { return new CDigitalClockDialog(parent, project); }

// ---- timer ----

CTimeDialog::CTimeDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::TimeDialog, "CTimeDialog") {
  static const int labelIds[6] = {1533, 1534, 1535, 1536, 1537, 1538};
  static const QRect labelPlaces[6] = {{8, 4, 78, 24},           {8, 4 + kRowH, 78, 24},     {8, 4 + 2 * kRowH, 78, 24},
                                       {8, 4 + 3 * kRowH, 78, 24}, {8, 4 + 4 * kRowH, 78, 24}, {8, 4 + 5 * kRowH, 78, 24}};
  for (int i = 0; i < 6; ++i) labels_[i] = Label(labelIds[i], labelPlaces[i]);
  // Stores the index of the format. As with the clock's lists, the order of the items below is
  // part of the saved data: xx:xx:xx:xx is 4.
  format_ = PickList(1051, QRect(88, 4, 190, 24), [this](int i) {
    if (TimerAreaParams* t = timer()) return t->ShowType = i, true;
    return false;
  });
  format_->addItems({QStringLiteral("xx天xx时xx分xx秒"), QStringLiteral("xx天xx時xx分xx秒"),
                     QStringLiteral("xxDayxxHourxxMinxxSec"), QStringLiteral("XXdXXhXXmXXs"),
                     QStringLiteral("xx:xx:xx:xx")});
  // Like the digital clock's colour helper: it gives the address of a field in the current timer,
  // or null when there is none.
  auto colour = [this](int id, QRect r, int32_t TimerAreaParams::*field) {
    return ColourButton(id, r, [this, field]() -> int32_t* {
      TimerAreaParams* t = timer();
      return t ? &(t->*field) : nullptr;
    });
  };
  countColour_ = colour(1221, QRect(284, 4, 40, 24), &TimerAreaParams::TimeStrColor);
  textColour_ = colour(1220, QRect(380, 4 + 4 * kRowH, 40, 24), &TimerAreaParams::ShowStrFont_FontColor);
  // The date and the time of day are two pickers: each keeps the other's part.
  date_ = MakeControl<QDateEdit>(this, 1117, QRect(88, 4 + kRowH, 120, 24));
  date_->setCalendarPopup(true);
  // Also the date LoadPane shows when the stored one is not valid.
  date_->setMinimumDate(QDate(1900, 1, 1));
  // Writes only the three date fields, and only for a change made while the pane is visible and
  // not loading. The handler of time_ does the same for hour, minute and second.
  connect(date_, &QDateEdit::dateChanged, this, [this](QDate d) {
    TimerAreaParams* t = loading_ || !isVisible() ? nullptr : timer();
    if (!t) return;
    t->nYear = d.year();
    t->nMonth = d.month();
    t->nDay = d.day();
    Edited();
  });
  time_ = MakeControl<QTimeEdit>(this, 1219, QRect(214, 4 + kRowH, 100, 24));
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  connect(time_, &QTimeEdit::timeChanged, this, [this](QTime clock) {
    TimerAreaParams* t = loading_ || !isVisible() ? nullptr : timer();
    if (!t) return;
    t->nHour = clock.hour();
    t->nMinute = clock.minute();
    t->nSecond = clock.second();
    Edited();
  });
  // Day, hour, minute, second: the order of partIds, of the text keys and of the values in
  // LoadPane. Static for the callbacks below, which capture just the pane and the index.
  static int32_t TimerAreaParams::*const partFields[4] = {&TimerAreaParams::IsShowDay, &TimerAreaParams::IsShowHour,
                                                          &TimerAreaParams::IsShowMinute, &TimerAreaParams::IsShowSecond};
  static const int partIds[4] = {1098, 1100, 1101, 1102};
  for (int i = 0; i < 4; ++i)
    parts_[i] = FlagCheck(partIds[i], QRect(88 + 84 * i, 4 + 2 * kRowH, 82, 24), [this, i]() -> int32_t* {
      TimerAreaParams* t = timer();
      return t ? &(t->*partFields[i]) : nullptr;
    });
  for (int i = 0; i < 2; ++i) {
    lines_[i] = MakeControl<QRadioButton>(this, 1055 + i, QRect(88 + 92 * i, 4 + 3 * kRowH, 90, 24));
    connect(lines_[i], &QRadioButton::clicked, this, [this, i] {
      TimerAreaParams* t = loading_ ? nullptr : timer();
      if (!t) return;
      t->IsMutleLineShow = i;
      Edited();
    });
  }
  // Timer edits pass no fitting callback, so unlike the digital clock a longer text leaves the
  // area's rectangle alone.
  text_ = TextEdit(1257, QRect(88, 4 + 4 * kRowH, 288, 24), 127, [this](const QString& text) {
    TimerAreaParams* t = timer();
    if (!t) return false;
    SetText(t->ShowStr, text);
    return true;
  });
  font_ = FontRow({1258, 1259, 1119, 1120, 1121}, QPoint(88, 4 + 5 * kRowH), [this]() -> std::optional<FontFields> {
    TimerAreaParams* t = timer();
    if (!t) return std::nullopt;
    return FontFieldsOf(t->ShowStrFont_FontName, t->ShowStrFont_FontSize, t->ShowStrFont_FontBold,
                        t->ShowStrFont_FontItalic, t->ShowStrFont_FontUnderLine);
  });
  LoadLangTexts();
}

void CTimeDialog::LoadLangTexts() {
  static const char16_t* const labelKeys[6] = {u"1000", u"1001", u"1002", u"1007", u"1010", u"1011"};
  static const char16_t* const partKeys[4] = {u"1003", u"1004", u"1005", u"1006"};
  static const char16_t* const lineKeys[2] = {u"1008", u"1009"};
  SetKeys(labels_, labelKeys, u"IDD_TIME_DIALOG");
  SetKeys(parts_, partKeys, u"IDD_TIME_DIALOG");
  SetKeys(lines_, lineKeys, u"IDD_TIME_DIALOG");
}

// Shows the timer's record; without a timer the controls stay as they are. The flag loading_ is
// raised around the whole copy, so that handlers which check it write nothing back.
void CTimeDialog::LoadPane() {
  TimerAreaParams* t = timer();
  if (!t) return;
  loading_ = true;
  SelectListIndex(format_, t->ShowType);
  ShowColour(countColour_, t->TimeStrColor);
  ShowColour(textColour_, t->ShowStrFont_FontColor);
  {
    const QSignalBlocker block(date_);
    // A record with month 0, for example, gives an invalid QDate and is shown as 1900-01-01. The
    // stored numbers stay until the user picks a date.
    const QDate d(t->nYear, t->nMonth, t->nDay);
    date_->setDate(d.isValid() ? d : date_->minimumDate());
  }
  ShowTime(time_, t->nHour, t->nMinute, t->nSecond);
  const int32_t parts[4] = {t->IsShowDay, t->IsShowHour, t->IsShowMinute, t->IsShowSecond};
  for (int i = 0; i < 4; ++i) ShowCheck(parts_[i], parts[i]);
  ShowRadios(lines_, 2, t->IsMutleLineShow);
  ShowText(text_, TextOf(t->ShowStr));
  ShowFont(font_, FontFieldsOf(t->ShowStrFont_FontName, t->ShowStrFont_FontSize, t->ShowStrFont_FontBold,
                               t->ShowStrFont_FontItalic, t->ShowStrFont_FontUnderLine));
  loading_ = false;
}

// ---- sensor ----

CTemperatureDialog::CTemperatureDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::TemperatureDialog, "CTemperatureDialog") {
  // Kind and lines; unit and precision; correction and alarm; colours;
  // custom text; font.
  static const int kindX[3] = {88, 196, 296}, kindW[3] = {106, 98, 90};
  // The index k is the stored kind, and it also decides which units FillUnitList offers.
  for (int k = 0; k < 3; ++k) {
    kinds_[k] = MakeControl<QRadioButton>(this, 1048 + k, QRect(kindX[k], 4, kindW[k], 24));
    connect(kinds_[k], &QRadioButton::clicked, this, [this, k] { OnKind(k); });
  }
  for (int i = 0; i < 2; ++i) {
    lines_[i] = MakeControl<QRadioButton>(this, 1640 + i, QRect(314 + 92 * i, 4 + 3 * kRowH, 90, 24));
    connect(lines_[i], &QRadioButton::clicked, this, [this, i] {
      SensorAreaParams* s = loading_ ? nullptr : sensor();
      if (!s) return;
      s->IsMutleLineShow = i;
      Edited();
    });
  }
  // The kind and the line count are two choices.
  RadioGroup(kinds_, 3);
  // Qt treats radio buttons with the same parent as one exclusive set. Without separate groups,
  // choosing a line count would clear the chosen kind.
  RadioGroup(lines_, 2);
  // The labels are not in screen order: the last one, 1642, stands in the top row beside the
  // kinds. The text keys in LoadLangTexts follow this same order.
  static const int labelIds[9] = {1621, 1624, 1626, 1627, 1630, 1632, 1634, 1639, 1642};
  static const QRect labelPlaces[9] = {{8, 4 + kRowH, 78, 24},      {250, 4 + kRowH, 70, 24},   {8, 4 + 2 * kRowH, 78, 24},
                                       {250, 4 + 2 * kRowH, 70, 24}, {8, 4 + 3 * kRowH, 150, 24},
                                       {8, 4 + 4 * kRowH, 78, 24},   {8, 4 + 5 * kRowH, 78, 24},
                                       {250, 4 + 3 * kRowH, 62, 24},             {8, 4, 78, 24}};
  for (int i = 0; i < 9; ++i) labels_[i] = Label(labelIds[i], labelPlaces[i]);
  // The stored index counts within the list of the current kind, so it means nothing without
  // nType: 1 is the entry for no unit in kind 1, but 分贝 in kind 2.
  units_ = PickList(1622, QRect(88, 4 + kRowH, 116, 24), [this](int i) {
    if (SensorAreaParams* s = sensor()) return s->TemperatureType = i, true;
    return false;
  });
  precision_ = PickList(1625, QRect(322, 4 + kRowH, 130, 24), [this](int i) {
    if (SensorAreaParams* s = sensor()) return s->PrecisionLevel = i, true;
    return false;
  });
  correction_ = TextEdit(1082, QRect(88, 4 + 2 * kRowH, 80, 24), 0, [this](const QString& text) {
    SensorAreaParams* s = sensor();
    if (!s) return false;
    // Text that is not a number, such as an empty field or a lone minus, stores a correction of 0.
    // The decimal sign is a point whatever the system's language, as toFloat reads the C locale;
    // the "%.1f" used to show the value writes it the same way.
    bool ok = false;
    const float v = text.toFloat(&ok);
    s->AlterValue = ok ? v : 0.0f;
    return true;
  });
  UpDown(this, 1083, QRect(170, 4 + 2 * kRowH, 16, 24), [this](int step) { OnCorrectionStep(step); });
  alarm_ = PickList(1054, QRect(322, 4 + 2 * kRowH, 70, 24), [this](int i) {
    if (SensorAreaParams* s = sensor()) return s->WarningType = i, true;
    return false;
  });
  // The threshold has no bounds either way, so it takes a minus sign too.
  threshold_ = MakeNumberEdit(this, 1628, 10);
  // Allows an optional minus and up to nine digits, so typed values run from -999999999 to
  // 999999999 and fit an int32_t. The line edit does not own its validator; making threshold_ the
  // parent gets it deleted along with the field.
  threshold_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), threshold_));
  threshold_->setGeometry(396, 4 + 2 * kRowH, 60, 24);
  // The signal textChanged also follows text set by code, hence the check of loading_.
  connect(threshold_, &QLineEdit::textChanged, this, [this](const QString& text) {
    SensorAreaParams* s = loading_ ? nullptr : sensor();
    if (!s) return;
    Edited();
    // A lone sign is a number being typed, not a missing one.
    if (text == u'-') return;
    // When no number can be read, the record keeps its former threshold.
    if (const auto n = ReadNumberEdit(threshold_, INT32_MIN, INT32_MAX)) s->WarningValue = *n;
  });
  UpDown(this, 1081, QRect(458, 4 + 2 * kRowH, 16, 24), [this](int step) { OnThresholdStep(step); });
  auto colour = [this](int id, QRect r, int32_t SensorAreaParams::*field) {
    return ColourButton(id, r, [this, field]() -> int32_t* {
      SensorAreaParams* s = sensor();
      return s ? &(s->*field) : nullptr;
    });
  };
  // The order is unit, alarm, value font, custom text. LoadPane and the tooltips in LoadLangTexts
  // use these indexes.
  colours_[0] = colour(1623, QRect(206, 4 + kRowH, 40, 24), &SensorAreaParams::UnitColor);
  colours_[1] = colour(1629, QRect(476, 4 + 2 * kRowH, 36, 24), &SensorAreaParams::WarningColor);
  colours_[2] = colour(1631, QRect(160, 4 + 3 * kRowH, 40, 24), &SensorAreaParams::ShowFont_FontColor);
  colours_[3] = colour(1633, QRect(380, 4 + 4 * kRowH, 40, 24), &SensorAreaParams::ShowStrColor);
  text_ = TextEdit(1080, QRect(88, 4 + 4 * kRowH, 288, 24), 127, [this](const QString& text) {
    SensorAreaParams* s = sensor();
    if (!s) return false;
    SetText(s->ShowStr, text);
    // Editing the text also switches it on, even when the edit leaves it empty. Nothing in this
    // class sets the flag back to 0.
    s->IsShowStr = 1;
    return true;
  });
  font_ = FontRow({1055, 1635, 1636, 1637, 1638}, QPoint(88, 4 + 5 * kRowH), [this]() -> std::optional<FontFields> {
    SensorAreaParams* s = sensor();
    if (!s) return std::nullopt;
    return FontFieldsOf(s->ShowFont_FontName, s->ShowFont_FontSize, s->ShowFont_FontBold, s->ShowFont_FontItalic,
                        s->ShowFont_FontUnderLine);
  });
  LoadLangTexts();
}

// Fills the unit list for a kind: two entries for 1, three for 2, and four translated ones for 0
// or any other value. Callers that show a record must select the unit afterwards, since the index
// refers to the new list.
void CTemperatureDialog::FillUnitList(int kind) {
  const QString noUnit = QStringLiteral("(%1)").arg(LangText(u"IDD_TEMPERATURE_DIALOG", u"1025"));
  QStringList units;
  if (kind == 1)
    units = {QStringLiteral("%"), noUnit};
  else if (kind == 2)
    units = {QStringLiteral("dB"), QStringLiteral("分贝"), noUnit};
  else
    for (const char16_t* key : {u"1008", u"1009", u"1010", u"1011"}) units << LangText(u"IDD_TEMPERATURE_DIALOG", key);
  RefillList(units_, units);
}

// Besides the fixed texts this refills the lists whose items are translated, including the units.
void CTemperatureDialog::LoadLangTexts() {
  static const char16_t* const labelKeys[9] = {u"1000", u"1001", u"1002", u"1003", u"1004",
                                               u"1005", u"1006", u"1007", u"1026"};
  static const char16_t* const kindKeys[3] = {u"1022", u"1023", u"1024"};
  static const char16_t* const lineKeys[2] = {u"1020", u"1021"};
  constexpr QStringView section = u"IDD_TEMPERATURE_DIALOG";
  SetKeys(labels_, labelKeys, section);
  SetKeys(kinds_, kindKeys, section);
  SetKeys(lines_, lineKeys, section);
  RefillList(precision_, {LangText(section, u"1012"), LangText(section, u"1013")});
  RefillList(alarm_, {LangText(section, u"1018"), LangText(section, u"1019")});
  colours_[0]->setToolTip(LangText(section, u"1014"));
  colours_[1]->setToolTip(LangText(section, u"1015"));
  threshold_->setToolTip(LangText(section, u"1016"));
  colours_[3]->setToolTip(LangText(section, u"1017"));
  // Uses the key of the label in the same row, so the button and its label say the same.
  colours_[2]->setToolTip(LangText(section, u"1004"));
  // The kind is read from the buttons and not from the record, because the constructor calls this
  // before any record has been shown. With no button checked it is 0.
  int kind = 0;
  for (int k = 0; k < 3; ++k)
    if (kinds_[k]->isChecked()) kind = k;
  FillUnitList(kind);
}

// Shows the sensor's record, and also corrects two fields that the controls could not show. The
// corrections must come before the font, the kind buttons and the unit list are set from them.
void CTemperatureDialog::LoadPane() {
  SensorAreaParams* s = sensor();
  if (!s) return;
  loading_ = true;
  SelectListIndex(precision_, s->PrecisionLevel);
  // Shows one decimal place. A finer stored value is kept in the record until the user edits or
  // steps it.
  ShowText(correction_, QString::asprintf("%.1f", static_cast<double>(s->AlterValue)));
  SelectListIndex(alarm_, s->WarningType);
  ShowText(threshold_, QString::number(s->WarningValue));
  const int32_t colours[4] = {s->UnitColor, s->WarningColor, s->ShowFont_FontColor, s->ShowStrColor};
  for (int i = 0; i < 4; ++i) ShowColour(colours_[i], colours[i]);
  ShowText(text_, TextOf(s->ShowStr));
  // Put right in the record, without marking: no edit was made.
  if (s->ShowFont_FontSize < 0) s->ShowFont_FontSize = 9;
  // A kind outside 0 to 2 has no button; a stored 5, say, becomes 0.
  if (s->nType < 0 || s->nType > 2) s->nType = 0;
  ShowFont(font_, FontFieldsOf(s->ShowFont_FontName, s->ShowFont_FontSize, s->ShowFont_FontBold,
                               s->ShowFont_FontItalic, s->ShowFont_FontUnderLine));
  ShowRadios(kinds_, 3, s->nType);
  ShowRadios(lines_, 2, s->IsMutleLineShow);
  // The list must hold the units of this kind before one is selected. In the other order the index
  // would be applied to the list of the sensor shown before.
  FillUnitList(s->nType);
  SelectListIndex(units_, s->TemperatureType);
  loading_ = false;
}

// Stores the new kind, offers its units and goes back to the first one.
void CTemperatureDialog::OnKind(int kind) {
  SensorAreaParams* s = loading_ ? nullptr : sensor();
  if (!s) return;
  s->nType = kind;
  FillUnitList(kind);
  // An index from the old list may not exist in the new one: the fourth unit of kind 0, index 3,
  // has no match among the two entries of kind 1.
  s->TemperatureType = 0;
  SelectListIndex(units_, 0);
  Edited();
}

void CTemperatureDialog::OnCorrectionStep(int step) {
  SensorAreaParams* s = sensor();
  if (!s) return;
  // Counted in tenths, so that steps do not gather float error.
  const long tenths = std::lround(static_cast<double>(s->AlterValue) * 10.0) + step;
  // With a step of 1, a value of 1.2 becomes 12 tenths, then 13, and is stored as 1.3. A finer
  // value is rounded first: 0.25 gives 3 tenths, then 4, and is stored as 0.4.
  s->AlterValue = static_cast<float>(tenths) / 10.0f;
  ShowText(correction_, QString::asprintf("%.1f", static_cast<double>(s->AlterValue)));
  Edited();
}

void CTemperatureDialog::OnThresholdStep(int delta) {
  SensorAreaParams* s = sensor();
  if (!s) return;
  s->WarningValue += delta;
  ShowText(threshold_, QString::number(s->WarningValue));
  Edited();
}

// ---- dial clock ----

CClockDialog::CClockDialog(QWidget* parent, Project& project)
    : ContentPane(parent, project, LangTextsOrder::ClockDialog, "CClockDialog") {
  // The controls of this pane get empty rectangles because the layout at the end of the
  // constructor places them; the other panes give fixed coordinates instead.
  for (int i = 0; i < 8; ++i)
    labels_[i] = Label(1476 + i, QRect());
  // Makes a list that stores its index times factor. The default of 1 stores the index itself.
  auto list = [this](int id, QRect r, int32_t ClockAreaParams::*field, int factor = 1) {
    return PickList(id, r, [this, field, factor](int i) {
      ClockAreaParams* c = clock();
      if (!c) return false;
      c->*field = factor * i;
      return true;
    });
  };
  shape_ = list(1228, QRect(), &ClockAreaParams::ClockType);
  sign_ = list(1229, QRect(), &ClockAreaParams::TimeLagType);
  sign_->addItems({QStringLiteral("-"), QStringLiteral("+")});
  offset_ = MakeControl<QTimeEdit>(this, 1230, QRect());
  offset_->setDisplayFormat(QStringLiteral("HH:mm"));
  // As in the digital clock, the sign is kept apart in TimeLagType and only hours and minutes are
  // written here.
  connect(offset_, &QTimeEdit::timeChanged, this, [this](QTime t) {
    ClockAreaParams* c = loading_ || !isVisible() ? nullptr : clock();
    if (!c) return;
    c->HourNum = t.hour();
    c->MiniteNum = t.minute();
    Edited();
  });
  // Mark sizes are stored doubled.
  hourMarks_ = list(1231, QRect(), &ClockAreaParams::HourMarkType);
  // Choosing 3 stores 6. LoadPane halves the value again, so the factor here and the division
  // there must change together.
  hourSize_ = list(1051, QRect(), &ClockAreaParams::HourMarkWidth, 2);
  minuteMarks_ = list(1233, QRect(), &ClockAreaParams::MiniteMarkType);
  minuteSize_ = list(1052, QRect(), &ClockAreaParams::MiniteMarkWidth, 2);
  // The item's text equals its index, so sizes 0 to 8 are stored as the even numbers 0 to 16.
  for (int i = 0; i <= 8; ++i) {
    hourSize_->addItem(QString::number(i));
    minuteSize_->addItem(QString::number(i));
  }
  static const int colourIds[6] = {1119, 1120, 1121, 1122, 1125, 1127};
  // Hour marks, minute marks, hour hand, minute hand, second hand, text. LoadPane lists its values
  // in this order, and the rows of the form pick the buttons by these indexes.
  static int32_t ClockAreaParams::*const colourFields[6] = {
      &ClockAreaParams::HourMarkColor,      &ClockAreaParams::MiniteMarkColor,
      &ClockAreaParams::HourPointerColor,   &ClockAreaParams::MinitePointerColor,
      &ClockAreaParams::SecondPointerColor, &ClockAreaParams::ShowStrFont_FontColor};
  for (int i = 0; i < 6; ++i)
    colours_[i] = ColourButton(colourIds[i], QRect(0, 0, 32, 24), [this, i]() -> int32_t* {
      ClockAreaParams* c = clock();
      return c ? &(c->*colourFields[i]) : nullptr;
    });
  secondHandLabel_ = Label(0, QRect());
  text_ = TextEdit(1234, QRect(), 63, [this](const QString& text) {
    ClockAreaParams* c = clock();
    if (!c) return false;
    SetText(c->ShowStr, text);
    return true;
  });
  // The custom text and font rows take the digital clock pane's words.
  textLabel_ = Label(0, QRect());
  fontLabel_ = Label(0, QRect());
  font_ = FontRow({1235, 1236, 1123, 1124, 1126}, QPoint(), [this]() -> std::optional<FontFields> {
    ClockAreaParams* c = clock();
    if (!c) return std::nullopt;
    return FontFieldsOf(c->ShowStrFont_FontName, c->ShowStrFont_FontSize, c->ShowStrFont_FontBold,
                        c->ShowStrFont_FontItalic, c->ShowStrFont_FontUnderLine);
  });
  // The empty rectangles above gave no size, so the layout would choose one; a fixed size keeps
  // the colour buttons alike.
  for (CColorPicker* colour : colours_) colour->setFixedSize(32, 24);
  text_->setMinimumWidth(200);
  // The marks' colours beside their sizes; the hands' below, one each.
  for (CButtonST* style : {font_.bold, font_.italic, font_.underline}) style->setFixedSize(24, 24);
  // The face list asks for room for a usual name, not for the longest
  // installed one (a typed or long name scrolls in its edit).
  font_.face->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The list asks for the width of about 14 characters, so the fonts installed on a computer do
  // not decide how wide the pane is.
  font_.face->setMinimumContentsLength(14);
  auto* form = new PairRows;
  form->AddPair(labels_[0], {shape_});
  form->AddPair(labels_[1], {sign_, offset_});
  form->AddPair(labels_[2], {hourMarks_});
  form->AddPair(labels_[3], {hourSize_, colours_[0]});
  form->AddPair(labels_[4], {minuteMarks_});
  form->AddPair(labels_[5], {minuteSize_, colours_[1]});
  form->AddPair(labels_[6], {colours_[2]});
  form->AddPair(labels_[7], {colours_[3]});
  form->AddPair(secondHandLabel_, {colours_[4]}, PairRows::kEndsRow);
  form->AddPair(textLabel_, {text_, colours_[5]}, PairRows::kWhole);
  form->AddPair(fontLabel_, {font_.face, font_.size, font_.bold, font_.italic, font_.underline}, PairRows::kWhole);
  // The rows stand at the pane's top; the room below stays empty.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The form is made without a parent; adding it to the column, which is the pane's own layout,
  // hands over its ownership and makes its controls follow the pane's size.
  column->addLayout(form);
  column->addStretch(1);
  LoadLangTexts();
}

// Sets the translated words. It also fills the three lists whose items are translated; the sign
// and size lists are filled once in the constructor, as their items read the same in every
// language.
void CClockDialog::LoadLangTexts() {
  static const char16_t* const labelKeys[8] = {u"1000", u"1001", u"1002", u"1003", u"1004", u"1005", u"1006", u"1007"};
  constexpr QStringView section = u"IDD_CLOCK_DIALOG";
  SetKeys(labels_, labelKeys, section);
  SetDlgItemLangText(secondHandLabel_, section, u"1016");
  SetDlgItemLangText(textLabel_, u"IDD_DIGITALCLOCK_DIALOG", u"1015");
  SetDlgItemLangText(fontLabel_, u"IDD_DIGITALCLOCK_DIALOG", u"1016");
  // The same two words serve the face and the minute marks, so both lists store 0 or 1. The hour
  // marks have four choices of their own.
  const QStringList shapes = {LangText(section, u"1008"), LangText(section, u"1009")};
  RefillList(shape_, shapes);
  RefillList(minuteMarks_, shapes);
  RefillList(hourMarks_, {LangText(section, u"1012"), LangText(section, u"1013"), LangText(section, u"1014"),
                          LangText(section, u"1015")});
}

// Shows the dial clock's record, or leaves the controls alone when there is none.
void CClockDialog::LoadPane() {
  ClockAreaParams* c = clock();
  if (!c) return;
  loading_ = true;
  SelectListIndex(shape_, c->ClockType);
  SelectListIndex(sign_, c->TimeLagType);
  ShowTime(offset_, c->HourNum, c->MiniteNum);
  SelectListIndex(hourMarks_, c->HourMarkType);
  SelectListIndex(minuteMarks_, c->MiniteMarkType);
  // Undoes the doubling: 6 selects item 3. Zero and negative widths select 0. An odd width is
  // rounded down, so 5 shows as 2, while the record keeps 5 until a size is chosen.
  SelectListIndex(hourSize_, c->HourMarkWidth <= 0 ? 0 : c->HourMarkWidth / 2);
  SelectListIndex(minuteSize_, c->MiniteMarkWidth <= 0 ? 0 : c->MiniteMarkWidth / 2);
  const int32_t colours[6] = {c->HourMarkColor,      c->MiniteMarkColor,   c->HourPointerColor,
                              c->MinitePointerColor, c->SecondPointerColor, c->ShowStrFont_FontColor};
  for (int i = 0; i < 6; ++i) ShowColour(colours_[i], colours[i]);
  ShowText(text_, TextOf(c->ShowStr));
  ShowFont(font_, FontFieldsOf(c->ShowStrFont_FontName, c->ShowStrFont_FontSize, c->ShowStrFont_FontBold,
                               c->ShowStrFont_FontItalic, c->ShowStrFont_FontUnderLine));
  loading_ = false;
}

AreaPane* MakeClockPane(QWidget* parent, Project& project) { return new CClockDialog(parent, project); }

// The makers return the panes as AreaPane, so a caller needs no knowledge of the class behind each
// one. The parent passed in owns the new widget, as usual in Qt.
AreaPane* MakeTimePane(QWidget* parent, Project& project) { return new CTimeDialog(parent, project); }
AreaPane* MakeTemperaturePane(QWidget* parent, Project& project) { return new CTemperatureDialog(parent, project); }

}  // namespace orvane
