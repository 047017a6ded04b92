// Language texts on controls, and the font list of a combo box: the parts
// of the language and font routines that need widgets.
#pragma once

#include <QString>
#include <QStringView>

class QAction;
class QComboBox;
class QDialog;
class QPoint;
class QPushButton;
class QWidget;

namespace orvane {

// Sets the control's text (a button's or label's text, a group box's or
// menu's title, a window's title) from LangText.
void SetDlgItemLangText(QWidget* control, QStringView section, QStringView key);
void SetDlgItemLangText(QAction* action, QStringView section, QStringView key);

// The Close button of a dialog that has no other way out that shows without
// a title bar: "c2", the language's "Close", as wide as its text needs (at
// least 80 pixels) and 28 high, its top-right corner at topRight; it
// rejects the dialog.
QPushButton* MakeCloseButton(QDialog* dialog, const QPoint& topRight);

// Gives every date editor and calendar of the program the locale of the
// chosen language (LanguageLocale): those there now, and those made later
// as they are first shown. A date editor shows the language's short date
// with the year in full; an editor of a time of day alone keeps its digits
// and format. Date and time editors read left to right in every language.
// Run at start and after every language change.
void FollowLanguageInDateEditors();

// Adds the face name to the combo box; 1 (go on).
int EnumFontNameProc(const QString& faceName, QComboBox* combo);
// EnumFontNameProc for every font family of the system, each once.
void EnumFontNames(QComboBox* combo);

}  // namespace orvane
