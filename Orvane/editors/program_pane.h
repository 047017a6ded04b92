// CProgramDialog: the program pane of the editor page. It edits the selected
// program's name, how long it plays each turn and its play schedule.
#pragma once

#include "editors/property_pane.h"

namespace orvane {

class CProgramDialog : public PropertyPane {
  Q_OBJECT
 public:
  CProgramDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;
};

}  // namespace orvane
