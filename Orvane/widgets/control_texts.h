// Language texts on controls, and the font list of a combo box: the parts
// of the language and font routines that need widgets.
#pragma once

#include <QString>
#include <QStringView>

class QAction;
class QComboBox;
class QWidget;

namespace orvane {

// Sets the control's text (a button's or label's text, a group box's or
// menu's title, a window's title) from LangText.
void SetDlgItemLangText(QWidget* control, QStringView section, QStringView key);
void SetDlgItemLangText(QAction* action, QStringView section, QStringView key);

// Adds the face name to the combo box; 1 (go on).
int EnumFontNameProc(const QString& faceName, QComboBox* combo);
// EnumFontNameProc for every font family of the system, each once.
void EnumFontNames(QComboBox* combo);

}  // namespace orvane
