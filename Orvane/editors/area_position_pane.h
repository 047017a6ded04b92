// CAreaSetDialog: the area position pane of the editor page, above the
// selected area's content pane. It edits the area's name and rectangle and
// keeps the rectangle inside the screen and the program's border.
#pragma once

#include "editors/property_pane.h"

namespace orvane {

class CAreaSetDialog : public PropertyPane {
  Q_OBJECT
 public:
  CAreaSetDialog(QWidget* parent, Project& project);
  void LoadLangTexts() override;
  void LoadPane() override;
};

}  // namespace orvane
