/*
 * Gives the panes access to the project's selected record. The selection is looked up anew on each
 * call, so nothing here goes stale when it changes.
 */
#include "editors/property_pane.h"

namespace orvane {

PropertyPane::PropertyPane(QWidget* parent, Project& project, LangTextsOrder order, const char* paneClass)
    : QWidget(parent), LangTextsUser(order), project_(project), paneClass_(paneClass) {
  setObjectName(QString::fromLatin1(paneClass));
}

TreeItemData* PropertyPane::selectedData() const {
  ProjectItem* item = project_.selected();
  return item ? &item->data : nullptr;
}

ProgramRecord* PropertyPane::selectedProgram() const {
  TreeItemData* d = selectedData();
  return d ? d->program() : nullptr;
}

AreaRecord* PropertyPane::selectedArea() const {
  TreeItemData* d = selectedData();
  return d ? d->area() : nullptr;
}

// A selected screen node is neither program nor area, so it gives null, and MarkModified then does
// nothing.
ScreenRecord* PropertyPane::selectedScreen() const {
  if (ProgramRecord* p = selectedProgram()) return p->OwnerScreen;
  if (AreaRecord* a = selectedArea()) return a->OwnerScreen;
  return nullptr;
}

void PropertyPane::MarkModified() const {
  if (ScreenRecord* s = selectedScreen()) s->IsModified = 1;
}

}  // namespace orvane
