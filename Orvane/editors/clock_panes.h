// The content panes of the digital clock, dial clock, timer and sensor
// kinds. Each edits its area's payload record in place.
#pragma once

#include "editors/content_pane.h"

class QRadioButton;
class QTimeEdit;
class QDateEdit;

namespace orvane {

class CDigitalClockDialog : public ContentPane {
  Q_OBJECT
 public:
  CDigitalClockDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;
  // Grows the area to the size the clock's texts need (never shrinks it);
  // tells the position pane and the preview when it grew.
  void FitAreaToClock();

 private:
  DigitalClockRecord* clock() const { return record<DigitalClockRecord>(); }
  QLabel* labels_[8];
  QComboBox *dates_, *times_, *weeks_, *sign_;
  CColorPicker* colours_[4];
  QCheckBox* checks_[7];
  QRadioButton* lines_[2];
  QTimeEdit* offset_;
  QLineEdit* text_;
  FontGroup font_;
};

class CClockDialog : public ContentPane {
  Q_OBJECT
 public:
  CClockDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;

 private:
  ClockAreaParams* clock() const { return record<ClockAreaParams>(); }
  QLabel* labels_[8];
  QLabel *secondHandLabel_, *textLabel_, *fontLabel_;
  QComboBox *shape_, *sign_, *hourMarks_, *hourSize_, *minuteMarks_, *minuteSize_;
  QTimeEdit* offset_;
  CColorPicker* colours_[6];
  QLineEdit* text_;
  FontGroup font_;
};

class CTimeDialog : public ContentPane {
  Q_OBJECT
 public:
  CTimeDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;

 private:
  TimerAreaParams* timer() const { return record<TimerAreaParams>(); }
  QLabel* labels_[6];
  QComboBox* format_;
  CColorPicker *countColour_, *textColour_;
  QDateEdit* date_;
  QTimeEdit* time_;
  QCheckBox* parts_[4];
  QRadioButton* lines_[2];
  QLineEdit* text_;
  FontGroup font_;
};

class CTemperatureDialog : public ContentPane {
  Q_OBJECT
 public:
  CTemperatureDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;
  // Refills the unit list with the units of the kind; the selection stays.
  void FillUnitList(int kind);

 private:
  SensorAreaParams* sensor() const { return record<SensorAreaParams>(); }
  void OnKind(int kind);
  void OnCorrectionStep(int tenths);
  void OnThresholdStep(int delta);
  QLabel* labels_[9];
  QRadioButton *kinds_[3], *lines_[2];
  QComboBox *units_, *precision_, *alarm_;
  QLineEdit *correction_, *threshold_, *text_;
  CColorPicker* colours_[4];
  FontGroup font_;
};

AreaPane* MakeDigitalClockPane(QWidget* parent, Project& project);
AreaPane* MakeClockPane(QWidget* parent, Project& project);
AreaPane* MakeTimePane(QWidget* parent, Project& project);
AreaPane* MakeTemperaturePane(QWidget* parent, Project& project);

}  // namespace orvane
