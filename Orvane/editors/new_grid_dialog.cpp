/*
 * Asks for two table dimensions and keeps them in public counts that the caller reads after the
 * dialog closes. Each change of an edit goes through OnChange, which stores the number at once and
 * raises a zero to 1. Cancel does not restore the counts, so the dialog result decides whether
 * they are to be used.
 */
#include "editors/new_grid_dialog.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang.h"

namespace orvane {

CNewGridDialog::CNewGridDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(LangText(u"IDD_NEWGRID_DIALOG", u"1000"));
  setFixedSize(220, 120);
  auto* rowsLabel = new QLabel(LangText(u"IDD_NEWGRID_DIALOG", u"1001"), this);
  rowsLabel->setObjectName(QStringLiteral("c1426"));
  rowsLabel->setGeometry(15, 15, 80, 22);
  auto* colsLabel = new QLabel(LangText(u"IDD_NEWGRID_DIALOG", u"1002"), this);
  colsLabel->setObjectName(QStringLiteral("c1427"));
  colsLabel->setGeometry(15, 45, 80, 22);
  rows_ = new QLineEdit(QStringLiteral("4"), this);
  cols_ = new QLineEdit(QStringLiteral("4"), this);
  rows_->setObjectName(QStringLiteral("c1004"));
  cols_->setObjectName(QStringLiteral("c1006"));
  rows_->setGeometry(100, 15, 100, 22);
  cols_->setGeometry(100, 45, 100, 22);
  for (QLineEdit* e : {rows_, cols_}) {
    e->setMaxLength(3);
    e->setValidator(new QIntValidator(0, 999, e));
  }
  // Connected after the edits got their first text, so OnChange has not run yet; m_nRows and
  // m_nCols start at the same 4 in the class.
  connect(rows_, &QLineEdit::textChanged, this, [this] { OnChange(rows_, &m_nRows); });
  connect(cols_, &QLineEdit::textChanged, this, [this] { OnChange(cols_, &m_nCols); });
  auto* ok = new QPushButton(LangText(u"PUBLIC", u"1000"), this);
  auto* cancel = new QPushButton(LangText(u"PUBLIC", u"1001"), this);
  ok->setObjectName(QStringLiteral("c1078"));
  cancel->setObjectName(QStringLiteral("c1079"));
  ok->setGeometry(20, 82, 80, 26);
  cancel->setGeometry(120, 82, 80, 26);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CNewGridDialog::OnChange(QLineEdit* edit, int* value) {
  // An emptied field waits for the next digit; it counts as 1 meanwhile.
  if (edit->text().isEmpty()) {
    *value = 1;
    return;
  }
  *value = edit->text().toInt();
  if (*value <= 0) {
    *value = 1;
    // setText emits textChanged and so enters OnChange once more, with "1", which passes the test
    // and ends there. Typing 0 and then 5 therefore gives 15.
    edit->setText(QStringLiteral("1"));
  }
}

}  // namespace orvane
