/*
 * Sends a timed lock, or its cancellation, to the current screen's controller and notes the
 * outcome in the screen's record. Both buttons go through Command, which fills the target, makes
 * the call and passes progress on through statusEvent; the record changes only when that call
 * returned 0. The pickers do not follow the current screen by themselves, so PreparePage has to
 * run again when another screen becomes current.
 */
#include "settings/locker_page.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimeEdit>

#include "core/lang.h"
#include "core/window_messages.h"
#include "model/current_screen.h"
#include "settings/schedule_controls.h"
#include "settings/settings_controls.h"
#include "settings/settings_hooks.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

CLedLockerDialog::CLedLockerDialog(QWidget* parent)
    : QWidget(parent), LangTextsUser(LangTextsOrder::LedLockerDialog) {
  setObjectName(QStringLiteral("CLedLockerDialog"));
  label_ = MakeControl<QLabel>(this, 1398, QRect(200, 180, 400, 28));
  date_ = MakeControl<QDateEdit>(this, 1117, QRect(200, 214, 190, 30));
  date_->setCalendarPopup(true);
  // Today's date stands until PreparePage finds a valid date in a record.
  date_->setDate(QDate::currentDate());
  time_ = MakeTimePicker(this, 1118, QRect(410, 214, 190, 30));
  set_ = MakeControl<QPushButton>(this, 1399, QRect(200, 300, 190, 36));
  cancel_ = MakeControl<QPushButton>(this, 1400, QRect(410, 300, 190, 36));
  back_ = MakeControl<QPushButton>(this, 1401, QRect(4, 2, 48, 32));
  back_->setText(QStringLiteral("<"));
  connect(set_, &QPushButton::clicked, this, &CLedLockerDialog::OnSetLock);
  connect(cancel_, &QPushButton::clicked, this, &CLedLockerDialog::OnCancelLock);
  connect(back_, &QPushButton::clicked, this, [this] { emit showPage(PAGE_LED_LOCKER, 0); });
  LoadLangTexts();
}

void CLedLockerDialog::LoadLangTexts() {
  label_->setText(LangText(u"IDD_LEDLOCKER_DIALOG", u"1000"));
  set_->setText(LangText(u"IDD_LEDLOCKER_DIALOG", u"1001"));
  cancel_->setText(LangText(u"IDD_LEDLOCKER_DIALOG", u"1002"));
  back_->setToolTip(LangText(u"PUBLIC", u"1004"));
  update();
}

void CLedLockerDialog::PreparePage() {
  const ScreenRecord* screen = GetCurrentScreen();
  if (!screen) return;
  const QDate date(screen->Year, screen->Month, screen->Day);
  if (date.isValid()) date_->setDate(date);
  time_->setTime(PickerTime(screen->Hour, screen->Minute));
}

// Runs a lock command for the current screen with button disabled; true on
// success.
bool CLedLockerDialog::Command(QPushButton* button, int before, const std::function<int(const CommTarget&)>& call) {
  ScreenRecord* screen = GetCurrentScreen();
  if (!screen) return false;
  // The button is disabled before the call and enabled again on success and failure alike, so one
  // click cannot start the same command twice.
  button->setEnabled(false);
  CommTarget target{};
  FillCommTarget(*screen, target);
  const auto report = [this](int code, int l) { emit statusEvent(code, l); };
  // The status codes run on from before: 34, 35 and 36 for setting a lock, 37, 38 and 39 for
  // cancelling it, so the two groups do not overlap.
  const bool ok = ReportedCall(report, before, before + 1, before + 2, [&] { return call(target); }) == 0;
  button->setEnabled(true);
  return ok;
}

// Reads the pickers once, so the question, the call and the stored values all use the same moment.
// Seconds are dropped for the comparison: 10:30 chosen at 10:30:20 counts as passed and brings up
// the question.
void CLedLockerDialog::OnSetLock() {
  const QDate d = date_->date();
  const QTime t = time_->time();
  // A lock whose time has passed locks the screen at once: the operator
  // confirms it first.
  if (QDateTime(d, QTime(t.hour(), t.minute())) <= QDateTime::currentDateTime() &&
      SettingsSeams().messageBox(LangText(u"IDD_LEDLOCKER_DIALOG", u"1004"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  const bool ok = Command(set_, 34, [&](const CommTarget& target) {
    return SettingsSeams().timeLocker(target, d.year(), d.month(), d.day(), t.hour(), t.minute());
  });
  if (!ok) return;
  ScreenRecord* screen = GetCurrentScreen();
  screen->Year = d.year(), screen->Month = d.month(), screen->Day = d.day();
  screen->Hour = t.hour(), screen->Minute = t.minute();
  // LockState 2 stands for an accepted timed lock; OnCancelLock writes 1.
  screen->LockState = 2;
  ShowUsbDiskNotice(screen->SendType);
}

void CLedLockerDialog::OnCancelLock() {
  if (!Command(cancel_, 37, [](const CommTarget& target) { return SettingsSeams().cancelLocker(target); })) return;
  ScreenRecord* screen = GetCurrentScreen();
  // The stored date and time are left alone, so PreparePage offers them again after a cancel.
  screen->LockState = 1;
  ShowUsbDiskNotice(screen->SendType);
}

void CLedLockerDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinTitleBar(LangText(u"IDD_LEDLOCKER_DIALOG", u"1003"), this, nullptr, p);
  DrawSkinPanel(QString(), false, true, p, QRect(QPoint(120, 40), QPoint(680, 540)));
}

}  // namespace orvane
