#include "widgets/control_texts.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QVariant>
#include <QWidget>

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

int EnumFontNameProc(const QString& faceName, QComboBox* combo) {
  combo->addItem(faceName);
  return 1;
}

void EnumFontNames(QComboBox* combo) {
  for (const QString& family : QFontDatabase::families())
    if (!EnumFontNameProc(family, combo)) break;
}

}  // namespace orvane
