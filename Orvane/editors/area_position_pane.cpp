#include "editors/area_position_pane.h"

namespace orvane {

CAreaSetDialog::CAreaSetDialog(QWidget* parent, Project& project)
    : PropertyPane(parent, project, LangTextsOrder::AreaSetDialog, "CAreaSetDialog") {}

void CAreaSetDialog::LoadLangTexts() {}

void CAreaSetDialog::LoadPane() {}

}  // namespace orvane
