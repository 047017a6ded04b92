// CTestDialog: makes the current screen's controller show one of its test
// patterns, and stops it again; a pattern still showing is stopped when the
// dialog closes.
#pragma once

#include <QDialog>

#include "model/screen_record.h"
#include "tivrel.h"

class QPushButton;

namespace orvane {

class CTestDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CTestDialog(QWidget* parent = nullptr);

  void SetTargetScreen(const ScreenRecord& screen);
  // Sends the pattern (0 stops); the buttons wait while the call runs.
  void RunTest(int pattern);
  bool testing() const { return testing_; }

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window

 public slots:
  void reject() override;

 private:
  CommTarget target_{};
  bool testing_ = false;
  QPushButton* buttons_[8];
};

}  // namespace orvane
