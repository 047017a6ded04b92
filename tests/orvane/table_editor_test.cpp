// The table editor driven as an operator would: toolbar commands, fields and
// checks found by their "c<id>" names, with the message box and the file
// choosers replaced.
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/lang.h"
#include "editors/editor_hooks.h"
#include "editors/grid_edit_dialog.h"
#include "editors/new_grid_dialog.h"
#include "model/area_payloads.h"
#include "render/table_file.h"
#include "widgets/color_picker.h"
#include "widgets/loading_overlay.h"
#include "widgets/style_message_box.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Names the table file of the item under test. TableFile() narrows it one character at a time,
// which works because it is plain ASCII.
const std::u16string kGuid = u"6B29FC40-CA47-1067-B31D-00DD010662DA";

// Fixture that opens the editor on one item and records what would otherwise need an operator:
// messages go to messages_, chooser filters to filters_, and both choosers return chosen_. Open()
// can be called repeatedly; the table passes from one editor to the next through the item's file.
class TableEditorTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    fs::create_directories(root_ / "UserData");
    std::copy(kGuid.begin(), kGuid.end(), item_.guid);
    item_.LineColor = 0x00FFFF;
    // A real message box would block the test until someone closed it. This one notes the text and
    // answers OK at once.
    Hooks().messageBox = [this](const QString& text, unsigned) {
      messages_ << text;
      return IDOK;
    };
    Hooks().openFileName = [this](QWidget*, const QString& filter) {
      filters_ << filter;
      return chosen_;
    };
    Hooks().saveFileName = Hooks().openFileName;
  }
  void TearDown() override {
    // The editor goes first, while the recording hooks still stand. The defaults must then replace
    // them, because the lambdas hold a pointer to this fixture, which does not outlive the test.
    editor_.reset();
    Hooks() = DefaultEditorHooks();
    WidgetsTest::TearDown();
  }
  std::string TableFile() const { return "UserData/" + std::string(kGuid.begin(), kGuid.end()) + ".kxg"; }
  CGridEditDialog* Open() {
    // The new editor is built before the assignment destroys the previous one. The 120 is the
    // width that the fit command fills, and the callback counts how often the item was updated.
    editor_ = std::make_unique<CGridEditDialog>(&item_, 120, 96, [this] { ++applied_; });
    editor_->show();
    return editor_.get();
  }
  // Clicks the toolbar button of the command, as the operator does.
  static void Press(CGridEditDialog* editor, int command) {
    auto* button = editor->findChild<QToolButton*>(QStringLiteral("c%1").arg(command));
    // ASSERT_ returns from this helper alone, so the calling test goes on after a missing button,
    // with the failure recorded.
    ASSERT_NE(button, nullptr) << command;
    button->click();
  }
  template <typename T>
  T* Control(int id) const {
    return editor_->findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  void Select(int top, int left, int bottom, int right) {
    editor_->View()->clearSelection();
    // Callers count rows and columns from 1, as the grid does with its labels at index 0; the view
    // counts from 0. Setting the current cell also changes the selection, so the full range is
    // selected last.
    editor_->View()->setCurrentCell(top - 1, left - 1);
    editor_->View()->setRangeSelected(QTableWidgetSelectionRange(top - 1, left - 1, bottom - 1, right - 1), true);
  }

  ImageWordItem item_;
  // Declared after item_, whose address it holds, so it is also destroyed before it.
  std::unique_ptr<CGridEditDialog> editor_;
  QStringList messages_, filters_;
  QString chosen_;
  int applied_ = 0;
};

TEST_F(TableEditorTest, NewTableTakesThePromptsCounts) {
  Open();
  struct Case {
    const char* rows;
    int expectRows;
  };
  for (const Case& c : {Case{"4", 4}, Case{"0", 1}}) {
    SCOPED_TRACE(c.rows);
    // The answer to the prompt is arranged before the command is pressed, because the grid is
    // checked as soon as the press returns. A typed 0 is raised to 1 in the field itself.
    OnWindow<CNewGridDialog>([&](CNewGridDialog* prompt) {
      auto* rows = prompt->findChild<QLineEdit*>("c1004");
      rows->clear();
      QTest::keyClicks(rows, c.rows);
      EXPECT_EQ(rows->text(), QString::number(c.expectRows));
      prompt->findChild<QPushButton*>("c1078")->click();
    });
    Press(editor_.get(), 32995);
    const TableModel& g = editor_->Grid();
    // Row 0 and column 0 hold the labels, so 4 rows count as 5, and the prompt's untouched 4
    // columns count as 5 as well.
    ASSERT_EQ(g.rowCount(), c.expectRows + 1);
    ASSERT_EQ(g.columnCount(), 5);
    EXPECT_EQ(g.RowHeight(1), 24);
    EXPECT_EQ(g.ColumnWidth(4), 64);
    EXPECT_EQ(g.Cell(1, 4).textColor, 255u);
    EXPECT_EQ(g.Cell(1, 4).backColor, 0u);
    EXPECT_EQ(g.Cell(1, 4).format, 5u);
  }
}

TEST_F(TableEditorTest, FitScalesColumnsUnlessTheyAddUpToNothing) {
  struct Case {
    std::vector<int> widths, expected;
  };
  // The widths are scaled to a total of 120: 10, 20 and 30 add up to 60 and are doubled, and a
  // single 50 becomes 120. A total of 0 gives no factor to scale by, so those widths stay.
  const Case cases[] = {{{10, 20, 30}, {20, 40, 60}}, {{0, 0, 0}, {0, 0, 0}}, {{50}, {120}}};
  for (const Case& c : cases) {
    TableModel g;
    ResetGrid(g, 1, static_cast<int>(c.widths.size()));
    for (size_t i = 0; i < c.widths.size(); ++i) g.SetColumnWidth(static_cast<int>(i) + 1, c.widths[i]);
    // Saved under the item's own file name before the editor opens, which is how the editor comes
    // to show these columns.
    SaveTableFile(g, Home() + QString::fromStdString(TableFile()));
    Open();
    Control<QPushButton>(1671)->click();
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(editor_->Grid().ColumnWidth(static_cast<int>(i) + 1), c.expected[i]);
  }
}

TEST_F(TableEditorTest, ArrowsStayInsideTheirLimitsAndChecksWork) {
  Open();
  Select(1, 1, 1, 1);
  auto* height = Control<QLineEdit>(1006);
  auto* updown = Control<QWidget>(1081);
  // 99999 and 1 are the ends of the range. An arrow pressed at its end leaves both the field and
  // the row height as they were.
  height->setText("99999");
  updown->findChild<QToolButton*>("up")->click();
  EXPECT_EQ(height->text(), "99999");
  EXPECT_EQ(editor_->Grid().RowHeight(1), 99999);
  height->setText("1");
  updown->findChild<QToolButton*>("down")->click();
  EXPECT_EQ(height->text(), "1");
  EXPECT_EQ(editor_->Grid().RowHeight(1), 1);

  auto* left = Control<QToolButton>(1358);
  auto* centre = Control<QToolButton>(1359);
  centre->click();
  // The format is 5 for centred and 4 for left. The two buttons exclude each other, and pressing
  // the one that is on does not turn it off.
  EXPECT_EQ(editor_->Grid().Cell(1, 1).format, 5u);
  EXPECT_FALSE(left->isChecked());
  left->click();
  EXPECT_EQ(editor_->Grid().Cell(1, 1).format, 4u);
  left->click();  // already on: nothing changes
  EXPECT_TRUE(left->isChecked());
  EXPECT_EQ(editor_->Grid().Cell(1, 1).format, 4u);
  // This cell was not touched and still has the centred format of a new table, so the buttons must
  // follow the selection and not the last click.
  Select(1, 2, 1, 2);
  EXPECT_TRUE(centre->isChecked());
  EXPECT_FALSE(left->isChecked());
}

TEST_F(TableEditorTest, DeletingEveryRowLeavesOneEmptyRow) {
  Open();
  Select(1, 1, 4, 4);
  Press(editor_.get(), 33000);
  const TableModel& g = editor_->Grid();
  // One row of labels and one empty row remain. The view does not count the labels, so it reports
  // 1 where the grid reports 2.
  ASSERT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.Cell(1, 0).text, "1");
  EXPECT_EQ(g.Cell(1, 3).textColor, 255u);
  EXPECT_EQ(g.Cell(1, 3).backColor, 0u);
  EXPECT_EQ(editor_->View()->rowCount(), 1);
}

TEST_F(TableEditorTest, EveryCloseSavesAndAFailedSaveKeepsTheEditorOpen) {
  struct Case {
    const char* name;
    std::function<void(CGridEditDialog*)> act;
    int applied;
  };
  const Case cases[] = {
      {"save and update", [](CGridEditDialog* e) { Press(e, 33008); }, 1},
      {"Esc", [](CGridEditDialog* e) { QTest::keyClick(e, Qt::Key_Escape); }, 0},
      {"Enter", [](CGridEditDialog* e) { e->accept(); }, 0},
      {"close box", [](CGridEditDialog* e) { e->close(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the file of the previous case, a successful load below proves that this way of
    // closing wrote it.
    fs::remove(root_ / TableFile());
    applied_ = 0;
    Open();
    editor_->View()->item(0, 0)->setText("edited");
    c.act(editor_.get());
    TableModel saved;
    ASSERT_EQ(LoadTableFile(saved, Home() + QString::fromStdString(TableFile())), 1);
    EXPECT_EQ(saved.Cell(1, 1).text, "edited");
    EXPECT_EQ(applied_, c.applied);
  }
  // The table file's place is taken by a folder: nothing can be saved.
  fs::remove(root_ / TableFile());
  Open();
  // The folder is made after the editor has opened, so the save is the first to meet it. The entry
  // inside keeps it from being removed as an empty folder.
  fs::create_directories(root_ / TableFile() / "x");
  editor_->reject();
  EXPECT_TRUE(editor_->isVisible());
  Press(editor_.get(), 33008);
  EXPECT_EQ(applied_, 0);
  // One message for the rejected close and one for the save command: each failed save reports
  // itself, and neither updates the item.
  EXPECT_EQ(messages_.size(), 2);
  EXPECT_TRUE(fs::is_directory(root_ / TableFile()));
}

TEST_F(TableEditorTest, OpenAndSaveAsFollowTheFileName) {
  TableModel g;
  ResetGrid(g, 2, 3);
  g.SetText(2, 3, "from file");
  SaveTableFile(g, Home() + "table.KXG");
  Open();
  chosen_ = Home() + "table.KXG";
  Press(editor_.get(), 32996);
  EXPECT_EQ(filters_.value(0), "*.xls *.xlsx;;*.kxg");
  EXPECT_EQ(editor_->Grid().Cell(2, 3).text, "from file");

  fs::create_directories(root_ / "Other Folder");
  // The table extension is added unless the name already ends in it in either case, so "t.xls"
  // becomes "t.xls.kxg" and "Up.KXG" stays.
  const std::pair<QString, std::string> saves[] = {{"Other Folder/My", "Other Folder/My.kxg"},
                                                    {"Other Folder/Up.KXG", "Other Folder/Up.KXG"},
                                                    {"Other Folder/t.xls", "Other Folder/t.xls.kxg"}};
  for (const auto& [name, file] : saves) {
    chosen_ = Home() + name;
    Press(editor_.get(), 32997);
    EXPECT_TRUE(fs::exists(root_ / file)) << file;
  }
  EXPECT_FALSE(fs::exists(root_ / TableFile()));  // the item's own file is not touched
}

TEST_F(TableEditorTest, WorksheetsImportAndRefusalsLeaveTheGrid) {
  Open();
  const QString data = QString::fromLocal8Bit(qgetenv("ORVANE_TEST_DATA")) + "/worksheet/";
  // The file begins with the signature of a zip archive, which an .xlsx file is, but no archive
  // follows.
  WriteFile("bad.xlsx", "PK\x03\x04 not really");
  // The message names the file and says why.
  const std::pair<QString, const char16_t*> refused[] = {{Home() + "bad.xlsx", u"1032"},
                                                         {data + "regression_freexl_stack_underflow.xls", u"1029"}};
  for (const auto& [path, reason] : refused) {
    SCOPED_TRACE(path.toStdString());
    messages_.clear();
    chosen_ = path;
    Press(editor_.get(), 32996);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], LangText(u"IDD_GRIDEDIT_DIALOG", u"1038").arg(QFileInfo(path).fileName()) + u'\n' +
                                LangText(u"IDD_GRIDEDIT_DIALOG", reason));
    EXPECT_EQ(editor_->Grid().rowCount(), 5);
  }

  chosen_ = data + "used_b3_d5.xls";
  Press(editor_.get(), 32996);
  // The used cells run from B3 to D5 and keep their places: five rows and the labels make 6, and
  // B3 is grid cell (3, 2), or (2, 1) in the view.
  ASSERT_EQ(editor_->Grid().rowCount(), 6);
  EXPECT_EQ(editor_->Grid().Cell(3, 2).text, "2.5");
  EXPECT_EQ(editor_->View()->item(2, 1)->text(), "2.5");
  SaveShot(editor_.get(), "table_editor_imported");
}

// A slow ".xls" reader: the busy overlay shows while it runs, and its Cancel
// ends the import with no message and the table unchanged.
TEST_F(TableEditorTest, CancelOnTheBusyOverlayStopsAWorkbookImport) {
  Open();
  // exec replaces the shell with sleep, so ending the started process ends the wait too and leaves
  // no child behind.
  WriteFile("slow-reader", "#!/bin/sh\nexec sleep 30\n");
  fs::permissions(root_ / "slow-reader", fs::perms::owner_all);
  editor_->xlsReader = Home() + "slow-reader";
  chosen_ = QString::fromLocal8Bit(qgetenv("ORVANE_TEST_DATA")) + "/worksheet/used_b3_d5.xls";
  QString caption;
  bool pressed = false;
  // The timer is set before the press, because the import runs inside it and the timer must fire
  // from the events handled meanwhile. If no overlay is visible at that moment, pressed stays
  // false and the test fails.
  QTimer::singleShot(100, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* overlay = qobject_cast<CLoadingDialog*>(w); overlay && overlay->isVisible()) {
        caption = overlay->Caption();
        pressed = true;
        overlay->CancelButton()->click();
      }
  });
  Press(editor_.get(), 32996);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(caption, LangText(u"IDD_GRIDEDIT_DIALOG", u"1037"));
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(editor_->Grid().rowCount(), 5);
}

TEST_F(TableEditorTest, MergedColouredTableAndLongTexts) {
  Open();
  Select(1, 1, 2, 2);
  Press(editor_.get(), 33002);
  EXPECT_EQ(editor_->View()->rowSpan(0, 0), 2);
  EXPECT_EQ(editor_->View()->columnSpan(0, 0), 2);
  editor_->View()->item(0, 0)->setText("Merged");
  Select(3, 1, 4, 4);
  Control<CColorPicker>(1178)->SetColor(0x804000, false);
  Control<CColorPicker>(1422)->SetColor(0x00FFFF, false);
  QCoreApplication::processEvents();  // the pickers post their command
  editor_->View()->item(2, 0)->setText("Yellow on blue");
  Select(1, 3, 2, 3);
  // The selection lies beside the merged block, so the new row goes in above it. The block moves
  // from rows 1 and 2 to rows 2 and 3, and the table grows from 5 to 6 rows with its labels.
  Press(editor_.get(), 32998);  // a row inserted before row 1
  EXPECT_EQ(editor_->Grid().rowCount(), 6);
  EXPECT_EQ(editor_->Grid().Cell(1, 1).textColor, 0x8241E2u);
  EXPECT_EQ(editor_->Grid().MergedBlock(2, 1), (CellRange{2, 1, 3, 2}));
  SaveShot(editor_.get(), "table_editor_merged");

  // View cell (4, 3) is grid cell (5, 4). The 600 characters are cut to 511, and the view must
  // show the cut text, not the longer one it was given.
  editor_->View()->item(4, 3)->setText(QString(600, u'x'));
  EXPECT_EQ(editor_->Grid().Cell(5, 4).text.size(), 511);
  EXPECT_EQ(editor_->View()->item(4, 3)->text().size(), 511);
}

}  // namespace
}  // namespace orvane_test
