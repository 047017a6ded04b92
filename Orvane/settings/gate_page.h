// CLockDialog: the page in front of the administrators' pages (page 6). It
// asks for the access code and, when it is right, asks the main window to
// show the page of its mode: 0 screen parameters, 1 controller lock, 2 boot
// logo. At first use, with no code stored, it takes a new code twice; a
// button changes the code (the old one, then the new one twice).
#pragma once

#include <QDialog>
#include <QWidget>

#include "core/lang.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class CLockDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CLockDialog(QWidget* parent = nullptr);

  void SetMode(int mode) { mode_ = mode; }
  int mode() const { return mode_; }
  // Empties the code, shows the first-use row when no code is stored, and
  // puts the focus into the edit.
  void PrepareGate();
  // OK or Enter.
  void OnConfirm();
  void OnChangeCode();
  void LoadLangTexts() override;

 signals:
  void showPage(int wParam, int lParam);  // WM_SHOW_PAGE to the main window

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool firstUse() const;

  int mode_ = 0;
  QLabel* label_;
  QLineEdit* code_;
  QLabel* repeatLabel_;
  QLineEdit* repeat_;
  QPushButton* ok_;
  QPushButton* back_;
  QPushButton* change_;
};

// The modal dialog of the change-code button: old code (1276), new code
// (1277), the new code again (1278); OK (1) changes it when the old one is
// right.
class CChangeCodeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CChangeCodeDialog(QWidget* parent = nullptr);
  void OnOK();

 private:
  QLineEdit* edits_[3];
};

// Checks a new code typed twice; shows the reason and returns false when it
// is refused.
bool CheckNewCode(const QString& code, const QString& again);

}  // namespace orvane
