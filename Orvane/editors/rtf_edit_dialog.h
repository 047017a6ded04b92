// CRtfEditDialog: the modal editor of one text item's rich text (a text,
// subtitle or static item of a picture-and-text area, or a boot-logo text).
// It works on the caller's item in place: after every change it saves the
// text to the item's file and calls the caller's apply (WM_APPLY_AREA), which
// renders the item again, so that the preview follows the editing. It never
// marks a screen modified; the caller does so after it closes.
#pragma once

#include <QDialog>
#include <functional>

#include "editors/pane_controls.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace orvane {

class CColorPicker;
struct ImageWordItem;

class CRtfEditDialog : public QDialog {
  Q_OBJECT
 public:
  // The toolbar's commands.
  enum Command {
    ID_OPEN = 32855,
    ID_SAVE = 32856,
    ID_SAVE_AS = 32857,
    ID_COPY = 32858,
    ID_CUT = 32859,
    ID_PASTE = 32860,
    ID_DELETE = 32861,
    ID_SELECT_ALL = 32862,
    ID_UNDO = 32863,
  };
  // Opened files larger than this are refused.
  static constexpr qint64 kMaxOpenBytes = 16 << 20;

  // textPath: the item's "UserData/<guid>.rtf"; width x height: the size the
  // item is rendered at; apply: WM_APPLY_AREA (0, 0) to the caller;
  // colorType: the screen's LedColor, or 0.
  CRtfEditDialog(QWidget* parent, const QString& textPath, ImageWordItem& item, int width, int height,
                 std::function<void()> apply, int colorType);

  void LoadLangTexts();
  void OnCommand(int command);
  // WM_VALUE_CHANGED from the value popup: mode 0 character spacing, mode 1
  // line spacing (twentieths of a line above single spacing).
  void OnValueChanged(int value, int mode);

  QTextEdit* editor() const { return edit_; }
  QToolBar* toolBar() const { return toolBar_; }

 protected:
  // Closing by the close box, Escape or exit saves the text first.
  void reject() override;

 private:
  void SetLayoutWidth();
  void OnTextChanged();
  void OnSelectionChanged();
  void OnAlign(Qt::Alignment align);
  void OnSizeTyped(const QString& text);
  void OnSpacingButton(QPushButton* button, int mode);
  void OnRandom();
  void ItemChanged();
  void Open();
  void SaveAs();
  void ShowAlignment(Qt::Alignment align);

  QString textPath_;
  ImageWordItem& item_;
  int width_, height_;
  std::function<void()> apply_;
  int colorType_;

  QToolBar* toolBar_;
  QTextEdit* edit_;
  FontGroup font_;
  QPushButton* align_[3];  // left, centred, right
  QPushButton* vertical_;
  QPushButton* rotate_;
  QCheckBox* mongolian_;
  CColorPicker* textColour_;
  CColorPicker* backColour_;
  QToolButton* zoomUp_;
  QToolButton* zoomDown_;
  QLabel* zoomText_;
  QToolButton* offsetUp_;
  QToolButton* offsetDown_;
  QLabel* offsetText_;
  QPushButton* charSpacing_;
  QPushButton* lineSpacing_;
  QPushButton* random_;
  QLabel* labels_[4];  // face, name, font effect, colour effect
  QComboBox* fontEffects_;
  CColorPicker* effectColour_;
  QComboBox* colourEffects_;
  QLineEdit* name_;
  bool loading_ = false;
  bool colouring_ = false;
  bool saveReported_ = false;
};

}  // namespace orvane
