// CScanSetDialog, the scan tab of the screen-parameter window for screens
// of custom modules: the scan kind and route (a built-in scan code or a user
// route file), the line decoder and the colour order of the selected screen,
// the Set that sends them with the route, and the import and export of user
// route files.
#pragma once

#include <QWidget>

#include "core/lang.h"
#include "model/screen_record.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orvane {

class CScanSetDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CScanSetDialog(QWidget* parent);

  // The window hands the page a screen (null empties it): kind, route list
  // and selection, decoder, the three route edits, then the layout.
  void ShowScreen(ScreenRecord* screen);
  ScreenRecord* screen() const { return screen_; }
  // WM_LOAD_PANE: 0 the layout of the screen's colour class; 1 a user route
  // saved or imported under name; 2 the tab came to the front.
  void LoadPane(int wParam, const QString& name = {});
  void LoadLangTexts() override;

  void FillRouteList(int kind);
  void OnSelchangeRoute(int index);
  void LayoutForColorClass();
  void ApplyScanSettings();
  void OnImportRoute();
  void OnExportRoute();
  void OnSmartRouting();  // the routing editor for the screen
  int kind() const { return kind_; }
  bool fullColourLayout() const { return fullColourLayout_; }

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void SelectForScreen();
  void ShowState();
  QStringList Names(int kind) const;

  ScreenRecord* screen_ = nullptr;
  int kind_ = 0;
  // Whether the full-colour controls are shown and the decoder and colour
  // order stand in their place; the page starts so. Kept per page, so that
  // a second page starts in step with its own controls.
  bool fullColourLayout_ = true;
  QRadioButton* kinds_[8] = {};
  QListWidget* routes_;
  QLabel* labels_[7] = {};  // 1523, 1524, 1528, 1529, 1530, 1525, 1527
  QComboBox* decoder_;
  QComboBox* colourOrder_;
  QLineEdit* moduleWidth_;
  QLineEdit* dataHeight_;
  QLineEdit* columnSkip_;
  QComboBox* direction_;
  QComboBox* interface_;
  QPushButton* editor_;
  QPushButton* set_;
  QPushButton* import_;
  QPushButton* export_;
};

}  // namespace orvane
