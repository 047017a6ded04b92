// CZouxianSetDialog, the routing editor, and CSaveRouteDialog, which asks
// for a route's name. The editor shows the grid of one module's pixels,
// takes the operator's clicks into a RouteRecorder, lights each step on a
// full-colour controller that answers the smart-setting probe, and saves
// or exports the recorded route. The smart-setting wizard reads the scan
// lines and the data height from the controller's test patterns and starts
// the lighting.
#pragma once

#include <QDialog>

#include "model/screen_record.h"
#include "settings/route_recorder.h"
#include "tivrel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace orvane {

class CSaveRouteDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CSaveRouteDialog(QWidget* parent);
  QString name() const;
  void OnConfirm();

 private:
  QLineEdit* name_;
};

// A wizard step: the number the operator reads off the screen, kept within
// 1..maximum.
class CSmartSetStepDialog : public QDialog {
  Q_OBJECT
 public:
  int value() const;
  void setValue(int value);

 protected:
  CSmartSetStepDialog(QWidget* parent, const QString& caption, const QString& label, int maximum, const int ids[4]);

 private:
  int maximum_;
  QLineEdit* edit_;
};

class CSmartSetScanTypeDialog : public CSmartSetStepDialog {
  Q_OBJECT
 public:
  explicit CSmartSetScanTypeDialog(QWidget* parent, int value);
};

class CSmartSetDataHeightDialog : public CSmartSetStepDialog {
  Q_OBJECT
 public:
  explicit CSmartSetDataHeightDialog(QWidget* parent, int value);
};

class CZouxianSetDialog : public QDialog {
  Q_OBJECT
 public:
  CZouxianSetDialog(QWidget* parent, ScreenRecord& screen, const CommTarget& target, bool singleDual);

  const RouteRecorder& recorder() const { return recorder_; }
  void OnReset();
  void OnBack();
  void OnSkip();
  void OnSaveRoute();
  void OnExportRoute();
  void OnGridClicked(int row, int column);
  // The timers' work: the probe asks the controller's model, the lighting
  // shows the current step on the screen.
  void OnProbe();
  void OnLight();
  void RunWizard();
  bool online() const { return online_; }
  bool lighting() const { return lighting_; }

 signals:
  void routeSaved(const QString& name);  // WM_LOAD_PANE (1, name) to the scan tab

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A key released on the grid records its focus cell, as a click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadGeometry(bool confirm);
  void Refresh();
  void AfterStep();
  void SendTable(const std::vector<uint8_t>& table);
  void SendIdentity(int scanType, int dataHeight, int columnSkip);
  bool WriteRoute(const QString& path);

  ScreenRecord& screen_;
  CommTarget target_;
  RouteRecorder recorder_;
  bool online_ = false;
  bool lighting_ = false;
  bool applying_ = false;
  QLineEdit* width_;
  QLineEdit* height_;
  QLineEdit* columnSkip_;
  QLineEdit* rowSkip_;
  QLineEdit* next_;
  QComboBox* scan_;
  QTableWidget* grid_;
  QPushButton* reset_;
  QPushButton* back_;
  QPushButton* skip_;
  QPushButton* export_;
  QPushButton* save_;
  QPushButton* wizard_;
  QTimer* light_;
  QTimer* probe_;
};

}  // namespace orvane
