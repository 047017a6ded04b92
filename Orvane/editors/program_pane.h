// CProgramDialog: the program pane of the editor page. It edits the selected
// program's name, how long it plays each turn (a number of plays or seconds)
// and its play schedule (a daily time window, a date range, weekdays). The
// schedule group slides away while the schedule is off.
#pragma once

#include "editors/property_pane.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace orvane {

class CProgramDialog : public PropertyPane {
  Q_OBJECT
 public:
  CProgramDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;

  // The pause after each step of the schedule slide, in ms (20; tests set 0).
  static int slidePauseMs;
  bool scheduleExpanded() const { return expanded_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // The framework's read-back of the two numbers: an empty or out-of-range
  // field is reported and leaves its pane value as it was.
  void ReadBack();
  void PlayModeRules(bool byCount);
  void SlideScheduleGroup(bool expand);
  void OnName();
  void OnPlayMode(int mode);
  void OnDurationTyped();
  void OnCountTyped();
  void OnDurationArrow(int delta);
  void OnCountArrow(int delta);
  void OnSchedule();
  void OnSwitch(int which);
  void OnTime(bool start);
  void OnDate(bool start);
  void OnWeekday(int day);
  QList<QWidget*> SwitchControls(int which) const;

  QLabel* nameLabel_;
  QLineEdit* name_;
  QLabel* playLabel_;
  QRadioButton* byCount_;
  QRadioButton* byDuration_;
  QLineEdit* duration_;
  QLineEdit* count_;
  QWidget* durationArrows_;
  QWidget* countArrows_;
  QLabel* countUnit_;
  QLabel* durationUnit_;
  QCheckBox* schedule_;
  QGroupBox* group_;
  QCheckBox* switches_[3];  // time 1027, date 1028, weekdays 1031
  QLabel* rowLabels_[4];    // 1069, 1070, 1071, 1072
  QTimeEdit* times_[2];     // 1054, 1055
  QDateEdit* dates_[2];     // 1056, 1057
  QCheckBox* days_[7];      // 1058 Monday .. 1064 Sunday
  QString title_;
  int durationValue_ = 0;
  int countValue_ = 0;
  bool expanded_ = true;
};

}  // namespace orvane
