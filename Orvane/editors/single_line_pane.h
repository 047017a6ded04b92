// CSingleLineDialog: the content pane of a single-line text area. The text
// is edited in place and kept in "UserData/<guid>.rtf"; after every change of
// the text, its formatting or a setting that the frames show, the pane saves
// the text and renders "Temp/<guid>.pak" at once, between a blank preview
// and a replay of the area, so that the preview and the send always find
// current frames. Play settings the frames do not hold (speed, stay time)
// render only when the frame file is stale.
#pragma once

#include "editors/area_pane.h"
#include "editors/pane_controls.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace orvane {

class CColorPicker;
struct SingleLineRecord;

class CSingleLineDialog : public AreaPane {
  Q_OBJECT
 public:
  CSingleLineDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;
  // WM_APPLY_AREA: renders the area's frame file, with onlyWhenStale only
  // when it is missing or made for another size or background colour.
  void ApplyArea(bool onlyWhenStale);
  // WM_VALUE_CHANGED from the spacing popup: the selection's character
  // spacing in points.
  void OnValueChanged(int points);

  QTextEdit* editor() const { return edit_; }

 private:
  SingleLineRecord* record() const;
  QString textPath() const;
  void VisibilityRules(int effect);
  void ColourTypeRules();
  void ShowValues();
  void OnTextChanged();
  void OnSelectionChanged();
  void OnFace(int index);
  void OnSizeChosen(int index);
  void OnSizeTyped(const QString& text);
  void OnTextColour();
  void OnBackColour();
  void OnEffectColour();
  void OnSpacingButton();
  void OnRandom();
  void OnEffect(int index);
  void OnSpeed(int index);
  void OnStayTyped();
  void OnStayArrow(int delta);
  void OnHeadToTail();
  void OnZoom(int delta);
  void OnOffset(int delta);
  void OnFontEffect(int index);
  void OnColourEffect(int index);
  // The end of every play-setting edit: render (stale only or always) and mark.
  void Edited(bool onlyWhenStale);

  QTextEdit* edit_;
  FontGroup font_;
  CColorPicker* textColour_;
  CColorPicker* backColour_;
  QPushButton* spacing_;
  QPushButton* random_;
  QToolButton* zoomUp_;
  QToolButton* zoomDown_;
  QLabel* zoomText_;
  QToolButton* offsetUp_;
  QToolButton* offsetDown_;
  QLabel* offsetText_;
  QLabel* labels_[6];  // face, effect, speed, stay, font effect, colour effect
  QLabel* stayRange_;
  QComboBox* effects_;
  QComboBox* speeds_;
  QLineEdit* stay_;
  QWidget* stayArrows_;
  QCheckBox* headToTail_;
  QComboBox* fontEffects_;
  CColorPicker* effectColour_;
  QComboBox* colourEffects_;
  bool loading_ = false;
  bool colouring_ = false;
  bool saveReported_ = false;  // a failed save is told once per load
};

AreaPane* MakeSingleLinePane(QWidget* parent, Project& project);

}  // namespace orvane
