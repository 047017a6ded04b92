// Shared helpers of the project-tree tests: an empty project, a tree whose
// messages to the preview, the frame window, the main window and the panes
// are written into one log (a recording stand-in for the preview), and
// short ways to reach nodes and records.
#pragma once

#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "core/window_messages.h"
#include "editors/project_tree.h"
#include "model/screen_group.h"
#include "model/text_field.h"
#include "widgets_support.h"

namespace orvane_test {

class TreeTest : public WidgetsTest {
 protected:
  // Every test has a project of its own, which the trees and pages made
  // without one show.
  void SetUp() override {
    WidgetsTest::SetUp();
    project = std::make_unique<orvane::Project>();
    orvane::Project::SetCurrent(project.get());
  }
  void TearDown() override {
    project.reset();
    WidgetsTest::TearDown();
  }

  // Records what the tree tells the others, in order.
  void Record(orvane::ProjectTree& tree) {
    using orvane::ProjectTree;
    QObject::connect(&tree, &ProjectTree::previewCommand, [this](int cmd, int l) {
      log.push_back("preview " + std::to_string(cmd) + " " + std::to_string(l));
    });
    QObject::connect(&tree, &ProjectTree::screenResized, [this](int w, int h) {
      log.push_back("resize " + std::to_string(w) + " " + std::to_string(h));
    });
    QObject::connect(&tree, &ProjectTree::refreshLinkStatus, [this] { log.push_back("link"); });
    QObject::connect(&tree, &ProjectTree::itemSelected, [this](orvane::TreeItemData*) { log.push_back("pane"); });
  }

  // Appends a screen like the default one (width x height) and inserts its
  // node as WM_SCREEN_NODE (0) does.
  orvane::ScreenRecord& AddScreen(orvane::ProjectTree& tree, int width = 512, int height = 32, int number = 1) {
    orvane::ScreenRecord s = orvane::DefaultScreenRecord();
    s.LedWidth = width;
    s.LedHeight = height;
    s.LedNo = number;
    orvane::SetText(s.LedName, QStringLiteral("LED%1").arg(number));
    orvane::g_screenList().push_back(std::move(s));
    tree.OnScreenNode(0, &orvane::g_screenList().back(), 0);
    return orvane::g_screenList().back();
  }

  static orvane::TreeNode* Node(QTreeWidgetItem* item) { return static_cast<orvane::TreeNode*>(item); }
  static orvane::AreaRecord* Area(QTreeWidgetItem* item) { return Node(item)->data.area(); }
  static orvane::ProgramRecord* Program(QTreeWidgetItem* item) { return Node(item)->data.program(); }
  static std::vector<int> Rect(const orvane::AreaRecord* a) {
    return {a->AreaRect_Left, a->AreaRect_Top, a->AreaRect_Right, a->AreaRect_Bottom};
  }
  static QString Name(QTreeWidgetItem* item) { return item->text(0); }

  std::vector<std::string> log;
  std::unique_ptr<orvane::Project> project;
};

}  // namespace orvane_test
