// The controls that the property panes share: the display-effect list, the
// 32-step speed list, the stay time with its arrows, the font group (face,
// size and the bold, italic and underline buttons), the number edits and
// their read-back, and the rule that an index read from a project file never
// indexes past a list. Controls with their "c<id>" names and the up-down
// arrows beside an edit come from settings/settings_controls.h.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStringView>
#include <QWidget>
#include <optional>

#include "render/display_effect.h"


namespace orvane {

class CButtonST;

// Refills a list with new texts, keeping the selected index (none when the
// new list is shorter).
void RefillList(QComboBox* list, const QStringList& texts);

// The 39 display effects: entry i is key 2000 + i of "IDD_IMAGEWORD_DIALOG".
inline constexpr int kDisplayEffectCount = 39;
// Refills the list from the language file; the selection stays.
void FillEffectList(QComboBox* list);
// Effects 6 to 9 move on without stopping: there is no stay time for them
// (IsContinuousEffect, render/display_effect.h).

// The 32 speeds: "1(%s)" with the fastest text, "2" .. "31", "32(%s)" with
// the slowest; index 0 is the fastest. The content panes take keys "1013"
// and "1014" of "IDD_IMAGEWORD_DIALOG", the border and background panes
// "1011" and "1012" of "IDD_BORDER_DIALOG". The selection stays.
inline constexpr int kSpeedCount = 32;
void FillSpeedList(QComboBox* list, QStringView section = u"IDD_IMAGEWORD_DIALOG", QStringView fastestKey = u"1013",
                   QStringView slowestKey = u"1014");

// Selects the item of that index; an index that is no item of the list (a
// damaged project file) selects nothing, so that no table is indexed by it.
void SelectListIndex(QComboBox* list, int index);

// A digits-only edit of at most maxDigits characters.
QLineEdit* MakeNumberEdit(QWidget* parent, int id, int maxDigits);
// The edit's text as a number; nothing when it is empty or not a number
// (the edit takes digits only, but may be empty).
std::optional<qint64> NumberOf(const QLineEdit* edit);

// A number edit read back as the panes' data exchange does: the value when
// the edit holds an integer within min..max; otherwise the operator is told
// (enter an integer, or the range) and the result is empty, so that the
// previous value stays.
std::optional<int> ReadNumberEdit(const QLineEdit* edit, int min, int max);

// Stay time, whole seconds 1..255: a typed value of 0 or less becomes 1,
// 256 or more becomes 255; an arrow step adds or subtracts 1 within 1..255.
int ClampStayTime(int typed);
int StepStayTime(int value, int delta);
// The stay time typed into the edit: nothing while it holds no number, else
// the value clamped to 1..255 and shown corrected. With exchangeMessage a
// value past 0..255 is first told as the panes' data exchange tells it.
std::optional<int> TypedStayTime(QLineEdit* edit, bool exchangeMessage);

// The font group of the content panes.
struct FontGroup {
  QComboBox* face = nullptr;
  QComboBox* size = nullptr;
  CButtonST* bold = nullptr;       // bitmap 236
  CButtonST* italic = nullptr;     // bitmap 234
  CButtonST* underline = nullptr;  // bitmap 240
};
// Makes the group with the control ids given; the face list holds every
// installed family and the size list the usual sizes, both editable.
FontGroup MakeFontGroup(QWidget* parent, int faceId, int sizeId, int boldId, int italicId, int underlineId);
// The size list's text read as a decimal number; 0 or no number is 9.
int FontSizeValue(const QString& text);
// The style buttons' pictures by bitmap number (236 bold, 234 italic, 240
// underline), 16 x 16; null for any other number.
QIcon StyleButtonIcon(int bitmap);

}  // namespace orvane
