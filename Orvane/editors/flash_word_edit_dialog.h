// CFlashWordEditDialog: the modal editor of one word-art item. It has no OK
// or Cancel step: every change goes straight into the caller's item, and the
// caller is asked to replay the item (WM_APPLY_AREA) at once for the look
// and the effect, and after a pause for typing (2 s after the last change of
// the text, 0.5 s after the last change of the spacing), so that a burst of
// keystrokes replays once. It never touches the area or the screen; the
// word-art page marks the screen after the editor closes.
#pragma once

#include <QDialog>
#include <functional>

#include "editors/pane_controls.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace orvane {

class CColorPicker;
struct FlashWordItem;

class CFlashWordEditDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTextPauseMs = 2000;
  static constexpr int kSpacingPauseMs = 500;
  static constexpr int kDwellCount = 10;  // "1s" .. "10s"

  // apply: WM_APPLY_AREA (0, 0) to the word-art page. An item whose dwell
  // index lies outside 0..9 gets 1 (2 seconds) when the editor opens.
  CFlashWordEditDialog(QWidget* parent, FlashWordItem& item, std::function<void()> apply);

  // The pause before a replay after typing; a test fires it instead of
  // waiting.
  QTimer* replayTimer() const { return replay_; }

 protected:
  // Enter outside the text (which takes it for a new line) closes the
  // editor; the item already holds every change.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadLangTexts();
  void Load();
  // Writes a changed value of a field that the recording shows: the item
  // must be recorded again and is replayed at once.
  template <typename T>
  void Changed(T& field, T value);
  void ReplaySoon(int pauseMs);
  void OnFace(int index);
  void OnSize(const QString& text);
  void OnColour();
  void OnText();
  void OnSpacingTyped(const QString& text);
  void OnSpacingArrow(int delta);
  void SetSpacing(int value);

  FlashWordItem& item_;
  std::function<void()> apply_;
  QTimer* replay_;
  QLineEdit* name_;
  QPlainTextEdit* text_;
  FontGroup font_;
  CColorPicker* colour_;
  QComboBox* effects_;
  QComboBox* speeds_;
  QLineEdit* spacing_;
  QWidget* spacingArrows_;
  QComboBox* dwell_;
  QLabel* labels_[6];  // name, font, effect, speed, spacing, stay time
  bool loading_ = false;
};

}  // namespace orvane
