// The content panes of the voice and dynamic kinds. The voice pane stands in
// place of the position and content panes (a voice area has no picture);
// the dynamic pane sits under the position pane.
#pragma once

#include "editors/content_pane.h"

class QPlainTextEdit;
class QRadioButton;

namespace orvane {

class CVoiceDialog : public ContentPane {
  Q_OBJECT
 public:
  CVoiceDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;
  // The fixed help under the text: the speech tags, one per line.
  static QString SpeechTagHelp();

 private:
  VoiceAreaParams* voice() const { return record<VoiceAreaParams>(); }
  QPlainTextEdit* text_;
  QLineEdit *count_, *interval_;
  QLabel *countLabel_, *intervalLabel_;
};

class CDynamicDialog : public ContentPane {
  Q_OBJECT
 public:
  CDynamicDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override {}  // the pane's texts are fixed
  void LoadPane() override;

 private:
  DynamicAreaParams* dynamic() const { return record<DynamicAreaParams>(); }
  FontGroup font_;
  CColorPicker* colour_;
  QLineEdit* id_;
  QRadioButton* align_[3];
};

AreaPane* MakeVoicePane(QWidget* parent, Project& project);
AreaPane* MakeDynamicPane(QWidget* parent, Project& project);

}  // namespace orvane
