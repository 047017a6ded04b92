// CLedLockerDialog: the page (9) that tells the current screen's controller
// to lock itself at a date and time, or cancels that lock. It keeps the last
// accepted lock time and the lock state in the screen's record.
#pragma once

#include <QWidget>
#include <functional>

#include "core/lang.h"
#include "tivrel.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace orvane {

class CLedLockerDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CLedLockerDialog(QWidget* parent = nullptr);

  // The current screen's lock time into the pickers; a stored date that is
  // no date keeps the date shown, and the time then shows 00:00.
  void PreparePage();
  void OnSetLock();     // button 1399
  void OnCancelLock();  // button 1400
  void LoadLangTexts() override;

 signals:
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window
  void showPage(int wParam, int lParam);   // WM_SHOW_PAGE to the main window

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool Command(QPushButton* button, int before, const std::function<int(const CommTarget&)>& call);

  QLabel* label_;
  QDateEdit* date_;
  QTimeEdit* time_;
  QPushButton* set_;
  QPushButton* cancel_;
  QPushButton* back_;
};

}  // namespace orvane
