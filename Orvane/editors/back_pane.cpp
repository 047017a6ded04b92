// The background pane's stand-in until the background page is built: the
// tab shows an empty pane of the right class.
#include "editors/area_pane.h"

namespace orvane {

namespace {

class BackPaneStandIn : public PropertyPane {
 public:
  BackPaneStandIn(QWidget* parent, Project& project)
      : PropertyPane(parent, project, LangTextsOrder::BackDialog, "CBackDialog") {}
  void LoadLangTexts() override {}
  void LoadPane() override {}
};

}  // namespace

PropertyPane* MakeBackPane(QWidget* parent, Project& project) { return new BackPaneStandIn(parent, project); }

}  // namespace orvane
