// The routing editor as an operator drives it: the grid clicked point by
// point and line by line, the route saved under a name and exported, and
// modules too large for a route file refused.
#include <QListWidget>
#include <QTableWidget>

#include "core/app_paths.h"
#include "model/current_screen.h"
#include "settings/screen_edits.h"
#include "settings/route_files.h"
#include "settings/routing_editor.h"
#include "settings/scan_page.h"
#include "settings_decoder.h"
#include "settings_support.h"
#include "tcp_simulator.h"

namespace orvane_test {
namespace {

using namespace orvane;

class RoutingEditorTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The default for these tests is a failing query, so the editor works offline unless a test
    // puts the real calls back.
    SettingsSeams().getSettings = [](const CommTarget&, LedSettingInfo&) { return -102; };  // no controller
    SettingsSeams().smartSet = [this](const CommTarget&, int command, int value) {
      smart.emplace_back(command, value);
      return 0;
    };
    screen = DefaultScreenRecord();
    // A 4 x 4 module keeps a whole recording down to a few clicks.
    screen.ModuleWidth = 4, screen.ModuleHeight = 4;
  }
  std::unique_ptr<CZouxianSetDialog> Open(bool singleDual) {
    // The dialog works on the fixture's own record, so a test must set up screen before calling
    // this.
    auto d = std::make_unique<CZouxianSetDialog>(nullptr, screen, CommTarget{}, singleDual);
    d->show();
    auto* height = d->findChild<QLineEdit*>(QStringLiteral("c1005"));
    // Selecting first makes the typed 4 replace the shown height instead of being added to it.
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("4"));
    auto* scan = d->findChild<QComboBox*>(QStringLiteral("c1603"));
    scan->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // it is sent by hand. Entry 1 stands for scan mode 1, two scan lines.
    emit scan->activated(1);
    return d;
  }
  void ClickCell(CZouxianSetDialog& d, int row, int column) {
    auto* grid = d.findChild<QTableWidget*>(QStringLiteral("c1167"));
    const QRect r = grid->visualItemRect(grid->item(row, column));
    // An item view takes mouse events on its viewport, and visualItemRect is in viewport
    // coordinates too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
  }
  ScreenRecord screen;
  std::vector<std::pair<int, int>> smart;
};

using Cell = std::pair<int, int>;
// Four rows over two scan lines leave 4 * 4 / 2 = 8 points to record for one scan line, here in
// rows 1 and 3. Rows and columns count from 1, and no cell may repeat because a taken cell is not
// recorded again.
const Cell kPoints[] = {{1, 1}, {3, 2}, {1, 3}, {3, 4}, {1, 2}, {3, 1}, {1, 4}, {3, 3}};

TEST_F(RoutingEditorTest, RecordsAndSavesAFullColourRoute) {
  auto d = Open(false);
  EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("c1007"))->text(), QStringLiteral("0"));
  for (const Cell& c : kPoints) ClickCell(*d, c.first, c.second);
  // The eighth point ends the point phase. A full-colour route goes on to the order of the lines,
  // and the grid gains a column for it.
  ASSERT_EQ(d->recorder().phase(), PHASE_LINES);
  auto* grid = d->findChild<QTableWidget*>(QStringLiteral("c1167"));
  EXPECT_EQ(grid->columnCount(), 6) << "a column of line numbers";
  // In this phase the row of the click counts. Row 2 is clicked first and so gets number 1 in the
  // new column.
  ClickCell(*d, 2, 3);
  SaveShot(d.get(), QStringLiteral("routing_editor_phase1"));
  EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("1"));
  // With row 2 these make all four rows of the module, which completes the route.
  for (int row : {4, 1, 3}) ClickCell(*d, row, 2);
  EXPECT_EQ(d->recorder().phase(), PHASE_DONE);
  ASSERT_FALSE(boxes.empty()) << "the route is complete";
  QTest::keyClick(d.get(), Qt::Key_Escape);
  QTest::keyClick(d.get(), Qt::Key_Return);
  EXPECT_TRUE(d->isVisible()) << "Enter and Escape keep the editor open";
  EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("c1078"))->isEnabled());

  QString saved;
  QObject::connect(d.get(), &CZouxianSetDialog::routeSaved, [&](const QString& n) { saved = n; });
  // The handler must be in place before the click that opens the name dialog, because the result
  // is read as soon as that click returns.
  OnWindow<CSaveRouteDialog>([](CSaveRouteDialog* ask) {
    QTest::keyClicks(ask->findChild<QLineEdit*>(QStringLiteral("c1079")), QStringLiteral("mine"));
    ask->findChild<QAbstractButton*>(QStringLiteral("c1604"))->click();
  });
  d->findChild<QAbstractButton*>(QStringLiteral("c1078"))->click();
  EXPECT_EQ(saved, QStringLiteral("mine"));
  ZxRoute file;
  ASSERT_TRUE(ReadZxRoute(UserRoutePath(u"mine", true), &file));
  // Compares the file with the recorder itself, so a loss in saving or in reading would show.
  EXPECT_EQ(file, d->recorder().ZxFile());
  EXPECT_EQ(file.moduleWidth, 4);
  EXPECT_EQ(file.scanMode, 1);
}

// Export writes the route's own kind, outside and among the user routes.
// The focus cell of a key stroke on the grid is recorded as a click is, once.
TEST_F(RoutingEditorTest, AKeyStrokeOnTheGridRecordsItsFocusCell) {
  auto d = Open(false);
  auto* grid = d->findChild<QTableWidget*>(QStringLiteral("c1167"));
  grid->setFocus();
  // Moving the focus cell records nothing by itself. The step count rises with the key strokes
  // alone, to 1 here and to 2 at the next free cell.
  grid->setCurrentCell(kPoints[0].first, kPoints[0].second);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(d->recorder().step(), 1);
  QTest::keyClick(grid, Qt::Key_Space);  // the cell is taken now
  EXPECT_EQ(d->recorder().step(), 1);
  grid->setCurrentCell(kPoints[1].first, kPoints[1].second);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(d->recorder().step(), 2);
}

TEST_F(RoutingEditorTest, ExportWritesTheRoutesOwnKind) {
  auto d = Open(true);
  for (const Cell& c : kPoints) ClickCell(*d, c.first, c.second);
  // A single or dual colour route has no line phase, so the same eight points complete it.
  ASSERT_EQ(d->recorder().phase(), PHASE_DONE);
  const QString out = QString::fromStdString((root_ / "exp").string());
  QString filter;
  // The comma expression notes the filter the editor asked for and then returns the chosen path.
  // That path has no extension, and the export adds ".zs".
  SettingsSeams().saveFile = [&](const QString& f) { return filter = f, out; };
  d->findChild<QAbstractButton*>(QStringLiteral("c1081"))->click();
  EXPECT_EQ(filter, QStringLiteral("*.zs"));
  ZsRoute exported, copy;
  ASSERT_TRUE(ReadZsRoute(out + QStringLiteral(".zs"), &exported));
  // The copy among the user routes takes its name from the exported file, "exp".
  ASSERT_TRUE(ReadZsRoute(UserRoutePath(u"exp", false), &copy));
  EXPECT_EQ(exported, d->recorder().ZsFile());
  EXPECT_EQ(copy, exported);
}

// A module wider than a route file holds is refused with a message before
// anything is reset; Back and Skip follow the recording.
TEST_F(RoutingEditorTest, RefusesModulesTooLargeAndStepsBack) {
  screen.ModuleWidth = 200;  // 200 x 16 rows > 2048 entries
  // The check runs in the constructor with its initial height of 16 rows: 200 * 16 = 3200 entries.
  // The message is therefore there before the window is shown.
  CZouxianSetDialog wide(nullptr, screen, CommTarget{}, false);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), LangText(u"DIALOG_RULEZX", u"1032").toStdString() + " [16]");
  // The refused width must not have reached the recorder.
  EXPECT_NE(wide.recorder().geometry().W, 200);

  // The fixture's record is shared, so the width has to be put right before the second editor
  // opens.
  screen.ModuleWidth = 4;
  auto d = Open(false);
  for (const Cell& c : kPoints) ClickCell(*d, c.first, c.second);
  ASSERT_EQ(d->recorder().phase(), PHASE_LINES);
  // Going back from the line phase undoes the eighth point as well. Point 8 is the next to record,
  // and its cell (3, 3) is empty again.
  d->findChild<QAbstractButton*>(QStringLiteral("c1169"))->click();
  EXPECT_EQ(d->recorder().phase(), PHASE_POINTS);
  EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("c1010"))->text(), QStringLiteral("8"));
  auto* grid = d->findChild<QTableWidget*>(QStringLiteral("c1167"));
  EXPECT_EQ(grid->item(3, 3)->text(), QString()) << "the cells of the last point are empty";
  // Passes when the button is disabled or when the skip limit is 0.
  EXPECT_FALSE(d->findChild<QAbstractButton*>(QStringLiteral("c1170"))->isEnabled() &&
               d->recorder().skipLimit() > 0)
      << "no column skip, no skips";
}

// The scan tab opens the editor for its screen, and a saved route becomes
// the screen's user route.
TEST_F(RoutingEditorTest, ScanTabOpensTheEditor) {
  // A module kind of 1 brings the scan tab, and card family 0 has no advanced tab, so index 2
  // below is the scan page.
  Screen(1, [](ScreenRecord& s) { s.LedColor = 0, s.LedType = 0, s.ModuleType = 1; });
  Window();
  window->show();
  SelectRow(0);
  window->tabs()->setCurrentIndex(2);
  bool opened = false;
  OnWindow<CZouxianSetDialog>([&](CZouxianSetDialog* d) {
    opened = true;
    // Emitting the signal directly tests the link from editor to screen without recording a route
    // or writing a file.
    emit d->routeSaved(QStringLiteral("none-yet"));
    d->reject();
  });
  window->scanPage()->findChild<QAbstractButton*>(QStringLiteral("c1526"))->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(TextOf(project->screens().back().RouterName), QStringLiteral("none-yet"));
  // 7000 is the scan code that marks a user route, with RouterName holding its name.
  EXPECT_EQ(project->screens().back().ZouXianType, 7000);
}

// A full-colour controller on loopback answers the probe; the wizard reads
// eight scan lines and 16 rows off its patterns and the editor then lights
// each point.
TEST_F(RoutingEditorTest, WizardStartsTheLighting) {
  // Puts back the real controller calls that SetUp replaced, so that they reach the simulator.
  // This also drops the message box hook, which is why it is set again right after.
  ResetSettingsSeams();
  SettingsSeams().messageBox = [this](const QString& t, unsigned) { return boxes.push_back(t.toStdString()), 1; };
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  sim::ControllerSettings controller;
  controller.name = "KX-N5";
  sim::AnswerQueries(sim.controller(), controller);
  screen.ModuleWidth = 32, screen.ModuleHeight = 16;
  screen.SendType = SEND_NETWORK;
  // The address must be in the record before FillCommTarget builds the target from it.
  ASSERT_TRUE(ParseIp(QString::fromStdString(sim.address()), &screen.LedIp));
  CommTarget target{};
  FillCommTarget(screen, target);
  // Opened as single or dual colour on purpose: the probe has to switch the recorder to full
  // colour by the model it finds.
  CZouxianSetDialog d(nullptr, screen, target, true);
  d.show();
  d.OnProbe();  // the probe timer's work
  ASSERT_TRUE(d.online());
  EXPECT_EQ(TextOf(screen.LedTypeStr), QStringLiteral("KX-N5"));
  EXPECT_FALSE(d.recorder().singleDual()) << "a full-colour controller";
  auto* wizard = d.findChild<QAbstractButton*>(QStringLiteral("c1171"));
  EXPECT_TRUE(wizard->isVisible());

  // Replaces the value of the step's edit and presses the last button among its children.
  auto answer = [](QDialog* step, const QString& value) {
    auto* edit = step->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, value);
    step->findChildren<QAbstractButton*>().back()->click();
  };
  OnWindow<CSmartSetScanTypeDialog>([&](CSmartSetScanTypeDialog* step) {
    // The handler for the height step is registered inside the scan step and before that is
    // answered, since the answer brings up the next dialog.
    OnWindow<CSmartSetDataHeightDialog>([&](CSmartSetDataHeightDialog* h) { answer(h, QStringLiteral("16")); });
    answer(step, QStringLiteral("8"));
  });
  wizard->click();
  ASSERT_TRUE(d.lighting());
  // S is held as the number of scan lines less one, 7 for the typed 8, while H is the plain row
  // count.
  EXPECT_EQ(d.recorder().geometry().S, 7);
  EXPECT_EQ(d.recorder().geometry().H, 16);
  // Four recorded points make the fifth the one to light next.
  for (int column = 1; column <= 4; ++column) ClickCell(d, 1, column);
  d.OnLight();  // the lighting timer's work
  std::vector<std::vector<uint8_t>> smartSteps;
  // Keeps the payloads of command 0xE303 in the order sent, so the indexes below follow the steps
  // of the wizard.
  for (const sim::Transfer& t : sim.controller().Transfers())
    if (t.command == 0xE303) smartSteps.push_back(t.payload);
  // Guards the indexed reads that follow.
  ASSERT_GE(smartSteps.size(), 4u);
  EXPECT_EQ(smartSteps[0], (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0})) << "the probe";
  EXPECT_EQ(smartSteps[1], (std::vector<uint8_t>{0x04, 0x00, 0, 0, 0, 0})) << "the scan pattern";
  EXPECT_EQ(smartSteps[2], (std::vector<uint8_t>{0x05, 0x00, 0, 0, 0, 0})) << "the height pattern";
  EXPECT_EQ(smartSteps.back(), (std::vector<uint8_t>{0x06, 0x00, 0x04, 0x08, 0x0F, 0x00})) << "point 5";
  const auto identity = sim.controller().Payload(0xE300);
  ASSERT_TRUE(identity);
  sim::ScanTable table;
  ASSERT_TRUE(sim::DecodeScanTable(*identity, &table, &why)) << why;
  EXPECT_EQ(table.scanType, 15) << "the wizard's identity table";
  // Entries take two bytes, so entry 300 starts at byte 600. An identity table holds 300 there,
  // with low byte 44.
  EXPECT_EQ(table.routeTable[2 * 300], 300 & 0xFF);
  // The dialog closes while the controller still runs, so it does not outlive its link.
  d.close();
  sim.Stop();
}

}  // namespace
}  // namespace orvane_test
