// Every page that the toolbar and the menus open, left with its back arrow:
// the editor page comes back as it was, with the tree and the selected
// item's panes in their places and painting what they painted before. The
// page switch shows each page from a one-pixel strip; a page that fitted
// itself to that strip instead of its own place lost its columns. Pictures
// of a failing case go to build/screenshots/pages_back/.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

#include "app/orvane_dlg.h"
#include "editors/area_pane.h"
#include "editors/area_position_pane.h"
#include "editors/main_dialog.h"
#include "editors/program_pane.h"
#include "editors/project_tree.h"
#include "mainwin_support.h"
#include "model/project.h"
#include "settings/access_code.h"
#include "settings/led_info_pane.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

// What the operator selects in the tree before leaving the editor.
enum class Selected { Screen, Program, Area };

struct Visit {
  const char* name;
  int command;
  bool onToolbar;  // a toolbar button, else a menu item
  bool gated;      // the access gate asks for the code first
  int page;        // the page the operator ends on
  int back;        // that page's back arrow
};

const Visit kVisits[] = {
    {"search", COrvaneDlg::ID_TB_SEARCH, true, false, PAGE_SEARCH, 1266},
    {"send", COrvaneDlg::ID_TB_SEND, true, false, PAGE_SEND, 1265},
    {"usb_send", COrvaneDlg::ID_TB_USB, true, false, PAGE_USB_SEND, 1267},
    {"gate", COrvaneDlg::ID_SET_SCREEN, false, false, PAGE_LOCK, 1272},
    {"screen_settings", COrvaneDlg::ID_SET_SCREEN, false, true, PAGE_SCREEN_PARAMS, 1264},
    {"boot_logo", COrvaneDlg::ID_SET_LOGO, false, true, PAGE_LOGO, 1005},
    {"controller_lock", COrvaneDlg::ID_SET_ADMIN, false, true, PAGE_LED_LOCKER, 1401},
    {"firmware", COrvaneDlg::ID_FIRMWARE, false, false, PAGE_UPDATE, 1413},
    {"usb_import", COrvaneDlg::ID_USB_IMPORT, false, false, PAGE_USB_IMPORT, 1296},
};

// The editor page as the operator sees it: the picture, and the places of
// the tree and of the panes that show the selection.
struct EditorView {
  QImage picture;
  std::vector<std::pair<QWidget*, QRect>> places;
};

class PagesBackTest : public MainWindowHomeTest, public ::testing::WithParamInterface<Selected> {
 protected:
  void SetUp() override {
    MainWindowHomeTest::SetUp();
    AccessVerifier::Instance().Reset();
    w = std::make_unique<COrvaneDlg>(nullptr, project.get());
    w->messageBox = [](const QString&, unsigned) { return IDOK; };
    w->OnInitDialog(false);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  }
  void TearDown() override {
    w.reset();
    MainWindowHomeTest::TearDown();
  }

  CMainDialog* editor() const { return w->editor(); }

  void Select(Selected node) {
    ProjectItem* screen = project->screenItemAt(0);
    ProjectItem* program = screen->child(0);
    project->Select(node == Selected::Screen ? screen : node == Selected::Program ? program : program->child(0));
  }

  // The tree and the panes the selection shows.
  std::vector<QWidget*> Shown(Selected node) const {
    std::vector<QWidget*> shown = {editor()->tree()};
    switch (node) {
      case Selected::Screen: shown.push_back(editor()->ledInfo()); break;
      case Selected::Program:
        shown.push_back(editor()->programPane());
        shown.push_back(editor()->borderPane());
        break;
      case Selected::Area:
        shown.push_back(editor()->areaSetPane());
        shown.push_back(editor()->areaPane());
        shown.push_back(editor()->borderPane());
        break;
    }
    return shown;
  }

  EditorView Look(const std::vector<QWidget*>& panes) {
    QApplication::processEvents();
    EditorView view{editor()->grab().toImage(), {}};
    for (QWidget* pane : panes) view.places.push_back({pane, pane->geometry()});
    return view;
  }

  // Opens the page as the operator does: a click on the toolbar button or
  // the menu item, the access code where the gate asks for it.
  void Open(const Visit& v) {
    if (v.onToolbar) {
      QWidget* button = w->toolBar()->widgetForAction(w->toolBar()->CommandAction(v.command));
      ASSERT_TRUE(button);
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 3, button->height() / 2));
    } else {
      w->commandAction(v.command)->trigger();
    }
    if (!v.gated) return;
    ASSERT_EQ(g_currentPage, PAGE_LOCK);
    QWidget* gate = w->pageWidget(PAGE_LOCK);
    auto* code = gate->findChild<QLineEdit*>(QStringLiteral("c1273"));
    auto* again = gate->findChild<QLineEdit*>(QStringLiteral("c1275"));
    ASSERT_TRUE(code && again);
    QTest::keyClicks(code, QStringLiteral("2468"));
    if (again->isVisible()) QTest::keyClicks(again, QStringLiteral("2468"));
    QTest::keyClick(again->isVisible() ? again : code, Qt::Key_Return);
  }

  std::unique_ptr<COrvaneDlg> w;
};

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int different = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) different += x.pixel(col, row) != y.pixel(col, row);
  return different;
}

const char* NodeName(Selected node) {
  return node == Selected::Screen ? "screen" : node == Selected::Program ? "program" : "area";
}
void PrintTo(Selected node, std::ostream* os) { *os << NodeName(node); }

std::string Text(const QRect& r) {
  return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST_P(PagesBackTest, TheEditorComesBackAsItWasAfterEachPage) {
  // The editor as the fresh window shows each selection: the tree and the
  // panes visible and inside the page.
  const QRect page = editor()->rect();
  std::map<Selected, EditorView> fresh;
  for (Selected node : {Selected::Screen, Selected::Program, Selected::Area}) {
    Select(node);
    editor()->tree()->setFocus();  // where leaving the gated pages puts it
    for (QWidget* pane : Shown(node)) {
      ASSERT_TRUE(pane && pane->isVisible()) << NodeName(node);
      ASSERT_TRUE(page.contains(QRect(pane->mapTo(editor(), QPoint(0, 0)), pane->size()))) << NodeName(node);
    }
    fresh[node] = Look(Shown(node));
  }
  const Selected node = GetParam();
  for (const Visit& v : kVisits) {
    SCOPED_TRACE(v.name);
    Select(node);
    editor()->tree()->setFocus();
    Open(v);
    ASSERT_EQ(g_currentPage, v.page);
    QWidget* shown = w->pageWidget(v.page);
    ASSERT_TRUE(shown->isVisible());
    auto* back = shown->findChild<QPushButton*>(QStringLiteral("c%1").arg(v.back));
    ASSERT_TRUE(back && back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_EQ(g_currentPage, PAGE_EDITOR);
    editor()->tree()->setFocus();
    // The screen settings select the screen they showed last.
    const Selected now = v.page == PAGE_SCREEN_PARAMS ? Selected::Screen : node;
    ASSERT_EQ(project->selected()->data.kind, now == Selected::Screen    ? TREE_ITEM_SCREEN
                                              : now == Selected::Program ? TREE_ITEM_PROGRAM
                                                                         : TREE_ITEM_AREA);
    const EditorView& before = fresh[now];
    std::vector<QWidget*> panes;
    for (const auto& place : before.places) panes.push_back(place.first);
    const EditorView after = Look(panes);
    for (size_t i = 0; i < before.places.size(); ++i) {
      QWidget* pane = before.places[i].first;
      const std::string name = pane->metaObject()->className();
      EXPECT_TRUE(pane->isVisible()) << name;
      EXPECT_EQ(Text(after.places[i].second), Text(before.places[i].second)) << name << " keeps its place";
      EXPECT_TRUE(page.contains(QRect(pane->mapTo(editor(), QPoint(0, 0)), pane->size()))) << name;
    }
    const int different = DifferentPixels(after.picture, before.picture);
    EXPECT_EQ(different, 0) << "pixels of the editor page that changed";
    if (different != 0) {
      const QString name = QStringLiteral("pages_back/%1_%2").arg(NodeName(node), v.name);
      SaveShot(before.picture, name + QStringLiteral("_before"));
      SaveShot(after.picture, name + QStringLiteral("_after"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SelectedNode, PagesBackTest,
                         ::testing::Values(Selected::Screen, Selected::Program, Selected::Area),
                         [](const ::testing::TestParamInfo<Selected>& info) {
                           return std::string(NodeName(info.param));
                         });

}  // namespace
}  // namespace orvane_test
