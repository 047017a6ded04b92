#include "editors/program_pane.h"

namespace orvane {

CProgramDialog::CProgramDialog(QWidget* parent, Project& project)
    : PropertyPane(parent, project, LangTextsOrder::ProgramDialog, "CProgramDialog") {}

void CProgramDialog::LoadLangTexts() {}

void CProgramDialog::LoadPane() {}

}  // namespace orvane
