/*
 * Ties controls to the fields of a payload record, in both directions. On an edit, the lambda a
 * factory connected asks its callback for the field or lets it store the value, then ends in
 * Edited. The callbacks run anew on each signal, so no pointer into a record is kept between
 * edits. The Show functions carry values the other way, with signals blocked except for colours; a
 * pane holds loading_ meanwhile, and the lambdas then store nothing.
 */
#include "editors/content_pane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "model/text_field.h"
#include "settings/settings_controls.h"
#include "widgets/skin_kits.h"
#include "widgets/color_picker.h"

namespace orvane {

void ContentPane::Edited(const std::function<void()>& then) {
  MarkModified();
  if (then) then();
}

QLabel* ContentPane::Label(int id, const QRect& r) { return MakeControl<QLabel>(this, id, r); }

CColorPicker* ContentPane::ColourButton(int id, const QRect& r, std::function<int32_t*()> field,
                                        std::function<void()> then) {
  auto* button = MakeControl<CColorPicker>(this, id, r);
  button->m_bNoBlack = 1;
  connect(button, &CColorPicker::colorCommand, this, [this, button, field, then] {
    int32_t* f = loading_ ? nullptr : field();
    const auto colour = static_cast<int32_t>(button->m_crColor);
    // A null field means there is nothing to store into. Picking the stored colour again ends
    // here, so it neither marks the screen nor runs the follow-up.
    if (!f || *f == colour) return;
    *f = colour;
    Edited(then);
  });
  return button;
}

QCheckBox* ContentPane::FlagCheck(int id, const QRect& r, std::function<int32_t*()> field,
                                  std::function<void()> then) {
  auto* check = MakeControl<QCheckBox>(this, id, r);
  connect(check, &QCheckBox::clicked, this, [this, check, field, then] {
    int32_t* f = loading_ ? nullptr : field();
    if (!f) return;
    *f = check->isChecked() ? 1 : 0;
    Edited(then);
  });
  return check;
}

QComboBox* ContentPane::PickList(int id, const QRect& r, std::function<bool(int)> store, std::function<void()> then) {
  auto* list = MakeControl<QComboBox>(this, id, r);
  // activated comes from the user's pick, also when the same entry is picked again; store decides
  // by its result whether that counts as an edit.
  connect(list, &QComboBox::activated, this, [this, store, then](int index) {
    if (!loading_ && store(index)) Edited(then);
  });
  return list;
}

QLineEdit* ContentPane::TextEdit(int id, const QRect& r, int maxLength, std::function<bool(const QString&)> store,
                                 std::function<void()> then) {
  auto* edit = MakeControl<QLineEdit>(this, id, r);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  // textChanged also fires on setText, so code that fills the edit must go through ShowText or
  // hold loading_.
  connect(edit, &QLineEdit::textChanged, this, [this, store, then](const QString& text) {
    if (!loading_ && store(text)) Edited(then);
  });
  return edit;
}

FontGroup ContentPane::FontRow(const int (&ids)[5], QPoint at, std::function<std::optional<FontFields>()> fields,
                               FontActions actions) {
  FontGroup g = MakeFontGroup(this, ids[0], ids[1], ids[2], ids[3], ids[4]);
  g.face->setGeometry(at.x(), at.y(), 150, 24);
  g.size->setGeometry(at.x() + 156, at.y(), 56, 24);
  CButtonST* styles[3] = {g.bold, g.italic, g.underline};
  for (int i = 0; i < 3; ++i) styles[i]->setGeometry(at.x() + 218 + 28 * i, at.y(), 24, 24);
  auto fieldsNow = [this, fields]() -> std::optional<FontFields> {
    if (loading_) return std::nullopt;
    return fields();
  };
  connect(g.face, &QComboBox::activated, this, [this, g, fieldsNow, actions](int index) {
    const auto f = fieldsNow();
    if (!f || index < 0) return;
    SetText(f->name, f->capacity, g.face->itemText(index));
    Edited(actions.picked);
  });
  // A size picked from the list fits the clock; a typed one only stores.
  connect(g.size, &QComboBox::activated, this, [this, g, fieldsNow, actions](int index) {
    const auto f = fieldsNow();
    if (!f || index < 0) return;
    *f->size = FontSizeValue(g.size->itemText(index));
    Edited(actions.picked);
  });
  // Picking another size from the list changes the edit text too, so this handler runs beside the
  // one above; both store the same number.
  connect(g.size, &QComboBox::editTextChanged, this, [this, g, fieldsNow, actions](const QString& text) {
    const auto f = fieldsNow();
    if (!f) return;
    *f->size = FontSizeValue(text);
    Edited(actions.typed);
  });
  // styles, after and flags share one index order: bold, italic, underline. Changing it in one of
  // them would store a click in the wrong flag.
  const std::function<void()> after[3] = {actions.picked, actions.styled, actions.styled};
  for (int i = 0; i < 3; ++i) {
    CButtonST* b = styles[i];
    connect(b, &CButtonST::clicked, this, [this, b, i, fieldsNow, then = after[i]] {
      const auto f = fieldsNow();
      if (!f) return;
      int32_t* flags[3] = {f->bold, f->italic, f->underline};
      *flags[i] = b->isChecked() ? 1 : 0;
      Edited(then);
    });
  }
  return g;
}

void ContentPane::ShowFont(const FontGroup& g, const FontFields& f) {
  {
    const QSignalBlocker block(g.face);
    // Index -1 clears the edit text, so it must come before setEditText; it also leaves no list
    // entry current when the stored face is not in the list.
    g.face->setCurrentIndex(-1);
    // The search stops at the capacity, so a name that fills its array without a terminator is
    // still read within bounds.
    const char16_t* end = std::find(f.name, f.name + f.capacity, u'\0');
    g.face->setEditText(QString::fromUtf16(f.name, static_cast<qsizetype>(end - f.name)));
  }
  {
    const QSignalBlocker block(g.size);
    g.size->setCurrentIndex(-1);
    g.size->setEditText(QString::number(*f.size));
  }
  ShowCheck(g.bold, *f.bold);
  ShowCheck(g.italic, *f.italic);
  ShowCheck(g.underline, *f.underline);
}

void ContentPane::ShowColour(CColorPicker* button, int32_t colour) {
  button->SetColor(static_cast<ColorRef>(colour), true);
}

void ContentPane::ShowCheck(QAbstractButton* button, int32_t flag) {
  const QSignalBlocker block(button);
  button->setChecked(flag != 0);
}

void ContentPane::ShowText(QLineEdit* edit, const QString& text) {
  const QSignalBlocker block(edit);
  edit->setText(text);
}

void ContentPane::ShowRadios(QRadioButton* const* radios, int n, int value) {
  // An exclusive group does not let its checked button be unchecked, so exclusiveness is off while
  // the states are set. With n = 2 and value = -1 both radios end unchecked. For n = 0 radios[0]
  // is not read.
  QButtonGroup* group = n > 0 ? radios[0]->group() : nullptr;
  if (group) group->setExclusive(false);
  for (int i = 0; i < n; ++i) {
    const QSignalBlocker block(radios[i]);
    const bool alone = radios[i]->autoExclusive();
    radios[i]->setAutoExclusive(false);
    radios[i]->setChecked(i == value);
    radios[i]->setAutoExclusive(alone);
  }
  if (group) group->setExclusive(true);
}

void ContentPane::RadioGroup(QRadioButton* const* radios, int n) {
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < n; ++i) group->addButton(radios[i]);
}

// Example with screen 128 and border 1: low 100, high 110, need 40 would end at 140, beyond 127,
// so the span becomes 87..127. Low 10, high 20 becomes 10..50. A need of 200 exceeds the 126
// between the borders and gives 1..201, past the screen's end.
bool FitClockSpan(int32_t& low, int32_t& high, int need, int screen, int border) {
  if (high - low >= need) return false;
  if (low + need <= screen - border) {
    high = low + need;
  } else if (screen - 2 * border < need) {
    low = border;
    high = border + need;
  } else {
    low = screen - border - need;
    high = screen - border;
  }
  return true;
}

}  // namespace orvane
