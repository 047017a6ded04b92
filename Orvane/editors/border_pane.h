// CBorderDialog: the border tab of the editor page. It edits the animated
// border of the selected program (around the whole screen) or area: a pattern
// from one of three lists (single colour, dazzle colour, full colour), its
// colour, movement effect and speed. Each pattern has a fixed thickness; a
// border that does not fit is refused, and a program's areas are fitted
// inside a new program border.
#pragma once

#include "editors/property_pane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace orvane {

class CColorPicker;

// The seven border fields, the same in a program and in an area.
struct BorderFields {
  int32_t* IsUseBorder;
  int32_t* BorderType;
  int32_t* BorderWidth;
  int32_t* BorderValue;
  int32_t* BorderColor;
  int32_t* BorderStyle;
  int32_t* BorderSpeed;
};

class CBorderDialog : public PropertyPane {
  Q_OBJECT
 public:
  CBorderDialog(QWidget* parent, Project& project);

  void LoadLangTexts() override;
  void LoadPane() override;
  // The fit check and re-fit after a change of switch, colour kind or pattern.
  void FitBorder();

  // The pattern list of a colour kind (1188, 1189, 1190).
  QComboBox* patternList(int borderType) const { return patterns_[borderType == 0 ? 0 : borderType == 1 ? 1 : 2]; }

 private:
  bool Fields(BorderFields& f) const;
  void EnableRules();
  void OnSwitch();
  void OnKind(int borderType);
  void OnPattern(int borderType);
  void OnEffect();
  void OnSpeed();
  void OnColour();
  // After every change: refresh the preview and mark the screen.
  void Changed();
  void Refuse(BorderFields& f);

  QCheckBox* switch_;
  QRadioButton* kinds_[3];
  QComboBox* patterns_[3];
  CColorPicker* colour_;
  QLabel* effectLabel_;
  QLabel* speedLabel_;
  QComboBox* effects_;
  QComboBox* speeds_;
  bool loading_ = false;
};

}  // namespace orvane
