// The brightness dialogs. CTimeBrightnessSetDialog edits the current
// screen's brightness fields in place and sends them at once; on a
// four-level screen (single colour, standard module 8) it offers levels 0..3
// until the access code, typed into a hidden edit, widens them. The send
// page's CSetBrightnessSendDlg keeps its choice in "setting.cfg" and hands it
// back.
#pragma once

#include <QDialog>

#include "model/screen_record.h"
#include "settings/schedule_controls.h"
#include "tivrel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace orvane {

bool IsFourLevelScreen(const ScreenRecord& screen);

class CTimeBrightnessSetDialog : public QDialog {
  Q_OBJECT
 public:
  // screen: the current screen, which outlives the dialog.
  explicit CTimeBrightnessSetDialog(ScreenRecord* screen, QWidget* parent = nullptr);

  void OnSet();          // button 1434
  void OnCancelTimed();  // button 1435
  // The right double click: shows or hides the access-code edit (1684).
  void ToggleCodeEdit();

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void FillLevelLists(bool fourLevels);
  void ShowValues();
  void ShowModeControls();
  void ReadBack();
  void SendTimed(QPushButton* button);
  std::function<void(int, int)> Reporter();
  void OnCodeEntered();

  ScreenRecord* screen_;
  bool loading_ = false;
  QRadioButton* timed_;
  QRadioButton* manual_;
  QLabel* columns_[3];
  PeriodRows rows_;
  QSlider* level_;
  QLabel* ends_[2];
  QPushButton* set_;
  QPushButton* cancel_;
  QLineEdit* code_;
};

class CSetBrightnessSendDlg : public QDialog {
  Q_OBJECT
 public:
  enum Result { RESULT_EXIT = 0, RESULT_SET = 1, RESULT_CANCEL = 2 };
  // schedule: the caller's, filled on a timed Set.
  explicit CSetBrightnessSendDlg(BrightnessSchedule* schedule, QWidget* parent = nullptr);

  int resultCode() const { return result_; }
  int radio() const { return radio_; }  // 0 timed, 1 manual
  int level() const { return level_; }

  void OnSet();  // button 1354

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void LoadSettings();
  void SaveSettings();
  void ShowModeControls();

  BrightnessSchedule* schedule_;
  int result_ = RESULT_EXIT, radio_ = 0, level_ = 15;
  int pointerAt_ = 37;  // the balloon's pointer on its right edge
  QRadioButton* timed_;
  QRadioButton* manual_;
  QLabel* columns_[3];
  PeriodRows rows_;
  QSlider* slider_;
  QLabel* ends_[2];
  QPushButton* set_;
  QPushButton* cancel_;
  QPushButton* exit_;
};

}  // namespace orvane
