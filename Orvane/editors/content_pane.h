// ContentPane: the content panes of the clock, timer, sensor, voice and
// dynamic kinds work on one payload record of the selected area and share
// the way their controls store: a colour stores only when it differs from
// the stored one, a check box stores its state, a font group stores the
// picked face (a typed name is not stored) and the size, each edit marks the
// owning screen modified. While a record is being shown nothing stores.
#pragma once

#include <QRect>
#include <functional>
#include <optional>
#include <variant>

#include "editors/area_pane.h"
#include "editors/pane_controls.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orvane {

class CColorPicker;

// The font fields of a record: the face text (capacity in UTF-16 units with
// the terminator), the size in points and the three style flags.
struct FontFields {
  char16_t* name = nullptr;
  size_t capacity = 0;
  int32_t* size = nullptr;
  int32_t* bold = nullptr;
  int32_t* italic = nullptr;
  int32_t* underline = nullptr;
};

template <size_t N>
FontFields FontFieldsOf(char16_t (&name)[N], int32_t& size, int32_t& bold, int32_t& italic, int32_t& underline) {
  return {name, N, &size, &bold, &italic, &underline};
}

class ContentPane : public AreaPane {
  Q_OBJECT
 public:
  using AreaPane::AreaPane;

 protected:
  // The selected area's payload when it is of that kind.
  template <class R>
  R* record() const {
    AreaRecord* a = area();
    return a ? std::get_if<R>(&a->Payload) : nullptr;
  }

  // Marks the owning screen modified, then runs the follow-up (if any).
  void Edited(const std::function<void()>& then = {});

  QLabel* Label(int id, const QRect& r);
  // A colour button in the narrow palette form over an int field.
  CColorPicker* ColourButton(int id, const QRect& r, std::function<int32_t*()> field,
                             std::function<void()> then = {});
  // A check box (or push-like check) storing 0 or 1.
  QCheckBox* FlagCheck(int id, const QRect& r, std::function<int32_t*()> field, std::function<void()> then = {});
  // A drop-down list storing the picked index through store.
  QComboBox* PickList(int id, const QRect& r, std::function<bool(int)> store, std::function<void()> then = {});
  // A text edit of at most maxLength characters storing its text.
  QLineEdit* TextEdit(int id, const QRect& r, int maxLength, std::function<bool(const QString&)> store,
                      std::function<void()> then = {});
  // The font group at the ids given, on one row starting at at. picked runs
  // after a face or size is picked from its list, or bold changes; typed
  // after a size is typed; styled after italic or underline changes.
  struct FontActions {
    std::function<void()> picked, typed, styled;
  };
  FontGroup FontRow(const int (&ids)[5], QPoint at, std::function<std::optional<FontFields>()> fields,
                    FontActions actions = {});
  static void ShowFont(const FontGroup& g, const FontFields& f);
  static void ShowColour(CColorPicker* button, int32_t colour);
  static void ShowCheck(QAbstractButton* button, int32_t flag);
  static void ShowText(QLineEdit* edit, const QString& text);
  // Checks radio value of n (none when value is no radio of them).
  static void ShowRadios(QRadioButton* const* radios, int n, int value);
  // Makes the radios one choice of their own, apart from the pane's other
  // radios.
  void RadioGroup(QRadioButton* const* radios, int n);

  bool loading_ = false;
};

// Fits one axis of an area to a digital clock's need: a span narrower than
// need grows to it, at low when it then ends inside the border, else
// against the far border, or from the border on when the screen is too
// small. True when the span changed.
bool FitClockSpan(int32_t& low, int32_t& high, int need, int screen, int border);

}  // namespace orvane
