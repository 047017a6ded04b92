#include "editors/area_pane.h"

namespace orvane {

namespace {

class BorderPaneStandIn : public PropertyPane {
 public:
  BorderPaneStandIn(QWidget* parent, Project& project)
      : PropertyPane(parent, project, LangTextsOrder::BorderDialog, "CBorderDialog") {}
  void LoadLangTexts() override {}
  void LoadPane() override {}
};

}  // namespace

PropertyPane* MakeBorderPane(QWidget* parent, Project& project) { return new BorderPaneStandIn(parent, project); }

}  // namespace orvane
