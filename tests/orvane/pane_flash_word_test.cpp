// The word-art pane and its item editor as the operator drives them: adding
// an item with its defaults and the editor opened on it, deleting and
// clearing with the items' frame files, copying the look, moving, the
// preview's replays; in the editor, every field written into the item at
// once, the replays after a pause for typing, the dwell and spacing rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

#include "core/app_paths.h"
#include "editors/flash_word_edit_dialog.h"
#include "editors/flash_word_pane.h"
#include "model/text_field.h"
#include "pane_support.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Replaces the pane's static hooks so that no modal editor blocks a test. A command that would
// open the editor records the dialog's class name in editors and, if a test has set onEditor,
// hands it the live dialog. Control then returns to the command as if the operator had closed the
// editor.
class FlashWordPaneTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    // The hook is static and its lambda captures this fixture, so it must not outlive the test;
    // TearDown puts a plain exec() back.
    CFlashWordDialog::runEditor = [this](QDialog& editor) {
      editors << editor.metaObject()->className();
      if (onEditor) onEditor(static_cast<CFlashWordEditDialog&>(editor));
    };
    CFlashWordDialog::enableFrameWindow = [this](bool enable) { frameWindow << enable; };
    tree()->setCurrentItem(ProgramItem());
    tree()->AddArea(AREA_TYPE_FLASH_WORD);
    // AddArea leaves the new area as the current node, and the fixture relies on that to find it.
    // The type check below stops the setup if another node is current.
    areaItem = tree()->currentItem();
    area = Area(areaItem);
    ASSERT_EQ(area->AreaType, AREA_TYPE_FLASH_WORD);
    // Points into the area's own payload, so a change through items is a change to the project.
    // std::get throws if the payload holds another kind of list.
    items = &std::get<std::list<FlashWordItem>>(area->Payload);
  }
  void TearDown() override {
    CFlashWordDialog::runEditor = [](QDialog& editor) { editor.exec(); };
    CFlashWordDialog::enableFrameWindow = nullptr;
    PaneTest::TearDown();
  }
  CFlashWordDialog* pane() const { return static_cast<CFlashWordDialog*>(page->kindPane(AREA_TYPE_FLASH_WORD)); }
  // Toolbar actions are found by object name, "c" followed by the command number. A number without
  // an action gives a null pointer here, so the test would crash and not report a failure.
  void Command(int id) { pane()->toolBar()->findChild<QAction*>(QStringLiteral("c%1").arg(id))->trigger(); }
  // Walks the list from its start, so i must be below the size. The reference stays valid while
  // other items come and go, but after a deletion or a move the same index can mean another item.
  FlashWordItem& Item(int i) { return *std::next(items->begin(), i); }
  static QString Pak(const FlashWordItem& item) { return GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak"); }
  // Adds n items (the editor closed at once), each with a frame file, and
  // starts from an unmarked screen and an empty record of the preview.
  void AddItems(int n) {
    // Opening a file for writing does not create its directory, so the directory has to exist
    // before the first frame file is made.
    QDir().mkpath(AppDirPath(AppDir::Temp));
    for (int i = 0; i < n; ++i) {
      Command(CFlashWordDialog::ID_ADD);
      QFile pak(Pak(items->back()));
      // An ASSERT in a helper ends only the helper; the calling test goes on with fewer items. The
      // file stays empty, as only its existence matters to these tests.
      ASSERT_TRUE(pak.open(QIODevice::WriteOnly));
    }
    // Adding marks the screen, tells the preview and opens the editor. These resets keep that out
    // of what a test checks next; frameWindow is not reset.
    screen->IsModified = 0;
    preview.clear();
    editors.clear();
  }
  // Reads the rows of the list widget, not the items behind them, so a test can compare both and
  // notice a list that was not refreshed.
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < pane()->list()->count(); ++i) names << pane()->list()->item(i)->text();
    return names;
  }

  QTreeWidgetItem* areaItem = nullptr;
  AreaRecord* area = nullptr;
  std::list<FlashWordItem>* items = nullptr;
  QStringList editors;
  // The order is part of the check: false, then true means that the frame window was disabled
  // before the editor and enabled again after it.
  QList<bool> frameWindow;
  std::function<void(CFlashWordEditDialog&)> onEditor;
};

TEST_F(FlashWordPaneTest, SelectingAWordArtAreaShowsThePane) {
  ASSERT_NE(pane(), nullptr);
  EXPECT_EQ(pane()->paneClass(), "CFlashWordDialog");
  EXPECT_TRUE(pane()->isVisible());
  EXPECT_EQ(page->areaPane(), pane());
  // value(0) yields an empty string when no command matches, so a silent preview fails the
  // comparison instead of reading past the list.
  EXPECT_EQ(preview.filter(QStringLiteral("cmd 2")).value(0), "cmd 2 -2");  // an empty list: the area blank
}

TEST_F(FlashWordPaneTest, AddingToAnEmptyListNamesTheItemWithOneAndOpensTheEditor) {
  Command(CFlashWordDialog::ID_ADD);
  ASSERT_EQ(items->size(), 1u);
  const FlashWordItem& item = items->front();
  const QString name = LangText(u"IDD_FLASHWORD_DIALOG", u"1008").arg(1);
  // arg() leaves a text without a placeholder as it is, and the comparisons below would then still
  // agree. Looking for the digit proves that the number really went into the name.
  EXPECT_TRUE(name.contains(u'1'));
  EXPECT_EQ(item.FileName, name);
  EXPECT_EQ(item.ShowStr, name);
  EXPECT_FALSE(GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak").isEmpty());  // a canonical GUID
  EXPECT_EQ(TextOf(item.FontProp_FontName), QStringLiteral(u"宋体"));
  EXPECT_EQ(item.FontProp_FontSize, 12);
  EXPECT_EQ(item.FontProp_FontColor, 255);
  // The sum of the three flags is 0 only if none is set, given that a flag is 0 or 1.
  EXPECT_EQ(item.FontProp_FontBold + item.FontProp_FontItalic + item.FontProp_FontUnderLined, 0);
  EXPECT_EQ(item.FontDistance, 0);
  EXPECT_EQ(item.PlayStyle, 0);
  EXPECT_EQ(item.Speed, 0);
  EXPECT_EQ(item.IsChanged, 1);
  // The dwell is stored as a list index, not in seconds. The editor tests show index 1 as "2s" and
  // index 9 as "10s".
  EXPECT_EQ(item.DelayTime, 2);
  EXPECT_EQ(editors, QStringList{"orvane::CFlashWordEditDialog"});
  EXPECT_EQ(frameWindow, (QList<bool>{false, true}));
  EXPECT_EQ(Names(), QStringList{name});
  EXPECT_EQ(pane()->list()->currentRow(), 0);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_EQ(preview.back(), "cmd 2 0");
  // A second one is named with 2; a double click edits.
  Command(CFlashWordDialog::ID_ADD);
  EXPECT_EQ(items->back().FileName, LangText(u"IDD_FLASHWORD_DIALOG", u"1008").arg(2));
  editors.clear();
  // Emits the list's signal directly, so the connection to the editor is tested without mouse
  // positions or double click timing.
  emit pane()->list()->itemDoubleClicked(pane()->list()->item(0));
  EXPECT_EQ(editors, QStringList{"orvane::CFlashWordEditDialog"});
}

TEST_F(FlashWordPaneTest, TheEditorRenamesTheItemAndAsksForReplays) {
  AddItems(2);
  pane()->list()->setCurrentRow(1);
  // Changing the row can itself send a command to the preview. It is dropped here so that the
  // check inside the editor sees only what the edits cause.
  preview.clear();
  onEditor = [this](CFlashWordEditDialog& editor) {
    In<QLineEdit>(&editor, 1281)->setText(QStringLiteral("Renamed"));
    Choose(In<QComboBox>(&editor, 1279), 5);  // an effect: replayed at once
    // Checked while the editor is still open: exactly one command has arrived, so the effect was
    // replayed at once and the new name asked for nothing.
    EXPECT_EQ(preview, QStringList{"cmd 2 1"});
  };
  Command(CFlashWordDialog::ID_EDIT);
  // The row text is read after the editor has returned, and shows that the list took over the new
  // name without a reload by the test.
  EXPECT_EQ(Names().value(1), "Renamed");
  EXPECT_EQ(Item(1).PlayStyle, 5);
  EXPECT_EQ(pane()->list()->currentRow(), 1);
  EXPECT_EQ(preview.back(), "cmd 2 1");
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(FlashWordPaneTest, DeletingSelectsTheLineAboveAndRemovesTheFrameFile) {
  struct Case {
    int row, selected;
  };
  // The selection goes to the row above, or stays at 0 when the first row goes: deleting row 2
  // selects 1, row 1 selects 0, and row 0 selects the new first item.
  for (const Case& c : {Case{0, 0}, Case{2, 1}, Case{1, 0}}) {
    items->clear();
    // The list was emptied behind the pane's back, so the pane must reload. Otherwise its rows
    // would still stand for items that no longer exist.
    pane()->LoadPane();
    AddItems(3);
    // The path is built before the deletion, because the item and its GUID are gone afterwards.
    const QString pak = Pak(Item(c.row));
    const QStringList before = Names();
    pane()->list()->setCurrentRow(c.row);
    preview.clear();
    Command(CFlashWordDialog::ID_DELETE);
    EXPECT_EQ(items->size(), 2u);
    EXPECT_FALSE(QFile::exists(pak)) << c.row;
    // The three names in a round differ by their number, so the missing name tells that the chosen
    // row went and not a neighbour.
    EXPECT_FALSE(Names().contains(before[c.row]));
    EXPECT_EQ(pane()->list()->currentRow(), c.selected) << c.row;
    // The order matters: first the area goes blank, then the newly selected item plays. For row 2
    // that is "cmd 2 -2" followed by "cmd 2 1".
    EXPECT_EQ(preview, (QStringList{"cmd 2 -2", QStringLiteral("cmd 2 %1").arg(c.selected)})) << c.row;
    EXPECT_EQ(screen->IsModified, 1);
  }
  // The only item: an empty list, no selection, the area shown blank.
  items->clear();
  pane()->LoadPane();
  AddItems(1);
  // No row is chosen first, because adding an item also selects it.
  Command(CFlashWordDialog::ID_DELETE);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(pane()->list()->currentRow(), -1);
  EXPECT_EQ(preview, QStringList{"cmd 2 -2"});
  // Nothing selected: nothing to delete.
  screen->IsModified = 0;
  Command(CFlashWordDialog::ID_DELETE);
  EXPECT_EQ(screen->IsModified, 0);
}

TEST_F(FlashWordPaneTest, DeleteAllAsksFirstAndCancelChangesNothing) {
  AddItems(2);
  // Both paths are kept as strings, since the items that could rebuild them are gone once the list
  // is cleared.
  const QString paks[2] = {Pak(Item(0)), Pak(Item(1))};
  orvane::Hooks().messageBox = [this](const QString& text, unsigned type) {
    messages << text;
    types << type;
    return IDCANCEL;
  };
  Command(CFlashWordDialog::ID_CLEAR);
  EXPECT_EQ(messages, QStringList{LangText(u"IDD_FLASHWORD_DIALOG", u"1009")});
  EXPECT_EQ(types, QList<unsigned>{0x31});
  EXPECT_EQ(items->size(), 2u);
  EXPECT_EQ(screen->IsModified, 0);
  // Cancelling must not even blank the preview, so the question has to come before any other step
  // of the command.
  EXPECT_TRUE(preview.isEmpty());
  orvane::Hooks().messageBox = [](const QString&, unsigned) { return IDOK; };
  Command(CFlashWordDialog::ID_CLEAR);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(pane()->list()->count(), 0);
  for (const QString& pak : paks) EXPECT_FALSE(QFile::exists(pak));
  EXPECT_EQ(preview, QStringList{"cmd 2 -2"});
  EXPECT_EQ(screen->IsModified, 1);
  // An empty list asks nothing.
  messages.clear();
  Command(CFlashWordDialog::ID_CLEAR);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FlashWordPaneTest, SameLookCopiesTheFontEffectAndSpacingButKeepsTextNameAndDwell) {
  AddItems(1);
  Command(CFlashWordDialog::ID_SAME);  // one item: nothing to copy
  EXPECT_EQ(screen->IsModified, 0);
  // Adds to the one item already there, so the list now holds three: item 1 is the source, items 0
  // and 2 are the targets.
  AddItems(2);
  // A new item starts with IsChanged at 1. Only after clearing it can the checks below tell which
  // items the command marked.
  for (FlashWordItem& item : *items) item.IsChanged = 0;
  FlashWordItem& source = Item(1);
  SetText(source.FontProp_FontName, u"黑体");
  source.FontProp_FontSize = 20;
  source.FontProp_FontColor = 0x00FF00;
  source.FontProp_FontBold = 1;
  source.FontProp_FontItalic = 1;
  source.FontProp_FontUnderLined = 1;
  source.FontDistance = -7;
  source.PlayStyle = 40;
  source.Speed = 9;
  source.DelayTime = 6;
  // Source and target get different dwells, 6 and 4, so a dwell copied by mistake would show.
  Item(2).DelayTime = 4;
  // A copy, not a reference: the command writes into Item(2), and a reference would compare the
  // item with itself.
  const FlashWordItem before = Item(2);
  pane()->list()->setCurrentRow(1);
  preview.clear();
  Command(CFlashWordDialog::ID_SAME);
  for (int i : {0, 2}) {
    const FlashWordItem& other = Item(i);
    EXPECT_EQ(TextOf(other.FontProp_FontName), QStringLiteral(u"黑体"));
    EXPECT_EQ(other.FontProp_FontSize, 20);
    EXPECT_EQ(other.FontProp_FontColor, 0x00FF00);
    // A sum of 3 means that all three style flags arrived, as each is 0 or 1.
    EXPECT_EQ(other.FontProp_FontBold + other.FontProp_FontItalic + other.FontProp_FontUnderLined, 3);
    EXPECT_EQ(other.FontDistance, -7);
    EXPECT_EQ(other.PlayStyle, 40);
    EXPECT_EQ(other.Speed, 9);
    EXPECT_EQ(other.IsChanged, 1);
  }
  EXPECT_EQ(Item(2).DelayTime, 4);
  EXPECT_EQ(Item(2).ShowStr, before.ShowStr);
  EXPECT_EQ(Item(2).FileName, before.FileName);
  EXPECT_EQ(TextOf(Item(2).guid), TextOf(before.guid));
  // The source keeps its look, so its frames need no new recording and its mark stays clear.
  EXPECT_EQ(Item(1).IsChanged, 0);
  // The selected item is the source, whose look has not changed, so there is nothing to replay.
  EXPECT_TRUE(preview.isEmpty());
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(FlashWordPaneTest, MovingSwapsTheItemsButNotPastTheEnds) {
  AddItems(2);
  const QStringList names = Names();
  pane()->list()->setCurrentRow(0);
  In<QAbstractButton>(pane(), 1217)->click();  // the first up: stays
  pane()->list()->setCurrentRow(1);
  In<QAbstractButton>(pane(), 1218)->click();  // the last down: stays
  EXPECT_EQ(screen->IsModified, 0);
  preview.clear();
  // Row 1 is still selected after the refused move, so this click swaps items 1 and 0. The
  // selection follows the moved item to row 0.
  In<QAbstractButton>(pane(), 1217)->click();
  EXPECT_EQ(Names(), (QStringList{names[1], names[0]}));
  EXPECT_EQ(Item(0).FileName, names[1]);
  EXPECT_EQ(pane()->list()->currentRow(), 0);
  EXPECT_EQ(screen->IsModified, 1);
  EXPECT_TRUE(preview.isEmpty());
}

TEST_F(FlashWordPaneTest, LoadingSelectsTheFirstItemAndReplaysChangeNothing) {
  AddItems(3);
  // Leaving the area for the program and coming back makes the page load the pane again from the
  // record.
  tree()->setCurrentItem(ProgramItem());
  preview.clear();
  tree()->setCurrentItem(areaItem);
  EXPECT_EQ(Names().size(), 3);
  EXPECT_EQ(pane()->list()->currentRow(), 0);
  // Looks for the command anywhere in the record, because selecting a node may send other messages
  // to the preview too.
  EXPECT_TRUE(preview.contains("cmd 2 0"));
  EXPECT_EQ(screen->IsModified, 0);
  pane()->list()->setCurrentRow(2);
  preview.clear();
  // Asks for the selected item again, here row 2, without marking the screen: a replay is not an
  // edit.
  pane()->ApplyArea();
  EXPECT_EQ(preview, QStringList{"cmd 2 2"});
  EXPECT_EQ(screen->IsModified, 0);
}

TEST_F(FlashWordPaneTest, CaptionsOnlyInTheChineseLanguages) {
  const int kept = g_langIndex;
  for (int lang : {1, 2, 3}) {
    g_langIndex = lang;
    pane()->LoadLangTexts();
    const QList<QAction*> actions = pane()->toolBar()->actions();
    ASSERT_EQ(actions.size(), 5);
    for (QAction* a : actions) {
      // With language 2 the captions must be empty, with 1 and 3 they must not be. The tool tips
      // are there in each of the three, so a button without a caption can still be identified.
      EXPECT_EQ(a->text().isEmpty(), lang == 2) << lang;
      EXPECT_FALSE(a->toolTip().isEmpty()) << lang;
    }
  }
  // The language index is global, so it is put back, and the texts are loaded again because the
  // pane keeps those from its last load.
  g_langIndex = kept;
  pane()->LoadLangTexts();
}

TEST_F(FlashWordPaneTest, ThreeItemsOnThePage) {
  AddItems(3);
  // The names are written straight into the items, so the list shows them only after LoadPane. The
  // picture saved below is compared with nothing; the row count is the only check.
  Item(1).FileName = QStringLiteral("Welcome");
  Item(2).FileName = QStringLiteral(u"欢迎光临");
  pane()->LoadPane();
  pane()->list()->setCurrentRow(1);
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/wordart"));
  SaveShot(page.get(), QStringLiteral("wordart/page_three_items"));
  EXPECT_EQ(Names().size(), 3);
}

// The item editor on its own, with the replays it asks for counted.
class FlashWordEditorTest : public PaneTest {
 protected:
  // The dialog works on the fixture's own item, which is how the tests see each edit at once. It
  // is shown without exec(), so the test keeps control, and it counts replays through the
  // callback.
  std::unique_ptr<CFlashWordEditDialog> Open() {
    auto editor = std::make_unique<CFlashWordEditDialog>(nullptr, item, [this] { ++replays; });
    editor->show();
    return editor;
  }
  // IsChanged is not set here; the tests count on a new item having it clear.
  FlashWordItem Fresh() {
    FlashWordItem f;
    f.FileName = f.ShowStr = QStringLiteral("hello");
    SetText(f.FontProp_FontName, u"宋体");
    f.FontProp_FontSize = 12;
    f.FontProp_FontColor = 255;
    f.DelayTime = 2;
    return f;
  }
  void SetUp() override {
    PaneTest::SetUp();
    item = Fresh();
  }
  FlashWordItem item;
  int replays = 0;
};

TEST_F(FlashWordEditorTest, ADwellOutsideItsListBecomesTwoSeconds) {
  // 10 is the first index past the list, since 9 still shows "10s" below; 12 and -1 lie further
  // out on either side.
  for (int delay : {12, -1, 10}) {
    item.DelayTime = delay;
    auto editor = Open();
    // The correction is written back into the item when the editor opens, not merely shown in the
    // box.
    EXPECT_EQ(item.DelayTime, 1) << delay;
    EXPECT_EQ(In<QComboBox>(editor.get(), 1649)->currentText(), "2s") << delay;
  }
  item.DelayTime = 9;
  auto editor = Open();
  EXPECT_EQ(In<QComboBox>(editor.get(), 1649)->currentText(), "10s");
  EXPECT_EQ(replays, 0);
}

TEST_F(FlashWordEditorTest, ItShowsTheItemAndItsListsFromTheLanguageFile) {
  // 73 and 31 are the last entries of the effect and speed lists, so a list that came up one short
  // would lose the selection.
  item.PlayStyle = 73;
  item.Speed = 31;
  item.FontDistance = -12;
  item.FontProp_FontBold = 1;
  auto editor = Open();
  EXPECT_EQ(editor->windowTitle(), LangText(u"IDD_FLASHWORD_DIALOG", u"1004"));
  QComboBox* effects = In<QComboBox>(editor.get(), 1279);
  ASSERT_EQ(effects->count(), 74);
  // The text key is 2000 plus the effect's index: effect 21 reads key 2021.
  for (int i : {0, 21, 73}) EXPECT_EQ(effects->itemText(i), LangText(u"IDD_FLASHWORDEDIT_DIALOG", QString::number(2000 + i)));
  EXPECT_EQ(effects->currentIndex(), 73);
  EXPECT_EQ(In<QComboBox>(editor.get(), 1280)->count(), 32);
  EXPECT_EQ(In<QComboBox>(editor.get(), 1280)->currentIndex(), 31);
  EXPECT_EQ(In<QComboBox>(editor.get(), 1275)->count(), 17);
  EXPECT_EQ(In<QComboBox>(editor.get(), 1275)->currentText(), "12");
  EXPECT_EQ(In<QComboBox>(editor.get(), 1274)->currentText(), QStringLiteral(u"宋体"));
  EXPECT_EQ(In<QLineEdit>(editor.get(), 1648)->text(), "-12");
  EXPECT_EQ(In<QLineEdit>(editor.get(), 1281)->text(), "hello");
  EXPECT_EQ(In<QPlainTextEdit>(editor.get(), 1282)->toPlainText(), "hello");
  EXPECT_TRUE(In<QAbstractButton>(editor.get(), 1276)->isChecked());
  EXPECT_FALSE(In<QAbstractButton>(editor.get(), 1277)->isChecked());
  EXPECT_EQ(In<CColorPicker>(editor.get(), 1278)->m_crColor, 255u);
  // Filling the boxes makes Qt send change signals. Opening the editor must not take them for
  // edits, or each look at an item would cause a new recording.
  EXPECT_EQ(item.IsChanged, 0);
  EXPECT_EQ(replays, 0);
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/wordart"));
  SaveShot(editor.get(), QStringLiteral("wordart/editor"));
}

TEST_F(FlashWordEditorTest, ChangesOfTheLookAreRecordedAgainAndReplayedAtOnce) {
  auto editor = Open();
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<bool()> took;
  };
  // The cases share one editor and run in this order, each from the state the last one left. The
  // size goes 12, 100, 33 and then 9, the fallback for text without a number. Each step must
  // really change the value, as an unchanged one is not replayed.
  const Case cases[] = {
      {"bold", [&] { In<QAbstractButton>(editor.get(), 1276)->click(); }, [&] { return item.FontProp_FontBold == 1; }},
      // The second style check shows an italic "I", so it edits italic.
      {"italic", [&] { In<QAbstractButton>(editor.get(), 1277)->click(); },
       [&] { return item.FontProp_FontItalic == 1 && item.FontProp_FontUnderLined == 0; }},
      {"size", [&] { Choose(In<QComboBox>(editor.get(), 1275), 16); }, [&] { return item.FontProp_FontSize == 100; }},
      {"typed size", [&] { In<QComboBox>(editor.get(), 1275)->setEditText("33"); },
       [&] { return item.FontProp_FontSize == 33; }},
      {"no number", [&] { In<QComboBox>(editor.get(), 1275)->setEditText("x"); },
       [&] { return item.FontProp_FontSize == 9; }},
      {"colour", [&] { In<CColorPicker>(editor.get(), 1278)->SetColor(0x00FF00, false); },
       [&] { return item.FontProp_FontColor == 0x00FF00; }},
      {"effect", [&] { Choose(In<QComboBox>(editor.get(), 1279), 9); }, [&] { return item.PlayStyle == 9; }},
      {"dwell", [&] { Choose(In<QComboBox>(editor.get(), 1649), 5); }, [&] { return item.DelayTime == 5; }},
  };
  QComboBox* faces = In<QComboBox>(editor.get(), 1274);
  ASSERT_GT(faces->count(), 0);
  for (const Case& c : cases) {
    // Both are reset for each case, so the ones expected below can come only from this case's
    // action.
    item.IsChanged = 0;
    replays = 0;
    c.act();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.took()) << c.what;
    EXPECT_EQ(item.IsChanged, 1) << c.what;
    // Exactly one replay: an editable combo box can signal a new index and a new text for a single
    // choice, and reacting to both would count 2.
    EXPECT_EQ(replays, 1) << c.what;
  }
  // A face from the list.
  item.IsChanged = 0;
  replays = 0;
  // Picks a face other than the present one, because choosing the same value again counts as no
  // change.
  const int other = faces->itemText(0) == TextOf(item.FontProp_FontName) ? 1 : 0;
  Choose(faces, other);
  EXPECT_EQ(TextOf(item.FontProp_FontName), faces->itemText(other));
  EXPECT_EQ(item.IsChanged, 1);
  EXPECT_EQ(replays, 1);
}

TEST_F(FlashWordEditorTest, TheSameValueOrTheSpeedOrTheNameChangeNothingToReplay) {
  auto editor = Open();
  // 12 is the size the item already has, and 0 below is its present effect; both choices must pass
  // without a trace.
  Choose(In<QComboBox>(editor.get(), 1275), In<QComboBox>(editor.get(), 1275)->findText("12"));
  Choose(In<QComboBox>(editor.get(), 1279), 0);
  // The speed and the name are stored in the item, but neither sets IsChanged, so the recorded
  // frames stay in use.
  Choose(In<QComboBox>(editor.get(), 1280), 7);
  Type(In<QLineEdit>(editor.get(), 1281), QStringLiteral("Name"));
  EXPECT_EQ(item.Speed, 7);
  EXPECT_EQ(item.FileName, "Name");
  EXPECT_EQ(item.IsChanged, 0);
  EXPECT_EQ(replays, 0);
  // A replay that was merely put off would still leave the count at 0, so the timer is checked as
  // well.
  EXPECT_FALSE(editor->replayTimer()->isActive());
}

TEST_F(FlashWordEditorTest, ABurstOfTypingReplaysOnceAfterThePause) {
  auto editor = Open();
  QPlainTextEdit* text = In<QPlainTextEdit>(editor.get(), 1282);
  text->setFocus();
  // The cursor starts at the beginning of the loaded text; without this move the typed words would
  // land before "hello".
  text->moveCursor(QTextCursor::End);
  QTest::keyClicks(text, QStringLiteral(" world"));
  EXPECT_EQ(item.ShowStr, "hello world");
  EXPECT_EQ(item.IsChanged, 1);
  EXPECT_EQ(replays, 0);
  QTimer* timer = editor->replayTimer();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 2000);
  // Sends the signal by hand instead of waiting two seconds. This does not stop the timer, so the
  // last check shows that the editor's own handler stops it; otherwise a second replay would
  // follow.
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_EQ(replays, 1);
  EXPECT_FALSE(timer->isActive());
}

TEST_F(FlashWordEditorTest, TheSpacingIsClampedMarkedForRecordingAndReplayedAfterAShortPause) {
  auto editor = Open();
  QLineEdit* spacing = In<QLineEdit>(editor.get(), 1648);
  QWidget* arrows = In<QWidget>(editor.get(), 1081);
  // 150 is cut to 100 in the item and in the edit itself, so what is shown and what is stored stay
  // equal.
  Type(spacing, QStringLiteral("150"));
  EXPECT_EQ(spacing->text(), "100");
  EXPECT_EQ(item.FontDistance, 100);
  EXPECT_EQ(item.IsChanged, 1);
  // The spacing waits 500 ms, while typing in the text waits 2000 on the same timer.
  EXPECT_EQ(editor->replayTimer()->interval(), 500);
  EXPECT_TRUE(editor->replayTimer()->isActive());
  EXPECT_EQ(replays, 0);
  Arrow(arrows, true);
  EXPECT_EQ(item.FontDistance, 100);
  Type(spacing, QStringLiteral("-250"));
  EXPECT_EQ(spacing->text(), "-100");
  EXPECT_EQ(item.FontDistance, -100);
  Arrow(arrows, false);
  EXPECT_EQ(item.FontDistance, -100);
  // One arrow step is 1: from the lower limit -100 the up arrow gives -99, while the down arrow
  // above had no effect there.
  Arrow(arrows, true);
  EXPECT_EQ(item.FontDistance, -99);
  EXPECT_EQ(spacing->text(), "-99");
  Type(spacing, QStringLiteral("-"));  // on its way to a number: kept
  EXPECT_EQ(item.FontDistance, -99);
  QMetaObject::invokeMethod(editor->replayTimer(), "timeout");
  // The typed values and arrow steps share one timer, so together they end in a single replay.
  EXPECT_EQ(replays, 1);
  // A stored spacing out of range is shown clamped.
  item.FontDistance = 300;
  auto again = Open();
  EXPECT_EQ(In<QLineEdit>(again.get(), 1648)->text(), "100");
}

TEST_F(FlashWordEditorTest, EscapeOrEnterOutsideTheTextCloseItAndKeepEveryChange) {
  auto editor = Open();
  // The effect is in the item as soon as it is chosen. Escape therefore has nothing to undo and
  // works as a plain close.
  Choose(In<QComboBox>(editor.get(), 1279), 3);
  QTest::keyClick(editor.get(), Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(item.PlayStyle, 3);
  // Enter in the text is a new line; in the name it closes the editor.
  auto again = Open();
  // Keyboard focus in Qt belongs to the active window, so the second editor is activated before
  // its fields are given the focus.
  QApplication::setActiveWindow(again.get());
  QPlainTextEdit* text = In<QPlainTextEdit>(again.get(), 1282);
  text->setFocus();
  text->moveCursor(QTextCursor::End);
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_TRUE(again->isVisible());
  EXPECT_EQ(item.ShowStr, "hello\n");
  In<QAbstractButton>(again.get(), 1276)->setFocus();
  QTest::keyClick(In<QAbstractButton>(again.get(), 1276), Qt::Key_Return);
  EXPECT_EQ(item.FontProp_FontBold, 0);  // the style check is not pressed by Enter
  Type(In<QLineEdit>(again.get(), 1281), QStringLiteral("N"));
  QTest::keyClick(In<QLineEdit>(again.get(), 1281), Qt::Key_Return);
  EXPECT_FALSE(again->isVisible());
  EXPECT_EQ(again->result(), QDialog::Accepted);
  EXPECT_EQ(item.FileName, "N");
}

}  // namespace
}  // namespace orvane_test
