// CNeiMaDialog: the content pane of an internal-code text area, plain text
// that the controller draws with its own 16, 24 or 32 pixel fonts. The text
// lives in "UserData/<guid>.txt" (UTF-16LE after FF FE), written at every
// change; the text, its size and colour render the frame file anew, while
// the effect, speed and stay time, which the frames do not hold, render
// only when the frame file is stale and otherwise just restart the preview.
#pragma once

#include "editors/area_pane.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class CColorPicker;
struct NeiMaRecord;

class CNeiMaDialog : public AreaPane {
  Q_OBJECT
 public:
  CNeiMaDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;
  // WM_APPLY_AREA: renders the frame file, with onlyWhenStale only when it
  // is missing or made for another size.
  void ApplyArea(bool onlyWhenStale);

  QPlainTextEdit* textBox() const { return text_; }

 private:
  NeiMaRecord* record() const;
  QString textPath() const;
  void ShowFont();
  void OnSize(int index);
  void OnColour();
  void OnText();
  void OnEffect(int index);
  void OnSpeed(int index);
  void OnStayTyped();
  void OnStayArrow(int delta);
  void Edited(bool onlyWhenStale);

  QLabel* labels_[4];  // font, effect, speed, stay
  QComboBox* sizes_;
  CColorPicker* colour_;
  QPlainTextEdit* text_;
  QComboBox* effects_;
  QComboBox* speeds_;
  QLineEdit* stay_;
  QWidget* stayArrows_;
  bool loading_ = false;
  bool saveReported_ = false;  // a failed save is told once per load
};

AreaPane* MakeNeiMaPane(QWidget* parent, Project& project);

}  // namespace orvane
