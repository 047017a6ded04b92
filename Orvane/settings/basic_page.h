// CBasicSetDialog, the basic tab of the screen-parameter window: the
// selected screen's name, card address, colour type, card family, module
// (standard or custom), OE and DA polarity and size in modules or pixels.
// Every change goes straight into the record; a change of size scales the
// screen's areas and logo, a change of colour type cleans up what the new
// type cannot show.
#pragma once

#include <QWidget>

#include "core/lang.h"
#include "model/screen_record.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orvane {

class Project;

class CBasicSetDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CBasicSetDialog(QWidget* parent, Project& project);

  // Loads the screen into the controls (the window then runs
  // OnModuleKindChanged); null empties the page's screen.
  void LoadScreen(ScreenRecord* screen);
  ScreenRecord* screen() const { return screen_; }
  void LoadLangTexts() override;

  void OnModuleKindChanged();
  void OnColorTypeChanged(int index);
  void OnStandardModuleChanged(int index);
  void OnCustomModuleChanged(int index);
  void OnPSeriesChanged();
  void OnSet();       // the screen's basic parameters to its controller
  void OnReadBack();  // the controller's settings become the screen's

 signals:
  void nameChanged();               // WM_SET_NODE_TEXT to the window
  void rebuildTabs(int wParam);     // WM_REBUILD_SETTING_TABS
  void reloadPages();               // WM_LOAD_PANE to the scan and advanced pages
  void screenResized(int width, int height);
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window
  void reloadWindow();                     // WM_LOAD_PANE to the window: every page anew

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lays the controls out (steps: the count and pixel up-down arrows).
  void PlaceControls(QWidget* const (&steps)[4]);
  void ShowSize();
  void SizeTail(int oldWidth, int oldHeight);
  void OnCountEdited(bool across);
  void OnCountStep(bool across, int delta, bool limited);
  void OnPixelsLeft(bool across);
  void FillModuleNames();
  void ApplyModelClass(int ledType);

  Project& project_;
  ScreenRecord* screen_ = nullptr;
  bool loading_ = false;
  QLabel* labels_[12] = {};
  QLineEdit* name_;
  QComboBox* card_;
  QComboBox* colour_;
  QCheckBox* pSeries_;
  QRadioButton* standard_;
  QRadioButton* custom_;
  QComboBox* standardModules_;
  QComboBox* customModules_;
  QComboBox* oe_;
  QComboBox* da_;
  QLineEdit* across_;
  QLineEdit* down_;
  QLineEdit* modules_;
  QLineEdit* width_;
  QLineEdit* height_;
  QLineEdit* pixels_;
  QToolButton* info_;
  QPushButton* readBack_;
  QPushButton* set_;
};

}  // namespace orvane
