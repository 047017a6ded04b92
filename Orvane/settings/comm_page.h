// CCommunicationSetDialog, the communication tab of the screen-parameter
// window: how the selected screen is reached (send type, fixed IP or direct
// cable, address, serial port and baud rate), a link test, the controller's
// own communication parameters, and the search for controllers on the
// local network whose checked rows become new screens. Every edit goes
// straight into the selected screen's record.
//
// The search fills a library-owned list that the library's search thread
// appends to; the page reads it only through the list's count and item
// functions, on its 100 ms timer while the search runs and once at the end.
#pragma once

#include <QTimer>
#include <QWidget>
#include <vector>

#include "core/lang.h"
#include "model/screen_record.h"
#include "tivrel.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace orvane {

class CCommunicationSetDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CCommunicationSetDialog(QWidget* parent = nullptr);
  ~CCommunicationSetDialog() override;

  // The screen the page edits (null: every handler does nothing); the
  // window loads it and runs OnSendTypeChanged.
  void LoadScreen(ScreenRecord* screen);
  ScreenRecord* screen() const { return screen_; }
  void FillSerialPorts();
  void LoadLangTexts() override;

  void OnSendTypeChanged();
  void OnSearch();
  void AppendFoundRows();
  void OnModifyCommParams();
  void OnAddToScreenList();
  void OnTestLink();
  void OnControllerNetwork();

  // The records of the rows, in row order.
  const std::vector<LedSettingInfo>& found() const { return found_; }

 signals:
  void addFoundController(const LedSettingInfo& record);  // WM_ADD_FOUND_CONTROLLER
  void statusEvent(int code, int lParam);
  // The screen's link (kind, address, port or rate) was changed here.
  void linkChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowLinkControls();
  void PlaceListButtons();
  void OnNetworkType(int value);
  void OnIpEdited();
  void OnPortChanged(int index);
  void OnBaudChanged(int index);

  ScreenRecord* screen_ = nullptr;
  LedSettingList* list_ = nullptr;
  std::vector<LedSettingInfo> found_;
  QTimer timer_;
  QLabel* modeLabel_;
  QComboBox* sendType_;
  QRadioButton* fixedIp_;
  QRadioButton* direct_;
  QLabel* ipLabel_;
  QLineEdit* ip_;
  QLabel* hint_;
  QLabel* portLabel_;
  QComboBox* port_;
  QLabel* baudLabel_;
  QComboBox* baud_;
  QPushButton* test_;
  QPushButton* params_;
  QTreeWidget* rows_;
  QPushButton* search_;
  QPushButton* modify_;
  QPushButton* add_;
};

}  // namespace orvane
