// CZouxianSetDialog, the routing editor, and CSaveRouteDialog, which asks
// for a route's name. The editor shows the grid of one module's pixels,
// takes the operator's clicks into a RouteRecorder, lights each step on a
// full-colour controller that answers the smart-setting probe, and saves
// or exports the recorded route. The smart-setting wizard is not part of
// this editor yet: its button stays hidden.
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

 signals:
  void routeSaved(const QString& name);  // WM_LOAD_PANE (1, name) to the scan tab

 private:
  void ReadGeometry(bool confirm);
  void Refresh();
  void AfterStep();
  void SendTable(const std::vector<uint8_t>& table);
  bool WriteRoute(const QString& path);

  ScreenRecord& screen_;
  CommTarget target_;
  RouteRecorder recorder_;
  bool online_ = false;
  bool lighting_ = false;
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
};

}  // namespace orvane
