#include "widgets/control_texts.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "core/lang.h"

namespace orvane {

void SetDlgItemLangText(QWidget* control, QStringView section, QStringView key) {
  if (!control) return;
  const QString text = LangText(section, key);
  if (auto* box = qobject_cast<QGroupBox*>(control))
    box->setTitle(text);
  else if (auto* menu = qobject_cast<QMenu*>(control))
    menu->setTitle(text);
  else if (control->metaObject()->indexOfProperty("text") >= 0)
    control->setProperty("text", text);
  else
    control->setWindowTitle(text);
}

void SetDlgItemLangText(QAction* action, QStringView section, QStringView key) {
  if (action) action->setText(LangText(section, key));
}

QPushButton* MakeCloseButton(QDialog* dialog, const QPoint& topRight) {
  auto* close = new QPushButton(LangText(u"PUBLIC", u"4062"), dialog);
  close->setObjectName(QStringLiteral("c2"));
  close->setAutoDefault(false);
  const int width = std::max(80, close->sizeHint().width());
  close->setGeometry(topRight.x() - width, topRight.y(), width, 28);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
  return close;
}

int EnumFontNameProc(const QString& faceName, QComboBox* combo) {
  combo->addItem(faceName);
  return 1;
}

void EnumFontNames(QComboBox* combo) {
  for (const QString& family : QFontDatabase::families())
    if (!EnumFontNameProc(family, combo)) break;
}

}  // namespace orvane
