/*
 * Lets the user choose between one manual brightness and three timed periods, in two dialogs built
 * from the same control layout. CTimeBrightnessSetDialog writes period edits into the screen
 * record as they happen and sends from that record, while its slider is stored on Set, on
 * cancelling the periods and on closing. CSetBrightnessSendDlg touches no screen: it loads and
 * saves its own settings and leaves the outcome in its result fields for the caller. In both, the
 * level lists must be filled before values are shown, and the initial values are shown before the
 * signals are connected.
 */
#include "settings/brightness_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimeEdit>

#include "core/lang.h"
#include "core/settings_file.h"
#include "model/current_screen.h"
#include "settings/access_code.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/control_texts.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

QString Text(QStringView key) { return LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", key); }

// The period rows, column labels, slider and its end labels of both dialogs,
// at the same places; ids in the order: radios, columns, checks, starts,
// ends, lists, slider, dark, bright.
struct Ids {
  int timed, manual, columns[3], checks[3], starts[3], ends[3], lists[3], slider, dark, bright;
};
// The first set of ids belongs to CTimeBrightnessSetDialog, the second to CSetBrightnessSendDlg.
constexpr Ids k490 = {1414, 1415, {1416, 1417, 1418}, {1419, 1425, 1429}, {1420, 1426, 1430},
                      {1421, 1427, 1431}, {1422, 1428, 1432}, 1433, 1423, 1424};
constexpr Ids k483 = {1352, 1353, {1369, 1370, 1371}, {1357, 1360, 1363}, {1358, 1361, 1364},
                      {1359, 1362, 1365}, {1366, 1367, 1368}, 1269, 1372, 1373};

// Creates the shared controls and hands them back through the references; D only serves as their
// parent. The slider at y 90 lies over the period rows at y 70, 104 and 138, so ShowMode has to
// run before the dialog is usable. The lists and the slider's range are left to the caller, since
// the two dialogs fill them differently.
template <class D>
void BuildControls(D* d, const Ids& ids, QRadioButton*& timed, QRadioButton*& manual, QLabel* (&columns)[3],
                   PeriodRows& rows, QSlider*& slider, QLabel* (&ends)[2]) {
  timed = MakeControl<QRadioButton>(d, ids.timed, QRect(20, 12, 150, 24));
  manual = MakeControl<QRadioButton>(d, ids.manual, QRect(180, 12, 150, 24));
  timed->setText(Text(u"1000"));
  manual->setText(Text(u"1001"));
  const QStringView columnKeys[3] = {u"1002", u"1003", u"1004"};
  const QStringView checkKeys[3] = {u"1005", u"1006", u"1007"};
  for (int i = 0; i < 3; ++i) {
    columns[i] = MakeControl<QLabel>(d, ids.columns[i], QRect(110 + 100 * i, 44, 96, 22));
    columns[i]->setText(Text(columnKeys[i]));
    const int y = 70 + 34 * i;
    rows.check[i] = MakeControl<QCheckBox>(d, ids.checks[i], QRect(20, y, 86, 26));
    rows.check[i]->setText(Text(checkKeys[i]));
    rows.start[i] = MakeTimePicker(d, ids.starts[i], QRect(110, y, 90, 26));
    rows.end[i] = MakeTimePicker(d, ids.ends[i], QRect(210, y, 90, 26));
    rows.level[i] = MakeControl<QComboBox>(d, ids.lists[i], QRect(310, y, 96, 26));
  }
  slider = MakeControl<QSlider>(d, ids.slider, QRect(60, 90, 300, 30));
  slider->setOrientation(Qt::Horizontal);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  ends[0] = MakeControl<QLabel>(d, ids.dark, QRect(20, 94, 36, 22));
  ends[0]->setText(Text(u"1009"));
  ends[1] = MakeControl<QLabel>(d, ids.bright, QRect(370, 94, 36, 22));
  ends[1]->setText(Text(u"1008"));
}

// The period rows and the slider are shown in turn, never together, because they share the same
// area.
void ShowMode(bool timed, QLabel* (&columns)[3], PeriodRows& rows, QSlider* slider, QLabel* (&ends)[2]) {
  for (int i = 0; i < 3; ++i) {
    columns[i]->setVisible(timed);
    rows.check[i]->setVisible(timed);
    rows.start[i]->setVisible(timed);
    rows.end[i]->setVisible(timed);
    rows.level[i]->setVisible(timed);
  }
  slider->setVisible(!timed);
  ends[0]->setVisible(!timed);
  ends[1]->setVisible(!timed);
}

// Qt reports the main Enter key and the keypad one as different keys, so both are tested.
bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

bool IsFourLevelScreen(const ScreenRecord& s) { return s.LedColor == 0 && s.ModuleType == 0 && s.ModuleValue == 8; }

CTimeBrightnessSetDialog::CTimeBrightnessSetDialog(ScreenRecord* screen, QWidget* parent)
    : QDialog(parent), screen_(screen) {
  setObjectName(QStringLiteral("CTimeBrightnessSetDialog"));
  setWindowTitle(LangText(u"IDD_BRIGHTNESS_DIALOG", u"1000"));
  BuildControls(this, k490, timed_, manual_, columns_, rows_, level_, ends_);
  set_ = MakeControl<QPushButton>(this, 1434, QRect(230, 186, 84, 28));
  set_->setText(Text(u"1010"));
  cancel_ = MakeControl<QPushButton>(this, 1435, QRect(322, 186, 180, 28));
  cancel_->setText(Text(u"1011"));
  // An auto-default button takes Enter as a click while it has the focus. With this off, the key
  // goes on to keyPressEvent, which swallows it.
  for (QPushButton* b : {set_, cancel_}) b->setAutoDefault(false);
  code_ = MakeControl<QLineEdit>(this, 1684, QRect(20, 188, 120, 24));
  code_->setEchoMode(QLineEdit::Password);
  code_->setMaxLength(kAccessCodeMax);
  code_->hide();
  MakeCloseButton(this, QPoint(502, 222));
  setFixedSize(516, 262);

  // The lists come first, since ShowValues selects entries in them. Both calls run before the
  // connections below, so opening the dialog starts no handler.
  FillLevelLists(IsFourLevelScreen(*screen_));
  ShowValues();

  connect(timed_, &QRadioButton::clicked, this, [this] {
    ReadBack();
    ShowModeControls();
  });
  connect(manual_, &QRadioButton::clicked, this, [this] {
    ReadBack();
    ShowModeControls();
  });
  for (int n = 0; n < 3; ++n) {
    // The record takes the new flag first, then the row's other controls follow the check box. The
    // signal is clicked, so a check set by code does not come through here.
    connect(rows_.check[n], &QCheckBox::clicked, this, [this, n](bool on) {
      ReadBack();
      rows_.SetPeriodEnabled(n, on);
    });
    // These three signals also fire when code changes a value, which is why ReadBack has to look
    // at loading_.
    connect(rows_.start[n], &QTimeEdit::timeChanged, this, &CTimeBrightnessSetDialog::ReadBack);
    connect(rows_.end[n], &QTimeEdit::timeChanged, this, &CTimeBrightnessSetDialog::ReadBack);
    connect(rows_.level[n], &QComboBox::currentIndexChanged, this, &CTimeBrightnessSetDialog::ReadBack);
  }
  connect(set_, &QPushButton::clicked, this, &CTimeBrightnessSetDialog::OnSet);
  connect(cancel_, &QPushButton::clicked, this, &CTimeBrightnessSetDialog::OnCancelTimed);
  connect(code_, &QLineEdit::returnPressed, this, &CTimeBrightnessSetDialog::OnCodeEntered);
}

// Sets the range of the lists and the slider, 0..3 or 0..15. Narrowing also lowers the stored
// levels: a screen holding 12 is left with 3, and widening the range later does not bring the 12
// back.
void CTimeBrightnessSetDialog::FillLevelLists(bool fourLevels) {
  const int top = fourLevels ? 3 : 15;
  BrightnessTimeInfo& b = screen_->BrightnessTime;
  if (fourLevels) {
    for (int32_t* v : {&screen_->BrightnessValue, &b.BrightnessValue1, &b.BrightnessValue2, &b.BrightnessValue3})
      *v = std::min(*v, 3);
  }
  // Refilling a list can move its current index. Without the guard ReadBack would store those
  // passing indexes as levels.
  loading_ = true;
  for (QComboBox* list : rows_.level) FillLevelList(list, top);
  level_->setRange(0, top);
  loading_ = false;
}

// Copies the record into the controls with ReadBack held off; otherwise the first control set
// would write the still stale values of the others over the record.
void CTimeBrightnessSetDialog::ShowValues() {
  loading_ = true;
  const BrightnessTimeInfo& b = screen_->BrightnessTime;
  using F = PeriodFields<BrightnessTimeInfo>;
  (b.IsTimeBrightness != 0 ? timed_ : manual_)->setChecked(true);
  const int32_t levels[3] = {b.BrightnessValue1, b.BrightnessValue2, b.BrightnessValue3};
  for (int n = 0; n < 3; ++n) {
    rows_.check[n]->setChecked(b.*F::flag[n] != 0);
    rows_.start[n]->setTime(PickerTime(b.*F::startHour[n], b.*F::startMinute[n]));
    rows_.end[n]->setTime(PickerTime(b.*F::endHour[n], b.*F::endMinute[n]));
    // A stored level beyond the list selects the last entry. The clamp needs a filled list, as an
    // empty one would give it an upper bound of -1.
    rows_.level[n]->setCurrentIndex(std::clamp<int>(levels[n], 0, rows_.level[n]->count() - 1));
  }
  level_->setValue(screen_->BrightnessValue);
  // Checks set by code emit no clicked, so the rows are enabled or disabled here in one go.
  rows_.EnableByChecks();
  ShowModeControls();
  loading_ = false;
}

void CTimeBrightnessSetDialog::ShowModeControls() { ShowMode(timed_->isChecked(), columns_, rows_, level_, ends_); }

// Every edit goes straight into the record; the pickers always hold a time,
// so no -1 reaches it.
void CTimeBrightnessSetDialog::ReadBack() {
  // Each edit stores all three rows, not just the one touched, so a half-loaded dialog must not
  // get past this line.
  if (loading_) return;
  BrightnessTimeInfo& b = screen_->BrightnessTime;
  using F = PeriodFields<BrightnessTimeInfo>;
  b.IsTimeBrightness = timed_->isChecked() ? 1 : 0;
  int32_t* levels[3] = {&b.BrightnessValue1, &b.BrightnessValue2, &b.BrightnessValue3};
  for (int n = 0; n < 3; ++n) {
    b.*F::flag[n] = rows_.check[n]->isChecked() ? 1 : 0;
    b.*F::startHour[n] = rows_.start[n]->time().hour();
    b.*F::startMinute[n] = rows_.start[n]->time().minute();
    b.*F::endHour[n] = rows_.end[n]->time().hour();
    b.*F::endMinute[n] = rows_.end[n]->time().minute();
    *levels[n] = rows_.level[n]->currentIndex();
  }
}

// The returned function holds the dialog's pointer, so it may be called only while the dialog
// exists.
std::function<void(int, int)> CTimeBrightnessSetDialog::Reporter() {
  return [this](int code, int l) { emit statusEvent(code, l); };
}

// Sends the periods as the record holds them, without looking at the controls; ReadBack has kept
// the two alike. The pressed button stays disabled during the call so that it cannot be pressed
// again, and the notice for the send type appears only when the call returns 0.
void CTimeBrightnessSetDialog::SendTimed(QPushButton* button) {
  button->setEnabled(false);
  CommTarget target{};
  FillCommTarget(*screen_, target);
  BrightnessSchedule s{};
  PeriodsToSchedule(screen_->BrightnessTime, s);
  s.level[0] = screen_->BrightnessTime.BrightnessValue1;
  s.level[1] = screen_->BrightnessTime.BrightnessValue2;
  s.level[2] = screen_->BrightnessTime.BrightnessValue3;
  if (ReportedCall(Reporter(), 43, 44, 45, [&] { return SettingsSeams().timeBrightness(target, s); }) == 0)
    ShowUsbDiskNotice(screen_->SendType);
  button->setEnabled(true);
}

void CTimeBrightnessSetDialog::OnSet() {
  // The slider has no handler of its own, so its value is fetched here, in timed mode too.
  screen_->BrightnessValue = level_->value();
  if (screen_->BrightnessTime.IsTimeBrightness != 0) {
    // The order of the periods matters only in timed mode. Refusing them stops the sending, but
    // the edits are already in the record and stay there.
    if (!rows_.InOrder()) {
      SettingsSeams().messageBox(Text(u"1013"), MB_ICONINFORMATION);
      return;
    }
    SendTimed(set_);
    return;
  }
  set_->setEnabled(false);
  CommTarget target{};
  FillCommTarget(*screen_, target);
  if (ReportedCall(Reporter(), 27, 28, 29, [&] { return SettingsSeams().brightness(target, screen_->BrightnessValue); }) ==
      0)
    ShowUsbDiskNotice(screen_->SendType);
  set_->setEnabled(true);
}

// Switches all three periods off. In timed mode the schedule is sent with its flags at 0, while
// the mode itself stays timed; in manual mode only the record changes.
void CTimeBrightnessSetDialog::OnCancelTimed() {
  loading_ = true;
  for (QCheckBox* c : rows_.check) c->setChecked(false);
  loading_ = false;
  BrightnessTimeInfo& b = screen_->BrightnessTime;
  // Unchecking the boxes by code does not run ReadBack, so the flags are cleared by hand.
  b.TimeFlag1 = b.TimeFlag2 = b.TimeFlag3 = 0;
  rows_.EnableByChecks();
  screen_->BrightnessValue = level_->value();
  if (b.IsTimeBrightness != 0) SendTimed(cancel_);
}

void CTimeBrightnessSetDialog::ToggleCodeEdit() {
  // Other screens already have the full range, so there is nothing to unlock.
  if (!IsFourLevelScreen(*screen_)) return;
  code_->setVisible(!code_->isVisible());
  if (code_->isVisible()) code_->setFocus();
}

// The code is checked on Enter: a digest per keystroke would lag and count
// every prefix as a failed try.
void CTimeBrightnessSetDialog::OnCodeEntered() {
  const bool ok = AccessVerifier::Instance().Verify(code_->text());
  // The edit is emptied before the result is looked at, so neither an accepted nor a refused code
  // stays in it.
  code_->clear();
  if (!ok) {
    SettingsSeams().messageBox(LangText(u"IDD_LOCK_DIALOG", u"1001"), MB_ICONHAND);
    return;
  }
  code_->hide();
  // The wider range lasts as long as this dialog; the constructor narrows a four-level screen
  // again the next time. ShowValues has to follow, because the refilled lists no longer show the
  // stored levels.
  FillLevelLists(false);
  ShowValues();
}

// Accepting, rejecting and closing the window all pass through here, so the slider's last position
// is kept even if Set was never pressed.
void CTimeBrightnessSetDialog::done(int result) {
  screen_->BrightnessValue = level_->value();
  QDialog::done(result);
}

void CTimeBrightnessSetDialog::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) return;  // Enter does not close this dialog
  QDialog::keyPressEvent(event);
}

void CTimeBrightnessSetDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) ToggleCodeEdit();
  QDialog::mouseDoubleClickEvent(event);
}

// The schedule may be null; a timed Set then reports only its result code and mode. All the ways
// out use reject, so the caller has to ask resultCode, not the return value of exec.
CSetBrightnessSendDlg::CSetBrightnessSendDlg(BrightnessSchedule* schedule, QWidget* parent)
    : QDialog(parent), schedule_(schedule) {
  setObjectName(QStringLiteral("CSetBrightnessSendDlg"));
  BuildControls(this, k483, timed_, manual_, columns_, rows_, slider_, ends_);
  set_ = MakeControl<QPushButton>(this, 1354, QRect(160, 224, 75, 23));
  set_->setText(Text(u"1010"));
  cancel_ = MakeControl<QPushButton>(this, 1355, QRect(244, 224, 180, 23));
  cancel_->setText(Text(u"1011"));
  exit_ = MakeControl<QPushButton>(this, 1356, QRect(20, 224, 75, 23));
  exit_->setText(LangText(u"PUBLIC", u"1001"));
  for (QPushButton* b : {set_, cancel_, exit_}) b->setAutoDefault(false);
  for (QComboBox* list : rows_.level) FillLevelList(list, 15);
  slider_->setRange(0, 15);
  setFixedSize(456, 262);
  // The balloon points at the button that opened it.
  if (parent)
    pointerAt_ = PointBalloonAt(this, parent, pointerAt_);
  else
    MakeBalloonWindow(this, pointerAt_);
  // Loading comes before the connections, so LoadSettings enables the rows and shows the mode
  // itself.
  LoadSettings();

  connect(timed_, &QRadioButton::clicked, this, &CSetBrightnessSendDlg::ShowModeControls);
  connect(manual_, &QRadioButton::clicked, this, &CSetBrightnessSendDlg::ShowModeControls);
  for (int n = 0; n < 3; ++n)
    connect(rows_.check[n], &QCheckBox::toggled, this, [this, n](bool on) { rows_.SetPeriodEnabled(n, on); });
  connect(set_, &QPushButton::clicked, this, &CSetBrightnessSendDlg::OnSet);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // The code is set before reject, so that it is in place when exec returns. Closing with Escape
    // leaves the initial RESULT_EXIT.
    result_ = RESULT_CANCEL;
    reject();
  });
  connect(exit_, &QPushButton::clicked, this, [this] {
    result_ = RESULT_EXIT;
    reject();
  });
}

void CSetBrightnessSendDlg::LoadSettings() {
  const BrightnessSettings s = ReadBrightnessSettings();
  (s.RadioTime == 0 ? timed_ : manual_)->setChecked(true);
  slider_->setValue(s.ManullyBrightnessData);
  for (int n = 0; n < 3; ++n) {
    rows_.check[n]->setChecked(s.CheckTime[n] != 0);
    rows_.level[n]->setCurrentIndex(s.BrightnessData[n]);
    rows_.start[n]->setTime(PickerTime(s.StartTimeHour[n], s.StartTimeMinute[n]));
    rows_.end[n]->setTime(PickerTime(s.EndTimeHour[n], s.EndTimeMinute[n]));
  }
  rows_.EnableByChecks();
  ShowModeControls();
}

// Stores both the manual level and the periods, whichever mode is chosen, so that switching modes
// later finds the other values again.
void CSetBrightnessSendDlg::SaveSettings() {
  BrightnessSettings s;
  s.RadioTime = timed_->isChecked() ? 0 : 1;
  s.ManullyBrightnessData = slider_->value();
  for (int n = 0; n < 3; ++n) {
    s.CheckTime[n] = rows_.check[n]->isChecked() ? 1 : 0;
    s.BrightnessData[n] = rows_.level[n]->currentIndex();
    s.StartTimeHour[n] = rows_.start[n]->time().hour();
    s.StartTimeMinute[n] = rows_.start[n]->time().minute();
    s.EndTimeHour[n] = rows_.end[n]->time().hour();
    s.EndTimeMinute[n] = rows_.end[n]->time().minute();
  }
  WriteBrightnessSettings(s);
}

void CSetBrightnessSendDlg::ShowModeControls() {
  const bool timed = timed_->isChecked();
  radio_ = timed ? 0 : 1;
  ShowMode(timed, columns_, rows_, slider_, ends_);
  // Without the cancel button, which spans x 244 to 424, Set moves from x 160 to 300.
  set_->setGeometry(timed ? 160 : 300, 224, 75, 23);
  cancel_->setVisible(timed);
}

void CSetBrightnessSendDlg::OnSet() {
  // Saving comes before the order check, so periods that are refused are still there at the next
  // opening.
  SaveSettings();
  if (!timed_->isChecked()) {
    result_ = RESULT_SET;
    // Only a manual Set fills level_; after a timed one it keeps its initial 15 and the levels are
    // in the schedule.
    level_ = slider_->value();
    reject();
    return;
  }
  if (!rows_.InOrder()) {
    SettingsSeams().messageBox(Text(u"1013"), MB_ICONINFORMATION);
    return;
  }
  result_ = RESULT_SET;
  if (schedule_) {
    RowsToSchedule(rows_, *schedule_);
    for (int n = 0; n < 3; ++n) schedule_->level[n] = rows_.level[n]->currentIndex();
  }
  reject();
}

void CSetBrightnessSendDlg::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) return;  // Enter does not close this dialog
  QDialog::keyPressEvent(event);
}

void CSetBrightnessSendDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintBalloon(p, rect(), pointerAt_);
}

}  // namespace orvane
