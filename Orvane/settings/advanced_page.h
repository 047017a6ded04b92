// CAdvancedSetDialog, the advanced tab of the screen-parameter window: the
// drive timing of a full-colour controller (shift clock, blanking, refresh
// multiplier, gray levels and mode) and the three gammas of the selected
// screen, the two timing estimates, and the Set that sends them.
#pragma once

#include <QWidget>

#include "core/lang.h"
#include "model/screen_record.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orvane {

class CAdvancedSetDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CAdvancedSetDialog(QWidget* parent);

  // The window hands the page a screen: lists, sliders, estimates and the
  // layout of the screen's family. Null empties the page's screen.
  void ShowScreen(ScreenRecord* screen);
  ScreenRecord* screen() const { return screen_; }
  void LoadLangTexts() override;
  void LoadScreen();  // the layout of the screen's family
  void UpdateEstimates();
  void OnSet();

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnGammaMoved();
  void SetSliders(int red, int green, int blue);

  ScreenRecord* screen_ = nullptr;
  QGroupBox* performance_;
  QGroupBox* colour_;
  QLabel* labels_[10] = {};
  QComboBox* clock_;
  QComboBox* blanking_;
  QComboBox* refresh_;
  QComboBox* grayLevel_;
  QComboBox* grayMode_;
  QLineEdit* rate_;
  QLineEdit* efficiency_;
  QSlider* sliders_[3] = {};
  QLineEdit* gammaEdits_[3] = {};
  QPushButton* presets_[3] = {};
  QPushButton* set_;
  QList<QWidget*> colourControls_;  // hidden for the KX-P family
};

}  // namespace orvane
