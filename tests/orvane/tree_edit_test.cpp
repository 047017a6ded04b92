// Editing the project tree: numbering, copy and paste with their files,
// delete, move, and the editor page's keys, buttons and menus.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "editors/area_pane.h"
#include "editors/area_position_pane.h"
#include "editors/main_dialog.h"
#include "editors/program_pane.h"
#include "settings/led_info_pane.h"
#include "tree_support.h"
#include "widgets/style_message_box.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Adds scripted answers to the tree fixture. Each test here works on a bare ProjectTree, calls its
// commands directly and then reads the result from the items, the records and the message log.
class TreeEditTest : public TreeTest {
 protected:
  // Answers every question of the tree with the given button.
  static void Answer(ProjectTree& tree, int button) {
    // The button is captured by value because the tree keeps the lambda after this function has
    // returned.
    tree.messageBox = [button](const QString&, unsigned) { return button; };
  }
};

// The number is the count of programs plus one, not the largest number plus one. Of Program1 and
// Program2 the first is deleted; the one left still has number 2, and the next program gets 1 + 1
// = 2 as well. Program numbers are therefore not unique within a screen, and code must not use
// them as keys.
TEST_F(TreeEditTest, ProgramNumberIsCountPlusOne) {
  ProjectTree tree;
  ScreenRecord& s = AddScreen(tree);
  tree.AddProgram();
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  Answer(tree, IDOK);
  tree.setCurrentItem(screen->child(0));
  tree.DeleteSelected();
  ASSERT_EQ(screen->childCount(), 1);
  // Building the tree and deleting have already marked the screen, so the mark is cleared here to
  // show that AddProgram() sets it by itself.
  s.IsModified = 0;
  tree.AddProgram();
  EXPECT_EQ(Program(screen->child(1))->ProgramNo, 2);
  EXPECT_EQ(Name(screen->child(1)), "Program2");
  EXPECT_EQ(s.IsModified, 1);
}

TEST_F(TreeEditTest, DeletingAProgramAsksAndKeepsOneProgram) {
  ProjectTree tree;
  ScreenRecord& s = AddScreen(tree);
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  ProgramRecord* first = Program(screen->child(0));
  tree.setCurrentItem(screen->child(0));
  s.IsModified = 0;
  // Recording starts after the selection is made, so the log holds only what the deletion sends.
  Record(tree);

  Answer(tree, IDCANCEL);
  tree.DeleteSelected();
  // The record's address is compared: after a refusal the same record must still be there, not an
  // equal one built again.
  EXPECT_EQ(Program(screen->child(0)), first);
  EXPECT_EQ(s.IsModified, 0);
  EXPECT_TRUE(log.empty());

  Answer(tree, IDOK);
  tree.DeleteSelected();
  ASSERT_EQ(screen->childCount(), 1);  // a new empty program in its place
  // The last program was removed before the new one was counted, so the number is 0 + 1 = 1.
  // Unlike the program that comes with a new screen, this one has no area.
  EXPECT_EQ(Program(screen->child(0))->ProgramNo, 1);
  EXPECT_EQ(screen->child(0)->childCount(), 0);
  // Only the first message is fixed: the preview hears of the deletion before any message about
  // the new selection.
  EXPECT_EQ(log.front(), "preview 6 0");
  EXPECT_EQ(s.IsModified, 1);
}

TEST_F(TreeEditTest, DeleteFreesAndUnselects) {
  ProjectTree tree;
  ScreenRecord& s = AddScreen(tree);
  tree.AddArea(AREA_TYPE_TIME);
  QTreeWidgetItem* program = tree.topLevelItem(0)->child(0);
  // This pointer and the record below are taken before the deletion and afterwards only compared
  // as addresses. Both objects are freed by then, so nothing may be read through them.
  TreeNode* doomed = tree.selectedNode();
  AreaRecord* record = doomed->data.area();
  tree.Copy();
  s.IsModified = 0;
  Record(tree);
  tree.DeleteSelected();
  EXPECT_EQ(log.front(), "preview 5 0");
  EXPECT_EQ(program->childCount(), 1);
  // The clipboard held the deleted area, so it has to be emptied along with it; the Paste() below
  // would otherwise work from a freed node.
  EXPECT_EQ(tree.QueryClipboard(), 0);
  EXPECT_NE(g_selectedItem(), nullptr);
  EXPECT_NE(tree.selectedNode(), doomed);
  EXPECT_EQ(std::count(g_currentAreas().begin(), g_currentAreas().end(), record), 0);
  EXPECT_EQ(s.IsModified, 1);
  tree.Paste();  // the clipboard was emptied: nothing happens
  EXPECT_EQ(program->childCount(), 1);

  // Screens are not deleted here.
  tree.setCurrentItem(tree.topLevelItem(0));
  tree.DeleteSelected();
  EXPECT_EQ(tree.topLevelItemCount(), 1);
}

// A voice area has no place on the screen: all four sides are -100, it stays out of
// g_currentAreas(), and neither adding nor pasting one sends preview command 4.
TEST_F(TreeEditTest, VoiceAreaHasNoPlaceAndNoPreview) {
  ProjectTree tree;
  AddScreen(tree);
  const size_t before = g_currentAreas().size();
  Record(tree);
  tree.AddArea(AREA_TYPE_VOICE);
  AreaRecord* voice = tree.selectedNode()->data.area();
  EXPECT_EQ(Rect(voice), (std::vector<int>{-100, -100, -100, -100}));
  EXPECT_EQ(g_currentAreas().size(), before);
  EXPECT_EQ(std::count(log.begin(), log.end(), "preview 4 0"), 0);
  tree.Copy();
  // Cleared so that the second count sees only the messages of the paste.
  log.clear();
  tree.Paste();
  EXPECT_EQ(std::count(log.begin(), log.end(), "preview 4 0"), 0);
}

// A pasted area must share nothing with its source. It gets a new guid, and since the text file is
// named after the guid, it gets a file of its own too.
TEST_F(TreeEditTest, PastedAreaIsNamedAndHasItsOwnFiles) {
  ProjectTree tree;
  AddScreen(tree);
  QTreeWidgetItem* p1 = tree.topLevelItem(0)->child(0);
  QTreeWidgetItem* source = p1->child(0);
  const QString oldGuid = TextOf(std::get<SingleLineRecord>(Area(source)->Payload).guid);
  tree.setCurrentItem(source);
  tree.Copy();
  tree.Paste();
  // The second paste uses the same Copy(), so pasting must leave the clipboard filled. The source
  // counts as the first, hence the suffixes (2) and (3).
  tree.Paste();
  ASSERT_EQ(p1->childCount(), 3);
  EXPECT_EQ(Name(p1->child(1)), "Subtitle1(2)");
  EXPECT_EQ(Name(p1->child(2)), "Subtitle1(3)");
  EXPECT_EQ(Area(p1->child(2))->AreaNo, 3);
  const QString newGuid = TextOf(std::get<SingleLineRecord>(Area(p1->child(1))->Payload).guid);
  EXPECT_NE(newGuid, oldGuid);
  const std::string oldFile = ("UserData/" + oldGuid + ".rtf").toStdString();
  const std::string newFile = ("UserData/" + newGuid + ".rtf").toStdString();
  EXPECT_EQ(ReadFile(newFile), ReadFile(oldFile));
  // Equal contents could also come from two names for one file. Writing to the copy and reading
  // the source again rules that out.
  WriteFile(newFile, "edited");
  EXPECT_NE(ReadFile(oldFile), "edited");

  // Into another program the name stays.
  tree.AddProgram();
  // AddProgram() has selected the new, empty program, so the paste goes there. No area of that
  // name exists in it, and no suffix is added.
  tree.Paste();
  QTreeWidgetItem* p2 = tree.topLevelItem(0)->child(1);
  ASSERT_EQ(p2->childCount(), 1);
  EXPECT_EQ(Name(p2->child(0)), "Subtitle1");
  // The owner has to be the receiving program, not the one the area was copied from.
  EXPECT_EQ(Area(p2->child(0))->OwnerProgram, Program(p2));
  EXPECT_EQ(Rect(Area(p2->child(0))), Rect(Area(source)));
}

TEST_F(TreeEditTest, PastedProgramKeepsNumberAndNameAndIsChecked) {
  ProjectTree tree;
  AddScreen(tree, 512, 32, 1);
  ScreenRecord& target = AddScreen(tree, 512, 32, 2);
  QTreeWidgetItem* source = tree.topLevelItem(0)->child(0);
  // Unchecked on purpose: the copy is expected to be checked, which shows that the check state is
  // not taken over from the source.
  source->setCheckState(0, Qt::Unchecked);
  tree.setCurrentItem(source);
  tree.Copy();
  target.IsModified = 0;
  // With a screen selected, a copied program is appended to that screen, behind the Program1 it
  // already has. The copy keeps number 1, so the screen then holds two programs with that number.
  tree.setCurrentItem(tree.topLevelItem(1));
  tree.Paste();
  QTreeWidgetItem* screen2 = tree.topLevelItem(1);
  ASSERT_EQ(screen2->childCount(), 2);
  QTreeWidgetItem* copy = screen2->child(1);
  EXPECT_EQ(Program(copy)->ProgramNo, 1);
  EXPECT_EQ(Name(copy), "Program1");
  EXPECT_EQ(copy->checkState(0), Qt::Checked);
  EXPECT_EQ(Program(copy)->OwnerScreen, &target);
  ASSERT_EQ(copy->childCount(), 1);
  EXPECT_EQ(Name(copy->child(0)), "Subtitle1");
  // The areas below the program are copied too; sharing a record would let an edit on one screen
  // change the other.
  EXPECT_NE(Area(copy->child(0)), Area(source->child(0)));
  EXPECT_EQ(target.IsModified, 1);
  EXPECT_EQ(tree.currentItem(), copy);
}

TEST_F(TreeEditTest, MoveKeepsRecordsAndSelection) {
  ProjectTree tree;
  ScreenRecord& s = AddScreen(tree);
  tree.AddArea(AREA_TYPE_TIME);
  tree.AddArea(AREA_TYPE_CLOCK);
  QTreeWidgetItem* program = tree.topLevelItem(0)->child(0);
  // The records in their order before the move: subtitle, time, clock. The clock was added last
  // and is the selected one.
  std::vector<AreaRecord*> records{Area(program->child(0)), Area(program->child(1)), Area(program->child(2))};
  s.IsModified = 0;

  tree.MoveTreeItem(0);  // the last area cannot move down
  EXPECT_EQ(s.IsModified, 0);
  // 1 moves up and 0 moves down. The clock goes from index 2 to 1 and the time area takes its
  // place.
  tree.MoveTreeItem(1);
  EXPECT_EQ(s.IsModified, 1);
  EXPECT_EQ(Area(program->child(1)), records[2]);
  EXPECT_EQ(Area(program->child(2)), records[1]);
  // This is the neighbour that was pushed down. Its record must still lead to its node, because
  // nodeOf() finds nodes by the TreeItem value.
  EXPECT_EQ(Area(program->child(2))->TreeItem, Node(program->child(2))->item);
  EXPECT_EQ(tree.selectedNode()->data.area(), records[2]);
  EXPECT_EQ(Area(program->child(1))->AreaNo, 3);  // numbers stay

  // Programs move with their areas and check boxes.
  tree.AddProgram();
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  // The unchecked box tells the first program from the second after they have changed places.
  screen->child(0)->setCheckState(0, Qt::Unchecked);
  ProgramRecord* first = Program(screen->child(0));
  tree.setCurrentItem(screen->child(0));
  tree.Copy();
  tree.setCurrentItem(screen->child(1));
  tree.MoveTreeItem(1);
  EXPECT_EQ(Program(screen->child(1)), first);
  EXPECT_EQ(screen->child(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(screen->child(1)->childCount(), 3);
  EXPECT_EQ(tree.QueryClipboard(), 0);  // it held the neighbour
}

// Fixture for the whole editor page: the tree is the one inside CMainDialog, and input arrives
// through keys, buttons and command ids.
class EditorPageTest : public TreeTest {
 protected:
  static void Answer(ProjectTree& tree, int button) {
    tree.messageBox = [button](const QString&, unsigned) { return button; };
  }
  // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
  // and its effect can be checked on the next line. The widget needs neither focus nor a visible
  // window.
  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
  }
};

TEST_F(EditorPageTest, KeysOfTheTree) {
  CMainDialog page;
  ProjectTree* tree = page.tree();
  AddScreen(*tree);
  int previewKey = 0;
  QObject::connect(&page, &CMainDialog::previewKey, [&](int k) { previewKey = k; });
  QTreeWidgetItem* program = tree->topLevelItem(0)->child(0);

  TreeNode* selected = tree->selectedNode();
  // These keys must do nothing in the tree: the selection stays and no area is added.
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) Key(tree, key);
  EXPECT_EQ(tree->selectedNode(), selected);
  EXPECT_EQ(program->childCount(), 1);

  Key(tree, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(tree->QueryClipboard(), 1);
  Key(tree, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(program->childCount(), 2);
  // The new area lands at index 2 and is selected, so the keys that follow act on it: W takes it
  // to index 1, S back to 2, and Delete removes it, leaving two areas.
  Key(tree, Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(program->childCount(), 3);
  EXPECT_EQ(Area(program->child(2))->AreaType, AREA_TYPE_DYNAMIC);
  EXPECT_EQ(Name(program->child(2)), QStringLiteral(u"动态区1"));
  Key(tree, Qt::Key_W);
  EXPECT_EQ(Area(program->child(1))->AreaType, AREA_TYPE_DYNAMIC);
  Key(tree, Qt::Key_S);
  EXPECT_EQ(Area(program->child(2))->AreaType, AREA_TYPE_DYNAMIC);
  Key(tree, Qt::Key_Delete);
  EXPECT_EQ(program->childCount(), 2);
  Key(tree, Qt::Key_Tab);
  // The signal carries 9, not Qt's own value for the Tab key.
  EXPECT_EQ(previewKey, 9);
}

TEST_F(EditorPageTest, ButtonsAddTheirKindsAndSpaceNeverPressesThem) {
  CMainDialog page;
  AddScreen(*page.tree());
  QTreeWidgetItem* program = page.tree()->topLevelItem(0)->child(0);
  // kButtonIds and kButtonKinds run in parallel: the button at index i adds the kind at index i,
  // so a new button needs its entry at the same place in both.
  for (int i = 0; i < 7; ++i) {
    page.addAreaButton(CMainDialog::kButtonIds[i])->click();
    EXPECT_EQ(page.tree()->selectedNode()->data.area()->AreaType, CMainDialog::kButtonKinds[i]);
  }
  // Too long for one line under the picture: two lines, the whole as its tooltip.
  EXPECT_EQ(page.addAreaButton(1092)->text(), "Digital\nclock");
  EXPECT_EQ(page.addAreaButton(1092)->toolTip(), "Digital clock");
  const int count = program->childCount();
  Key(page.addAreaButton(1089), Qt::Key_Space);
  EXPECT_EQ(program->childCount(), count);
}

TEST_F(EditorPageTest, PaneAndTabFollowTheSelection) {
  CMainDialog page;
  ProjectTree* tree = page.tree();
  AddScreen(*tree);
  tree->AddArea(AREA_TYPE_FILE);
  tree->AddArea(AREA_TYPE_VOICE);
  QStringList panes;
  QObject::connect(&page, &CMainDialog::loadPane, [&](const QString& p) { panes << p; });
  QTreeWidgetItem* program = tree->topLevelItem(0)->child(0);

  tree->setCurrentItem(tree->topLevelItem(0));
  // The page is never shown here, so isVisible() would be false for every child. isVisibleTo() and
  // isHidden() tell what the page itself has decided.
  EXPECT_FALSE(page.tab()->isVisibleTo(&page));
  EXPECT_EQ(panes, QStringList{"CLedInfoDialog"});
  // A screen node shows the screen information pane in place of the label.
  ASSERT_TRUE(page.ledInfo());
  EXPECT_FALSE(page.ledInfo()->isHidden());
  EXPECT_TRUE(page.programPane()->isHidden());
  EXPECT_EQ(page.ledInfo()->findChild<QLineEdit*>("c1081")->text(), "512 * 32");

  panes.clear();
  tree->setCurrentItem(program);
  EXPECT_EQ(page.tab()->count(), 1);
  EXPECT_EQ(panes, (QStringList{"CProgramDialog", "CBorderDialog"}));
  EXPECT_FALSE(page.programPane()->isHidden());
  EXPECT_FALSE(page.borderPane()->isHidden());
  EXPECT_TRUE(page.ledInfo()->isHidden());

  panes.clear();
  tree->setCurrentItem(program->child(0));
  ASSERT_EQ(page.tab()->count(), 2);
  // The order counts: the position pane, the pane of the kind, then the panes of the two tabs.
  EXPECT_EQ(panes, (QStringList{"CAreaSetDialog", "CSingleLineDialog", "CBorderDialog", "CBackDialog"}));
  EXPECT_TRUE(page.programPane()->isHidden());
  EXPECT_FALSE(page.areaSetPane()->isHidden());
  EXPECT_EQ(page.areaPane(), page.kindPane(AREA_TYPE_SINGLE_LINE));
  page.tab()->setCurrentIndex(1);
  tree->setCurrentItem(program->child(1));  // files: border only
  EXPECT_EQ(page.tab()->count(), 1);
  tree->setCurrentItem(program->child(0));  // the background tab is not remembered past a files area
  EXPECT_EQ(page.tab()->currentIndex(), 0);
  page.tab()->setCurrentIndex(1);
  // Subtitle and time areas both have two tabs, so the chosen index carries over from one to the
  // other. The files area above had one tab, and that reset it to 0.
  tree->AddArea(AREA_TYPE_TIME);
  EXPECT_EQ(page.tab()->currentIndex(), 1);  // selected again
  EXPECT_FALSE(page.backPane()->isHidden());
  EXPECT_TRUE(page.borderPane()->isHidden());
  tree->setCurrentItem(program->child(2));  // voice: no tab, no position pane
  EXPECT_FALSE(page.tab()->isVisibleTo(&page));
  EXPECT_TRUE(page.areaSetPane()->isHidden());
  EXPECT_EQ(page.kindPane(AREA_TYPE_VOICE)->geometry(), QRect(275, 0, 518, 400));
}

TEST_F(EditorPageTest, EachAreaKindGetsItsPaneMadeOnce) {
  // The range goes one past each end: 0 and 12 must find no entry, 1 to 11 must find their own.
  for (int kind = 0; kind <= 12; ++kind) {
    const AreaPaneEntry* entry = FindAreaPane(kind);
    EXPECT_EQ(entry != nullptr, kind >= 1 && kind <= 11) << kind;
    if (entry) {
      EXPECT_EQ(entry->areaType, kind);
    }
  }
  CMainDialog page;
  ProjectTree* tree = page.tree();
  AddScreen(*tree);
  for (int kind = 1; kind <= 11; ++kind) {
    // Fetched before the area is added, so the comparison below shows that the page uses the pane
    // it already has.
    AreaPane* pane = page.kindPane(kind);
    tree->AddArea(kind);
    AreaRecord* area = tree->selectedNode()->data.area();
    ASSERT_EQ(page.areaPane(), pane) << kind;
    EXPECT_EQ(pane->area(), area) << kind;
    EXPECT_EQ(&pane->project(), &tree->project()) << kind;
    EXPECT_TRUE(pane->isVisibleTo(&page)) << kind;
    // The voice pane starts at the top, because the position pane that fills the upper 100 pixels
    // for other kinds is hidden for it.
    EXPECT_EQ(pane->geometry(), kind == AREA_TYPE_VOICE ? QRect(275, 0, 518, 400) : QRect(275, 100, 518, 216));
    // The count is 11 from the first pass on, so all panes exist before their kinds are used and
    // none is made twice.
    EXPECT_EQ(page.findChildren<AreaPane*>().size(), 11) << kind;
  }
  SaveShot(&page, QStringLiteral("editor_area_pane"));
  tree->DeleteSelected();  // the next area's pane takes over
  EXPECT_EQ(page.areaPane()->area(), tree->selectedNode()->data.area());
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  EXPECT_EQ(page.areaPane(), nullptr);
  // Puts a pane on show again, so that clearing the project has something to take away.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(1));
  ASSERT_NE(page.areaPane(), nullptr);
  tree->ClearProject();  // no node is selected any more: nothing is shown
  EXPECT_EQ(page.areaPane(), nullptr);
  for (AreaPane* pane : page.findChildren<AreaPane*>()) EXPECT_TRUE(pane->isHidden());
}

TEST_F(EditorPageTest, TreeMenuGreysWhatDoesNotApply) {
  CMainDialog page;
  AddScreen(*page.tree());
  // Builds a new menu on each call, so the answer belongs to the present selection. An id that is
  // in no action is reported as a failure; returning false alone would let the EXPECT_FALSE checks
  // pass for a missing entry.
  auto enabled = [&](int id) {
    auto menu = page.TreeMenu();
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id) return a->isEnabled();
    ADD_FAILURE() << id;
    return false;
  };
  page.tree()->setCurrentItem(page.tree()->topLevelItem(0));
  for (int id : {32971, 32951, 32952, 32953, 32954, 32955}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(enabled(32950));
  page.tree()->setCurrentItem(page.tree()->topLevelItem(0)->child(0));
  page.OnCommand(32951);
  for (int id : {32971, 32951, 32952, 32953, 32954, 32955}) EXPECT_TRUE(enabled(id)) << id;
  // The add-area menu: ten kinds with their texts.
  auto areas = page.AddAreaMenu(true);
  ASSERT_EQ(areas->actions().size(), 10);
  EXPECT_EQ(areas->actions()[7]->text(), "Temperature(&T)");
  // The command id is run without opening the menu; it adds the area to the selected program and
  // selects it.
  page.OnCommand(33041);
  EXPECT_EQ(page.tree()->selectedNode()->data.area()->AreaType, AREA_TYPE_NEIMA);
}

}  // namespace
}  // namespace orvane_test
