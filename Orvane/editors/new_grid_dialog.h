// CNewGridDialog: the prompt for the row and column counts of a new table
// (dialog 349). Counts are 1 to 999; a count of 0 or less becomes 1 as it is
// typed.
#pragma once

#include <QDialog>

class QLineEdit;

namespace orvane {

class CNewGridDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CNewGridDialog(QWidget* parent = nullptr);
  int m_nRows = 4;
  int m_nCols = 4;

 private:
  void OnChange(QLineEdit* edit, int* value);
  QLineEdit* rows_;
  QLineEdit* cols_;
};

}  // namespace orvane
