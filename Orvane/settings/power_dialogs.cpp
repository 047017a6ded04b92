/*
 * Edits three on/off periods and a set/cancel choice in two dialogs that share their row building
 * and order check. CTimeOnOffDialog gets its values from LoadScreen, sends them in mode 0 and
 * gives them back through StoreInto. CTimeOnOffLedSetDialog loads the settings file in its
 * constructor, and on OK writes that file and the caller's schedule. In both, PeriodsRefused runs
 * before anything is sent or stored. The two dialogs number the set/cancel choice in opposite
 * ways.
 */
#include "settings/power_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "core/lang.h"
#include "core/settings_file.h"
#include "model/current_screen.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/control_texts.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

QString Text(QStringView key) { return LangText(u"IDD_TIMEONOFF_DIALOG", key); }

// The control ids of one dialog; on belongs to the start pickers and off to the end pickers. Both
// constructors fill it by position, so a change in field order must be made in their brace lists
// too.
struct Ids {
  int set, cancel, columns[2], checks[3], on[3], off[3];
};

// The two radio buttons share a parent, so Qt unchecks one when the other is checked, and reading
// set alone tells the choice.
void BuildRows(QDialog* d, const Ids& ids, QRadioButton*& set, QRadioButton*& cancel, PeriodRows& rows) {
  set = MakeControl<QRadioButton>(d, ids.set, QRect(20, 12, 150, 24));
  set->setText(Text(u"1001"));
  cancel = MakeControl<QRadioButton>(d, ids.cancel, QRect(180, 12, 150, 24));
  cancel->setText(Text(u"1002"));
  const QStringView columnKeys[2] = {u"1003", u"1004"};
  const QStringView checkKeys[3] = {u"1005", u"1006", u"1007"};
  for (int i = 0; i < 2; ++i)
    MakeControl<QLabel>(d, ids.columns[i], QRect(110 + 100 * i, 44, 96, 22))->setText(Text(columnKeys[i]));
  for (int i = 0; i < 3; ++i) {
    const int y = 70 + 34 * i;
    rows.check[i] = MakeControl<QCheckBox>(d, ids.checks[i], QRect(20, y, 86, 26));
    rows.check[i]->setText(Text(checkKeys[i]));
    rows.start[i] = MakeTimePicker(d, ids.on[i], QRect(110, y, 90, 26));
    rows.end[i] = MakeTimePicker(d, ids.off[i], QRect(210, y, 90, 26));
    // The lambda refers to the caller's rows after BuildRows has returned, so rows must be a
    // member of the dialog and not a local; i is copied because the loop variable ends.
    QObject::connect(rows.check[i], &QCheckBox::toggled, d, [&rows, i](bool on) { rows.SetPeriodEnabled(i, on); });
  }
}

void ShowPeriods(PeriodRows& rows, const OnOffTimeInfo& info) {
  using F = PeriodFields<OnOffTimeInfo>;
  for (int n = 0; n < 3; ++n) {
    rows.check[n]->setChecked(info.*F::flag[n] != 0);
    rows.start[n]->setTime(PickerTime(info.*F::startHour[n], info.*F::startMinute[n]));
    rows.end[n]->setTime(PickerTime(info.*F::endHour[n], info.*F::endMinute[n]));
  }
}

// Shows the message itself, so a caller only has to return; the dialog then stays open with its
// values for correction.
bool PeriodsRefused(const PeriodRows& rows) {
  if (rows.InOrder()) return false;
  SettingsSeams().messageBox(LangText(u"IDD_TIMEBRIGHTNESSSET_DIALOG", u"1013"), MB_ICONINFORMATION);
  return true;
}

}  // namespace

CTimeOnOffDialog::CTimeOnOffDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CTimeOnOffDialog"));
  setWindowTitle(Text(u"1000"));
  BuildRows(this, {1335, 1334, {1539, 1540}, {1336, 1337, 1338}, {1339, 1341, 1343}, {1340, 1342, 1344}}, set_,
            cancel_, rows_);
  button_ = MakeControl<QPushButton>(this, 1346, QRect(110, 180, 90, 28));
  button_->setDefault(true);
  MakeCloseButton(this, QPoint(300, 180));
  cancel_->setChecked(true);
  // clicked is not emitted by setChecked, so code that sets a radio button must call
  // EnableControls itself, as LoadScreen does.
  connect(set_, &QRadioButton::clicked, this, &CTimeOnOffDialog::EnableControls);
  connect(cancel_, &QRadioButton::clicked, this, &CTimeOnOffDialog::EnableControls);
  connect(button_, &QPushButton::clicked, this, &CTimeOnOffDialog::OnSet);
  setFixedSize(320, 220);
  // A blank record gives the controls, the target and the button text a defined state until the
  // opener loads a real screen.
  LoadScreen(ScreenRecord{}, 0);
}

void CTimeOnOffDialog::LoadScreen(const ScreenRecord& screen, int mode) {
  FillCommTarget(screen, target_);
  sendType_ = screen.SendType;
  mode_ = mode;
  (screen.OnOffTime.IsTimeOnOff != 0 ? set_ : cancel_)->setChecked(true);
  ShowPeriods(rows_, screen.OnOffTime);
  // In mode 1 the button only checks and closes, so it takes the text that the other dialog uses
  // for OK.
  button_->setText(mode == 1 ? LangText(u"PUBLIC", u"1000") : Text(u"1008"));
  // Has to come last: ShowPeriods can enable a row through the toggled signal, which ignores the
  // radio choice. With cancel chosen and a period ticked, this call disables the row again.
  EnableControls();
}

int CTimeOnOffDialog::radio() const { return set_->isChecked() ? 1 : 0; }

// The rows are stored with cancel chosen as well, so the times are not lost; IsTimeOnOff alone
// carries the choice. PeriodFields holds member pointers, which let one loop reach the separately
// named fields of each period.
void CTimeOnOffDialog::StoreInto(ScreenRecord& screen) const {
  OnOffTimeInfo& info = screen.OnOffTime;
  info.IsTimeOnOff = radio();
  PowerSchedule s{};
  RowsToSchedule(rows_, s);
  using F = PeriodFields<OnOffTimeInfo>;
  for (int n = 0; n < 3; ++n) {
    info.*F::flag[n] = s.enabled[n];
    info.*F::startHour[n] = s.startHour[n];
    info.*F::startMinute[n] = s.startMinute[n];
    info.*F::endHour[n] = s.endHour[n];
    info.*F::endMinute[n] = s.endMinute[n];
  }
}

// A period's pickers need both the set choice and the tick. The ticks themselves are kept while
// disabled, so going from cancel back to set restores the earlier selection.
void CTimeOnOffDialog::EnableControls() {
  const bool on = set_->isChecked();
  for (int n = 0; n < 3; ++n) {
    rows_.check[n]->setEnabled(on);
    rows_.SetPeriodEnabled(n, on && rows_.check[n]->isChecked());
  }
}

void CTimeOnOffDialog::OnSet() {
  if (PeriodsRefused(rows_)) return;
  if (mode_ == 1) {
    accept();
    return;
  }
  // With cancel chosen the schedule keeps its zeros and no period is enabled, whatever the rows
  // show.
  PowerSchedule s{};
  if (set_->isChecked()) RowsToSchedule(rows_, s);
  // The call keeps the window responsive; a second Set must not start meanwhile.
  button_->setEnabled(false);
  const auto report = [this](int code, int l) { emit statusEvent(code, l); };
  if (ReportedCall(report, 24, 25, 26, [&] { return SettingsSeams().timePower(target_, s); }) == 0)
    ShowUsbDiskNotice(sendType_);
  // Sending does not close the dialog, so the button must work again for another try.
  button_->setEnabled(true);
}

CTimeOnOffLedSetDialog::CTimeOnOffLedSetDialog(PowerSchedule* schedule, QWidget* parent)
    : QDialog(parent), schedule_(schedule) {
  setObjectName(QStringLiteral("CTimeOnOffLedSetDialog"));
  BuildRows(this, {1373, 1374, {1541, 1542}, {1096, 1097, 1098}, {1117, 1119, 1121}, {1118, 1120, 1122}}, set_,
            cancel_, rows_);
  auto* ok = MakeControl<QPushButton>(this, 1, QRect(110, 180, 80, 26));
  ok->setText(LangText(u"PUBLIC", u"1000"));
  ok->setDefault(true);
  auto* no = MakeControl<QPushButton>(this, 2, QRect(210, 180, 80, 26));
  no->setText(LangText(u"PUBLIC", u"1001"));
  connect(ok, &QPushButton::clicked, this, &CTimeOnOffLedSetDialog::OnSet);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(380, 220);
  // The balloon points at the button that opened it.
  pointerAt_ = height() / 2;
  if (parent)
    pointerAt_ = PointBalloonAt(this, parent, pointerAt_);
  else
    MakeBalloonWindow(this, pointerAt_);
  // TimeRadio is 0 for set and 1 for cancel, the reverse of CTimeOnOffDialog::radio.
  const OnOffTimeSettings s = ReadOnOffTimeSettings();
  (s.TimeRadio == 0 ? set_ : cancel_)->setChecked(true);
  for (int n = 0; n < 3; ++n) {
    rows_.check[n]->setChecked(s.CheckTime[n] != 0);
    rows_.start[n]->setTime(PickerTime(s.ONTimeHour[n], s.ONTimeMinute[n]));
    rows_.end[n]->setTime(PickerTime(s.OFFTimeHour[n], s.OFFTimeMinute[n]));
  }
  // setChecked emits toggled only on a change, so a period that stays unticked gets no signal and
  // needs this call. The radio choice plays no part in enabling here.
  rows_.EnableByChecks();
}

// The schedule is filled from the rows even with cancel chosen, so the opener must also read
// radio(). After a reject radio_ is still 0, the value for set, so the dialog's result has to be
// tested first.
void CTimeOnOffLedSetDialog::OnSet() {
  if (PeriodsRefused(rows_)) return;
  OnOffTimeSettings s;
  s.TimeRadio = radio_ = set_->isChecked() ? 0 : 1;
  PowerSchedule p{};
  RowsToSchedule(rows_, p);
  for (int n = 0; n < 3; ++n) {
    s.CheckTime[n] = p.enabled[n];
    s.ONTimeHour[n] = p.startHour[n];
    s.ONTimeMinute[n] = p.startMinute[n];
    s.OFFTimeHour[n] = p.endHour[n];
    s.OFFTimeMinute[n] = p.endMinute[n];
  }
  WriteOnOffTimeSettings(s);
  if (schedule_) *schedule_ = p;
  accept();
}

void CTimeOnOffLedSetDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintBalloon(p, rect(), pointerAt_);
}

}  // namespace orvane
