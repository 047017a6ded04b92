// The routing editor as an operator drives it: the grid clicked point by
// point and line by line, the route saved under a name and exported, and
// modules too large for a route file refused.
#include <QListWidget>
#include <QTableWidget>

#include "core/app_paths.h"
#include "settings/route_files.h"
#include "settings/routing_editor.h"
#include "settings/scan_page.h"
#include "settings_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

class RoutingEditorTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SettingsSeams().getSettings = [](const CommTarget&, LedSettingInfo&) { return -102; };  // no controller
    SettingsSeams().smartSet = [this](const CommTarget&, int command, int value) {
      smart.emplace_back(command, value);
      return 0;
    };
    screen = DefaultScreenRecord();
    screen.ModuleWidth = 4, screen.ModuleHeight = 4;
  }
  std::unique_ptr<CZouxianSetDialog> Open(bool singleDual) {
    auto d = std::make_unique<CZouxianSetDialog>(nullptr, screen, CommTarget{}, singleDual);
    d->show();
    auto* height = d->findChild<QLineEdit*>(QStringLiteral("c1005"));
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("4"));
    auto* scan = d->findChild<QComboBox*>(QStringLiteral("c1603"));
    scan->setCurrentIndex(1);
    emit scan->activated(1);
    return d;
  }
  void ClickCell(CZouxianSetDialog& d, int row, int column) {
    auto* grid = d.findChild<QTableWidget*>(QStringLiteral("c1167"));
    const QRect r = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
  }
  ScreenRecord screen;
  std::vector<std::pair<int, int>> smart;
};

using Cell = std::pair<int, int>;
const Cell kPoints[] = {{1, 1}, {3, 2}, {1, 3}, {3, 4}, {1, 2}, {3, 1}, {1, 4}, {3, 3}};

TEST_F(RoutingEditorTest, RecordsAndSavesAFullColourRoute) {
  auto d = Open(false);
  EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("c1007"))->text(), QStringLiteral("0"));
  for (const Cell& c : kPoints) ClickCell(*d, c.first, c.second);
  ASSERT_EQ(d->recorder().phase(), PHASE_LINES);
  auto* grid = d->findChild<QTableWidget*>(QStringLiteral("c1167"));
  EXPECT_EQ(grid->columnCount(), 6) << "a column of line numbers";
  ClickCell(*d, 2, 3);
  SaveShot(d.get(), QStringLiteral("routing_editor_phase1"));
  EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("1"));
  for (int row : {4, 1, 3}) ClickCell(*d, row, 2);
  EXPECT_EQ(d->recorder().phase(), PHASE_DONE);
  ASSERT_FALSE(boxes.empty()) << "the route is complete";
  EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("c1078"))->isEnabled());

  QString saved;
  QObject::connect(d.get(), &CZouxianSetDialog::routeSaved, [&](const QString& n) { saved = n; });
  OnWindow<CSaveRouteDialog>([](CSaveRouteDialog* ask) {
    QTest::keyClicks(ask->findChild<QLineEdit*>(QStringLiteral("c1079")), QStringLiteral("mine"));
    ask->findChild<QAbstractButton*>(QStringLiteral("c1604"))->click();
  });
  d->findChild<QAbstractButton*>(QStringLiteral("c1078"))->click();
  EXPECT_EQ(saved, QStringLiteral("mine"));
  ZxRoute file;
  ASSERT_TRUE(ReadZxRoute(UserRoutePath(u"mine", true), &file));
  EXPECT_EQ(file, d->recorder().ZxFile());
  EXPECT_EQ(file.moduleWidth, 4);
  EXPECT_EQ(file.scanMode, 1);
}

// Export writes the route's own kind, outside and among the user routes.
TEST_F(RoutingEditorTest, ExportWritesTheRoutesOwnKind) {
  auto d = Open(true);
  for (const Cell& c : kPoints) ClickCell(*d, c.first, c.second);
  ASSERT_EQ(d->recorder().phase(), PHASE_DONE);
  const QString out = QString::fromStdString((root_ / "exp").string());
  QString filter;
  SettingsSeams().saveFile = [&](const QString& f) { return filter = f, out; };
  d->findChild<QAbstractButton*>(QStringLiteral("c1081"))->click();
  EXPECT_EQ(filter, QStringLiteral("*.zs"));
  ZsRoute exported, copy;
  ASSERT_TRUE(ReadZsRoute(out + QStringLiteral(".zs"), &exported));
  ASSERT_TRUE(ReadZsRoute(UserRoutePath(u"exp", false), &copy));
  EXPECT_EQ(exported, d->recorder().ZsFile());
  EXPECT_EQ(copy, exported);
}

// A module wider than a route file holds is refused with a message before
// anything is reset; Back and Skip follow the recording.
TEST_F(RoutingEditorTest, RefusesModulesTooLargeAndStepsBack) {
  screen.ModuleWidth = 200;  // 200 x 16 rows > 2048 entries
  CZouxianSetDialog wide(nullptr, screen, CommTarget{}, false);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), LangText(u"DIALOG_RULEZX", u"1032").toStdString() + " [16]");
  EXPECT_NE(wide.recorder().geometry().W, 200);

  screen.ModuleWidth = 4;
  auto d = Open(false);
  for (const Cell& c : kPoints) ClickCell(*d, c.first, c.second);
  ASSERT_EQ(d->recorder().phase(), PHASE_LINES);
  d->findChild<QAbstractButton*>(QStringLiteral("c1169"))->click();
  EXPECT_EQ(d->recorder().phase(), PHASE_POINTS);
  EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("c1010"))->text(), QStringLiteral("8"));
  auto* grid = d->findChild<QTableWidget*>(QStringLiteral("c1167"));
  EXPECT_EQ(grid->item(3, 3)->text(), QString()) << "the cells of the last point are empty";
  EXPECT_FALSE(d->findChild<QAbstractButton*>(QStringLiteral("c1170"))->isEnabled() &&
               d->recorder().skipLimit() > 0)
      << "no column skip, no skips";
}

// The scan tab opens the editor for its screen, and a saved route becomes
// the screen's user route.
TEST_F(RoutingEditorTest, ScanTabOpensTheEditor) {
  Screen(1, [](ScreenRecord& s) { s.LedColor = 0, s.LedType = 0, s.ModuleType = 1; });
  Window();
  window->show();
  SelectRow(0);
  window->tabs()->setCurrentIndex(2);
  bool opened = false;
  OnWindow<CZouxianSetDialog>([&](CZouxianSetDialog* d) {
    opened = true;
    emit d->routeSaved(QStringLiteral("none-yet"));
    d->reject();
  });
  window->scanPage()->findChild<QAbstractButton*>(QStringLiteral("c1526"))->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(TextOf(project->screens().back().RouterName), QStringLiteral("none-yet"));
  EXPECT_EQ(project->screens().back().ZouXianType, 7000);
}

}  // namespace
}  // namespace orvane_test
