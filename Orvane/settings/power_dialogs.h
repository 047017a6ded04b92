// The timed power dialogs. CTimeOnOffDialog edits one screen's timed power:
// in mode 0 its Set sends the schedule to the controller; in mode 1 (the
// USB-disk export) Set only checks and closes. Its opener copies the values
// back into the screen however it closed. The send page's
// CTimeOnOffLedSetDialog keeps its choice in "setting.cfg" and hands a
// schedule and a set/cancel choice back.
#pragma once

#include <QDialog>

#include "model/screen_record.h"
#include "settings/schedule_controls.h"
#include "tivrel.h"

class QPushButton;
class QRadioButton;

namespace orvane {

class CTimeOnOffDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CTimeOnOffDialog(QWidget* parent = nullptr);

  // Before the run: the link and the values of the screen; mode 0 sends,
  // mode 1 checks only.
  void LoadScreen(const ScreenRecord& screen, int mode);
  // After the run: the values shown, into the screen's timed power.
  void StoreInto(ScreenRecord& screen) const;
  int radio() const;  // 0 cancel timed power, 1 set timed power

  void OnSet();  // button 1346

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 private:
  void EnableControls();

  CommTarget target_{};
  int sendType_ = 0, mode_ = 0;
  QRadioButton* set_;
  QRadioButton* cancel_;
  PeriodRows rows_;
  QPushButton* button_;
};

class CTimeOnOffLedSetDialog : public QDialog {
  Q_OBJECT
 public:
  // schedule: the caller's, filled completely on OK.
  explicit CTimeOnOffLedSetDialog(PowerSchedule* schedule, QWidget* parent = nullptr);

  int radio() const { return radio_; }  // 0 set timed power, 1 cancel
  void OnSet();                         // OK (1)

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PowerSchedule* schedule_;
  int pointerAt_ = 0;  // the balloon's pointer on its right edge
  int radio_ = 0;
  QRadioButton* set_;
  QRadioButton* cancel_;
  PeriodRows rows_;
};

}  // namespace orvane
