/*
 * Shows the selected ProgramRecord in the controls and writes the operator's edits straight back
 * into it. LoadPane fills the controls; after that each edit handler fetches the record again,
 * gives up when no program is selected, and runs ReadBack before it writes its own field. ReadBack
 * keeps the last accepted numbers in durationValue_ and countValue_, which the typing and arrow
 * handlers copy to the record. The schedule controls are moved by relative steps, so expanded_
 * must agree with where they stand.
 */
#include "editors/program_pane.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QThread>
#include <QTimeEdit>
#include <algorithm>
#include <optional>

#include "editors/editor_hooks.h"
#include "editors/pane_controls.h"
#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "widgets/control_texts.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

// A slide has 13 pauses (5 for the check box, 4 for the group, 4 for the rows), so 20 ms holds the
// calling thread for at least 260 ms.
int CProgramDialog::slidePauseMs = 20;

namespace {

// Indexed like days_, so Sunday comes last although it has the lowest bit. Monday to Friday is 2 +
// 4 + 8 + 16 + 32 = 62.
constexpr int kDayBits[7] = {2, 4, 8, 16, 32, 64, 1};  // Monday .. Saturday, Sunday

bool ShowableTime(int h, int m, int s) { return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59; }

bool ShowableDate(int y, int m, int d) {
  // 1900 matches the minimum date set on the pickers. isValid() catches what the ranges let
  // through, such as 30 February.
  return y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= 31 && QDate(y, m, d).isValid();
}

}  // namespace

CProgramDialog::CProgramDialog(QWidget* parent, Project& project)
    : PropertyPane(parent, project, LangTextsOrder::ProgramDialog, "CProgramDialog") {
  nameLabel_ = MakeControl<QLabel>(this, 1075, QRect(16, 36, 92, 24));
  name_ = MakeControl<QLineEdit>(this, 1029, QRect(110, 36, 220, 24));
  name_->setMaxLength(63);
  // textEdited, unlike textChanged, is not emitted by setText, so LoadPane can fill the edit
  // without running OnName. The number edits rely on the same rule.
  connect(name_, &QLineEdit::textEdited, this, &CProgramDialog::OnName);

  playLabel_ = MakeControl<QLabel>(this, 1076, QRect(16, 62, 92, 24));
  byCount_ = MakeControl<QRadioButton>(this, 1077, QRect(110, 62, 96, 24));
  // Three digits allow up to 999, so the limit of 255 is left to ReadBack.
  count_ = MakeNumberEdit(this, 1032, 3);
  count_->setGeometry(206, 62, 44, 24);
  countArrows_ = UpDown(this, 1053, QRect(250, 62, 16, 24), [this](int d) { OnCountArrow(d); });
  countUnit_ = MakeControl<QLabel>(this, 1521, QRect(270, 62, 44, 24));
  // The play time's choice stands under the count's: a unit beside the
  // count would read as the next value's label.
  byDuration_ = MakeControl<QRadioButton>(this, 1078, QRect(110, 88, 96, 24));
  duration_ = MakeNumberEdit(this, 1030, 5);
  duration_->setGeometry(206, 88, 54, 24);
  durationArrows_ = UpDown(this, 1052, QRect(260, 88, 16, 24), [this](int d) { OnDurationArrow(d); });
  durationUnit_ = MakeControl<QLabel>(this, 1522, QRect(280, 88, 44, 24));
  connect(byCount_, &QRadioButton::clicked, this, [this] { OnPlayMode(0); });
  connect(byDuration_, &QRadioButton::clicked, this, [this] { OnPlayMode(1); });
  connect(duration_, &QLineEdit::textEdited, this, &CProgramDialog::OnDurationTyped);
  connect(count_, &QLineEdit::textEdited, this, &CProgramDialog::OnCountTyped);

  schedule_ = MakeControl<QCheckBox>(this, 1073, QRect(16, 114, 240, 22));
  // The controls are created at their expanded places; this check and the initial expanded_ = true
  // match that.
  schedule_->setChecked(true);
  connect(schedule_, &QCheckBox::clicked, this, &CProgramDialog::OnSchedule);
  group_ = MakeControl<QGroupBox>(this, 1074, QRect(10, 138, 498, 171));
  // The rows are children of the pane, not of the group box, so the box goes to the bottom of the
  // stack and does not cover them.
  group_->lower();

  static const int switchIds[3] = {1027, 1028, 1031};
  static const int rowY[3] = {162, 216, 268};
  for (int i = 0; i < 3; ++i) {
    switches_[i] = MakeControl<QCheckBox>(this, switchIds[i], QRect(24, rowY[i], 84, 24));
    connect(switches_[i], &QCheckBox::clicked, this, [this, i] { OnSwitch(i); });
  }
  for (int i = 0; i < 2; ++i) {
    // A row's labels stand against their values (mirrored right to left).
    rowLabels_[i] = MakeControl<QLabel>(this, 1069 + i, QRect(110 + 194 * i, rowY[0], 80, 24));
    rowLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    times_[i] = MakeControl<QTimeEdit>(this, 1054 + i, QRect(190 + 194 * i, rowY[0], 96, 24));
    times_[i]->setDisplayFormat(QStringLiteral("HH:mm"));
    connect(times_[i], &QTimeEdit::timeChanged, this, [this, i] { OnTime(i == 0); });
    rowLabels_[2 + i] = MakeControl<QLabel>(this, 1071 + i, QRect(110 + 194 * i, rowY[1], 80, 24));
    rowLabels_[2 + i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dates_[i] = MakeControl<QDateEdit>(this, 1056 + i, QRect(190 + 194 * i, rowY[1], 112, 24));
    dates_[i]->setCalendarPopup(true);
    dates_[i]->setMinimumDate(QDate(1900, 1, 1));
    connect(dates_[i], &QDateEdit::dateChanged, this, [this, i] { OnDate(i == 0); });
  }
  for (int d = 0; d < 7; ++d) {
    // Ids and columns follow the day order of kDayBits, so d serves as the index for both.
    days_[d] = MakeControl<QCheckBox>(this, 1058 + d, QRect(110 + 57 * d, rowY[2], 56, 24));
    connect(days_[d], &QCheckBox::clicked, this, [this, d] { OnWeekday(d); });
  }
  // The values stay disabled until LoadPane or OnSwitch finds their switch on; the switches
  // themselves stay enabled.
  for (QWidget* w : SwitchControls(0) + SwitchControls(1) + SwitchControls(2)) w->setEnabled(false);
  // Last, because it sets texts on controls that must all exist by now.
  LoadLangTexts();
}

void CProgramDialog::LoadLangTexts() {
  const std::pair<QWidget*, const char16_t*> texts[] = {
      {nameLabel_, u"1000"},   {playLabel_, u"1001"},   {byCount_, u"1002"},     {byDuration_, u"1003"},
      {countUnit_, u"1004"},   {durationUnit_, u"1005"}, {schedule_, u"1006"},    {switches_[0], u"1007"},
      {rowLabels_[0], u"1008"}, {rowLabels_[1], u"1009"}, {switches_[1], u"1010"}, {rowLabels_[2], u"1011"},
      {rowLabels_[3], u"1012"}, {switches_[2], u"1013"}, {days_[0], u"1014"},     {days_[1], u"1015"},
      {days_[2], u"1016"},     {days_[3], u"1017"},     {days_[4], u"1018"},     {days_[5], u"1019"},
      {days_[6], u"1020"}};
  for (const auto& [control, key] : texts) SetDlgItemLangText(control, u"IDD_PROGRAM_DIALOG", key);
  // The title is no control: paintEvent draws it, hence the update() after a language change.
  title_ = LangText(u"IDD_PROGRAM_DIALOG", u"1021");
  update();
}

QList<QWidget*> CProgramDialog::SwitchControls(int which) const {
  if (which == 0) return {rowLabels_[0], rowLabels_[1], times_[0], times_[1]};
  if (which == 1) return {rowLabels_[2], rowLabels_[3], dates_[0], dates_[1]};
  QList<QWidget*> days;
  for (QCheckBox* d : days_) days << d;
  return days;
}

void CProgramDialog::PlayModeRules(bool byCount) {
  // Only the chosen mode can be edited. The other number stays in its edit, and ReadBack still
  // reads it.
  duration_->setEnabled(!byCount);
  durationArrows_->setEnabled(!byCount);
  count_->setEnabled(byCount);
  countArrows_->setEnabled(byCount);
}

void CProgramDialog::LoadPane() {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  // Loading runs no edit handler.
  std::optional<QSignalBlocker> blocks[4];
  // Only the pickers need blocking: timeChanged and dateChanged also fire when code sets a value,
  // while the textEdited and clicked signals of the other controls do not.
  blocks[0].emplace(times_[0]);
  blocks[1].emplace(times_[1]);
  blocks[2].emplace(dates_[0]);
  blocks[3].emplace(dates_[1]);
  name_->setText(TextOf(p->ProgramName));
  // The checked button of an exclusive pair cannot be unchecked directly, so it is the
  // setChecked(true) among these two calls that switches the pair. Any StopType other than 0 shows
  // as play time.
  byCount_->setChecked(p->StopType == 0);
  byDuration_->setChecked(p->StopType != 0);
  // Taken from the record, not from the edits, so a later rejected entry falls back to this
  // program's numbers and not to those of the one shown before.
  durationValue_ = p->PlayTime;
  countValue_ = p->LoopCount;
  duration_->setText(QString::number(p->PlayTime));
  count_->setText(QString::number(p->LoopCount));
  PlayModeRules(p->StopType == 0);
  schedule_->setChecked(p->IsProgramTiming != 0);
  const int32_t switches[3] = {p->IsTime, p->IsDate, p->IsWeek};
  for (int i = 0; i < 3; ++i) {
    switches_[i]->setChecked(switches[i] != 0);
    for (QWidget* w : SwitchControls(i)) w->setEnabled(switches[i] != 0);
  }
  // A stored time or date that cannot be shown is reported; its picker
  // shows a neutral value and writes nothing until the operator changes it,
  // so that no earlier program's value is carried over.
  bool unshowable = false;
  const ProgramRecord& r = *p;
  const int times[2][3] = {{r.StartHour, r.StartMinute, r.StartSecond}, {r.EndHour, r.EndMinute, r.EndSecond}};
  const int dates[2][3] = {{r.StartYear, r.StartMonth, r.StartDay}, {r.EndYear, r.EndMonth, r.EndDay}};
  for (int i = 0; i < 2; ++i) {
    if (ShowableTime(times[i][0], times[i][1], times[i][2])) {
      times_[i]->setTime(QTime(times[i][0], times[i][1], times[i][2]));
    } else {
      times_[i]->setTime(QTime(0, 0));
      unshowable = true;
    }
    if (ShowableDate(dates[i][0], dates[i][1], dates[i][2])) {
      dates_[i]->setDate(QDate(dates[i][0], dates[i][1], dates[i][2]));
    } else {
      dates_[i]->setDate(QDate::currentDate());
      unshowable = true;
    }
  }
  for (int d = 0; d < 7; ++d) days_[d]->setChecked((p->WeekVaule & kDayBits[d]) != 0);
  // From here on a changed picker writes to the record again.
  for (auto& b : blocks) b.reset();
  SlideScheduleGroup(p->IsProgramTiming != 0);
  update();
  // Told last, when the pane already shows the whole program.
  if (unshowable) Hooks().messageBox(LangText(u"IDD_PROGRAM_DIALOG", u"1022"), MB_OK | MB_ICONEXCLAMATION);
}

void CProgramDialog::ReadBack() {
  // Typing accepts 0, while the arrows stop at 1. Typing 300 as a count passes 3 and 30, then 300
  // is reported and countValue_ stays 30.
  if (const auto n = ReadNumberEdit(duration_, 0, 65535)) durationValue_ = *n;
  if (const auto n = ReadNumberEdit(count_, 0, 255)) countValue_ = *n;
}

void CProgramDialog::OnName() {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  SetText(p->ProgramName, name_->text().left(63));
  emit refreshNodeText();
}

void CProgramDialog::OnPlayMode(int mode) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  PlayModeRules(mode == 0);
  // Only the mode changes; PlayTime and LoopCount are both kept, so switching back finds the
  // earlier number.
  p->StopType = mode;
  MarkModified();
}

void CProgramDialog::OnDurationTyped() {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  // After a rejected entry this writes the last accepted value again, while the edit keeps the
  // text as typed.
  p->PlayTime = durationValue_;
  MarkModified();
}

void CProgramDialog::OnCountTyped() {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  p->LoopCount = countValue_;
  MarkModified();
}

void CProgramDialog::OnDurationArrow(int delta) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  // ReadBack has just taken the typed text, so the step starts from it, or from the last accepted
  // value if the text was rejected. At 65535 a step up stays there; at 1 a step down stays at 1.
  durationValue_ = std::clamp(durationValue_ + delta, 1, 65535);
  duration_->setText(QString::number(durationValue_));
  p->PlayTime = durationValue_;
  MarkModified();
}

void CProgramDialog::OnCountArrow(int delta) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  countValue_ = std::clamp(countValue_ + delta, 1, 255);
  // Replaces a rejected text too. setText does not run OnCountTyped, so the record is written
  // here.
  count_->setText(QString::number(countValue_));
  p->LoopCount = countValue_;
  MarkModified();
}

void CProgramDialog::OnSchedule() {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  // The check box has already changed when clicked arrives, so paintEvent draws the new state
  // during the slide. The switches, times, dates and weekdays in the record stay as they are.
  SlideScheduleGroup(schedule_->isChecked());
  p->IsProgramTiming = schedule_->isChecked() ? 1 : 0;
  MarkModified();
  update();
}

void CProgramDialog::OnSwitch(int which) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  const bool on = switches_[which]->isChecked();
  for (QWidget* w : SwitchControls(which)) w->setEnabled(on);
  int32_t* field = which == 0 ? &p->IsTime : which == 1 ? &p->IsDate : &p->IsWeek;
  // No change, no modified mark. The comparison is with exactly 0 or 1, so another stored non-zero
  // value counts as different.
  if (*field == (on ? 1 : 0)) return;
  *field = on ? 1 : 0;
  MarkModified();
}

void CProgramDialog::OnTime(bool start) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  const QTime t = times_[start ? 0 : 1]->time();
  // h[1] and h[2] reach the minute and the second, so ProgramRecord must keep hour, minute and
  // second as adjacent int32_t fields in this order, for the start and for the end.
  int32_t* h = start ? &p->StartHour : &p->EndHour;
  // The picker shows hours and minutes: the stored seconds stay, unless
  // they could not be shown.
  h[0] = t.hour();
  h[1] = t.minute();
  // A stored 45 survives a change of the hour, while a stored 75 becomes 0.
  if (h[2] < 0 || h[2] > 59) h[2] = 0;
  MarkModified();
}

void CProgramDialog::OnDate(bool start) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  const QDate d = dates_[start ? 0 : 1]->date();
  // Year, month and day are reached through y[0] to y[2], so they must be adjacent and in this
  // order, as for the times.
  int32_t* y = start ? &p->StartYear : &p->EndYear;
  y[0] = d.year();
  y[1] = d.month();
  y[2] = d.day();
  MarkModified();
}

void CProgramDialog::OnWeekday(int day) {
  ProgramRecord* p = selectedProgram();
  if (!p) return;
  ReadBack();
  // Touches only this day's bit: clearing Monday in 62 leaves 60.
  if (days_[day]->isChecked())
    p->WeekVaule |= kDayBits[day];
  else
    p->WeekVaule &= ~kDayBits[day];
  MarkModified();
}

void CProgramDialog::SlideScheduleGroup(bool expand) {
  // The moves are relative, so a second slide the same way would push the controls past their
  // places. Over a full slide the check box travels 5 * 36 = 180, the group 4 * 140 = 560 and the
  // rows 4 * 50 = 200 pixels.
  if (expand == expanded_) return;
  expanded_ = expand;
  // The switches, labels, pickers and day boxes of the three rows. Each id must name a child made
  // in the constructor, because the findChild result is used directly; a new control in a row has
  // to be added here to move with it.
  static const int order[18] = {1027, 1069, 1070, 1054, 1055, 1028, 1071, 1072, 1056,
                                1057, 1031, 1058, 1059, 1060, 1061, 1062, 1063, 1064};
  // Both corners belong to the rectangle, which makes it 512 x 202 pixels around the expanded
  // group.
  const QRect fixed(QPoint(2, 112), QPoint(513, 313));
  // Nobody sees the slide of a pane that is not on screen (the first
  // program is loaded behind the splash): its controls go to their places
  // without the pauses.
  const bool shown = isVisible();
  auto pause = [this, shown] {
    if (!shown) return;
    // repaint() draws at once; update() would wait for the event loop, which the sleep holds up,
    // and the steps in between would not be seen.
    repaint();
    QThread::msleep(static_cast<unsigned long>(slidePauseMs));
  };
  auto step = [&](QWidget* w, int dx, int dy) {
    w->move(w->pos() + QPoint(dx, dy));
    pause();
  };
  auto moveRows = [&](int dy) {
    for (int s = 0; s < 4; ++s) {
      for (int id : order) {
        QWidget* w = findChild<QWidget*>(QStringLiteral("c%1").arg(id));
        w->move(w->pos() + QPoint(0, dy));
      }
      // One pause after all 18 controls have moved, so the rows travel as one block.
      pause();
    }
  };
  if (expand) {
    for (int s = 0; s < 5; ++s) step(schedule_, 0, -36);
    update(fixed);
    for (int s = 0; s < 4; ++s) step(group_, -140, 0);
    moveRows(-50);
  } else {
    // The reverse order of expanding: rows, group, then the check box. The distances must stay the
    // exact opposites of those above, or the controls drift with every on and off.
    update(fixed);
    moveRows(50);
    for (int s = 0; s < 4; ++s) step(group_, 140, 0);
    for (int s = 0; s < 5; ++s) step(schedule_, 0, 36);
  }
}

void CProgramDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinWindowPanel(title_, true, false, this, p);
  // The two lines separate the rows of the expanded schedule: 199 lies between the time row (162
  // to 186) and the date row at 216, and 253 between the date row and the weekdays at 268.
  if (!schedule_->isChecked()) return;
  p.setPen(QPen(SkinColor(SkinPageColor(SKIN_FRAME)), 1));
  p.drawLine(60, 199, 500, 199);
  p.drawLine(60, 253, 500, 253);
}

}  // namespace orvane
