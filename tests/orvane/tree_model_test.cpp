// The project tree as a view of the project: the nodes a new screen gets,
// the messages of a selection change in their order, the preview playlist
// and clearing a project.
#include <QDir>
#include <algorithm>

#include "model/project_file.h"
#include "tree_support.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

// AddScreen() only appends a record and sends the insert message. The program, its first area, the
// selection and the text file all come from the tree's handling of that message.
TEST_F(TreeTest, NewScreenNodeGetsAProgramWithASelectedSubtitleArea) {
  ProjectTree tree;
  ScreenRecord& s = AddScreen(tree);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  EXPECT_EQ(screen->data(0, Qt::CheckStateRole), QVariant());  // no check box
  ASSERT_EQ(screen->childCount(), 1);
  QTreeWidgetItem* program = screen->child(0);
  EXPECT_EQ(Program(program)->ProgramNo, 1);
  EXPECT_EQ(Name(program), "Program1");
  EXPECT_EQ(program->checkState(0), Qt::Checked);
  ASSERT_EQ(program->childCount(), 1);
  AreaRecord* area = Area(program->child(0));
  EXPECT_EQ(area->AreaNo, 1);
  EXPECT_EQ(area->AreaType, AREA_TYPE_SINGLE_LINE);
  EXPECT_EQ(Name(program->child(0)), "Subtitle1");
  // The area is 64 wide, as high as the screen, and sits at the right edge: 512 - 64 = 448.
  EXPECT_EQ(Rect(area), (std::vector<int>{448, 0, 512, 32}));
  EXPECT_EQ(tree.currentItem(), program->child(0));
  // g_selectedItem() points at the data inside the node itself, so it is valid only as long as
  // that node lives.
  EXPECT_EQ(g_selectedItem(), &Node(program->child(0))->data);
  EXPECT_EQ(s.IsModified, 1);
  EXPECT_EQ(s.TreeItem, Node(screen)->item);
  // The area's text file holds its name.
  const QString guid = TextOf(std::get<SingleLineRecord>(area->Payload).guid);
  QFile rtf(Home() + "UserData/" + guid + ".rtf");
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(rtf.readAll().contains("Subtitle1"));
}

TEST_F(TreeTest, AreasAreNumberedNamedAndPlacedInTheirProgram) {
  ProjectTree tree;
  AddScreen(tree);
  tree.AddArea(AREA_TYPE_SINGLE_LINE);
  tree.AddArea(AREA_TYPE_CLOCK);
  QTreeWidgetItem* program = tree.topLevelItem(0)->child(0);
  ASSERT_EQ(program->childCount(), 3);
  // Each new area is placed 64 further left than the one before: 448, 384, 320.
  EXPECT_EQ(Rect(Area(program->child(1))), (std::vector<int>{384, 0, 448, 32}));
  EXPECT_EQ(Rect(Area(program->child(2))), (std::vector<int>{320, 0, 384, 32}));
  EXPECT_EQ(Name(program->child(1)), "Subtitle2");
  EXPECT_EQ(Area(program->child(1))->ZOrder, 2);
  EXPECT_EQ(Name(program->child(2)), "Dial clock1");
  // Numbers continue from the largest; the kind count names the area.
  Area(program->child(2))->AreaNo = 5;
  tree.AddArea(AREA_TYPE_SINGLE_LINE);
  EXPECT_EQ(Area(program->child(3))->AreaNo, 6);
  EXPECT_EQ(Name(program->child(3)), "Subtitle3");
  EXPECT_EQ(Area(program->child(3))->ZOrder, 3);
  // Internal code gets its text file.
  tree.AddArea(AREA_TYPE_NEIMA);
  const QString guid = TextOf(std::get<NeiMaRecord>(Area(program->child(4))->Payload).guid);
  // Twelve bytes: two of byte order mark, then the five letters in little-endian UTF-16. The
  // length must be given, since the string would otherwise end at its first zero byte.
  EXPECT_EQ(ReadFile(("UserData/" + guid + ".txt").toStdString()), std::string("\xFF\xFEh\0e\0l\0l\0o\0", 12));
}

// The screen is narrower than the usual 64, which would put the left side at 60 - 64 = -4. The
// area takes the full width instead.
TEST_F(TreeTest, SixtyPixelScreenGetsFullWidthArea) {
  ProjectTree tree;
  AddScreen(tree, 60, 32);
  EXPECT_EQ(Rect(Area(tree.topLevelItem(0)->child(0)->child(0))), (std::vector<int>{0, 0, 60, 32}));
}

TEST_F(TreeTest, SelectionChangeSendsItsMessagesInOrder) {
  ProjectTree tree;
  AddScreen(tree);
  tree.AddProgram();
  tree.AddArea(AREA_TYPE_SINGLE_LINE);
  tree.AddArea(AREA_TYPE_VOICE);
  tree.AddArea(AREA_TYPE_TIME);
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  QTreeWidgetItem* p1 = screen->child(0);
  QTreeWidgetItem* p2 = screen->child(1);
  // Connected only after the tree is built, so the messages of the setup are not in the log.
  Record(tree);

  // One selection: the node to select, the whole log it must produce, and the size of
  // g_currentAreas() afterwards.
  struct Step {
    const char* what;
    QTreeWidgetItem* select;
    std::vector<std::string> want;
    size_t areas;
  };
  // The steps depend on their order, because each starts from the selection the last one left.
  // "preview 0 0" appears only when the program changes. The second number of "preview 1" is the
  // place among the areas without voice, counted from 1, or 0 for the program itself. The time
  // area is the third child but gives 2, and the voice area between them gives 2 as the number of
  // entries.
  const Step steps[] = {
      {"screen blanks the preview", screen, {"resize 512 32", "preview -1 0", "link", "pane"}, 0},
      {"another program is laid out, then loaded", p1,
       {"resize 512 32", "preview 0 0", "preview 1 0", "link", "pane"}, 1},
      {"a program's area of another program", p2->child(0),
       {"resize 512 32", "preview 0 0", "preview 1 1", "link", "pane"}, 2},
      {"a second area of the same program: only its position", p2->child(2),
       {"resize 512 32", "preview 1 2", "link", "pane"}, 2},
      {"a voice area: the number of entries", p2->child(1), {"resize 512 32", "preview 1 2", "link", "pane"}, 2},
  };
  for (const Step& s : steps) {
    log.clear();
    tree.setCurrentItem(s.select);
    EXPECT_EQ(log, s.want) << s.what;
    EXPECT_EQ(g_currentAreas().size(), s.areas) << s.what;
    EXPECT_EQ(g_selectedItem(), &Node(s.select)->data) << s.what;
  }
  // g_currentAreas() leaves out voice areas and keeps tree order.
  EXPECT_EQ(g_currentAreas().front(), Area(p2->child(0)));
  EXPECT_EQ(g_currentAreas().back(), Area(p2->child(2)));
}

TEST_F(TreeTest, SelectionSetsScreenNumberAndPaletteStyle) {
  ProjectTree tree;
  ScreenRecord& a = AddScreen(tree, 512, 32, 1);
  ScreenRecord& b = AddScreen(tree, 256, 64, 7);
  // Pairs of LedColor and expected style: 0 to 2 give the next number, 3 wraps to 0, and 7,
  // outside that range, gives 1 as 0 does.
  const std::pair<int, int> colours[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {7, 1}};
  for (auto [colour, style] : colours) {
    b.LedColor = colour;
    // Selecting the current item again changes nothing in Qt, so the other screen is selected
    // first to make the new colour take effect.
    tree.setCurrentItem(tree.topLevelItem(0));
    tree.setCurrentItem(tree.topLevelItem(1));
    EXPECT_EQ(g_paletteStyle, style) << colour;
  }
  // This is the screen's LedNo and not its index, which is 1.
  EXPECT_EQ(g_currentScreenNo(), 7);
  tree.setCurrentItem(tree.nodeOf(a.TreeItem));
  EXPECT_EQ(g_currentScreenNo(), 1);
}

TEST_F(TreeTest, PlaylistOfProgramOrScreen) {
  ProjectTree tree;
  AddScreen(tree);
  tree.AddProgram();
  tree.AddArea(AREA_TYPE_VOICE);
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  // Unchecked to show that the playlist does not look at the check box.
  screen->child(1)->setCheckState(0, Qt::Unchecked);

  // With 1 the list holds the program of the selected node, with 0 every program of its screen.
  // Unlike g_currentAreas(), the list includes voice areas.
  EXPECT_EQ(tree.BuildPreviewPlaylist(1), 1);  // the selected voice area's program, voice included
  ASSERT_EQ(g_previewPlaylist().size(), 1u);
  EXPECT_EQ(g_previewPlaylist().front().program, Program(screen->child(1)));
  EXPECT_EQ(g_previewPlaylist().front().areas.size(), 1u);

  EXPECT_EQ(tree.BuildPreviewPlaylist(0), 1);  // every program, checked or not
  EXPECT_EQ(g_previewPlaylist().size(), 2u);

  tree.setCurrentItem(screen);
  // The call returns 0 and leaves the two old entries standing, so a caller must look at the
  // result before using the list.
  EXPECT_EQ(tree.BuildPreviewPlaylist(1), 0);  // a screen: unchanged
  EXPECT_EQ(g_previewPlaylist().size(), 2u);
}

// The playlist holds plain pointers to programs and areas. Whatever deletes a record must take it
// out of the list too, or the preview would read freed memory. The test deletes an area, a program
// and a screen in turn.
TEST_F(TreeTest, PlaylistNeverKeepsFreedRecords) {
  ProjectTree tree;
  AddScreen(tree);
  tree.AddArea(AREA_TYPE_TIME);
  tree.AddProgram();
  tree.AddArea(AREA_TYPE_TIME);
  tree.setCurrentItem(tree.topLevelItem(0));
  ASSERT_EQ(tree.BuildPreviewPlaylist(0), 1);
  QTreeWidgetItem* p1 = tree.topLevelItem(0)->child(0);
  // Kept only to be compared; the record is freed by the deletion below.
  AreaRecord* gone = Area(p1->child(1));

  tree.setCurrentItem(p1->child(1));
  tree.DeleteTreeItem(tree.selectedNode());
  for (const ProgramAreas& pa : g_previewPlaylist())
    EXPECT_EQ(std::count(pa.areas.begin(), pa.areas.end(), gone), 0);

  // Deleting a program asks first, and the answer 1 lets it go on.
  tree.messageBox = [](const QString&, unsigned) { return 1; };
  tree.setCurrentItem(p1);
  tree.DeleteTreeItem(tree.selectedNode());
  // The entry of the deleted program is gone and that of the other program stays.
  ASSERT_EQ(g_previewPlaylist().size(), 1u);

  tree.RemoveScreenNode(0);
  EXPECT_TRUE(g_previewPlaylist().empty());
}

// The first argument picks the action: 0 inserts a node, 1 removes one, 2 selects one. For the
// last two the third argument is the index of the root node; with two screens, 2 is just past the
// end.
TEST_F(TreeTest, ScreenNodeMessages) {
  ProjectTree tree;
  AddScreen(tree, 512, 32, 1);
  AddScreen(tree, 512, 32, 2);
  // Indexes that name no root node change nothing.
  tree.OnScreenNode(1, nullptr, 2);
  tree.OnScreenNode(2, nullptr, 2);
  tree.OnScreenNode(2, nullptr, -1);
  EXPECT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(g_currentScreenNo(), 2);

  tree.OnScreenNode(2, nullptr, 0);
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
  EXPECT_EQ(g_currentScreenNo(), 1);

  tree.Copy();  // a screen is not copied
  EXPECT_EQ(tree.QueryClipboard(), 0);
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  tree.Copy();
  g_screenList().front().IsModified = 0;
  tree.OnScreenNode(1, nullptr, 0);  // removes the first screen; the clipboard goes with it
  EXPECT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.QueryClipboard(), 0);
  // The removed screen was the current one, so the selection must pass to the screen that is left.
  ASSERT_NE(tree.selectedNode(), nullptr);
  EXPECT_EQ(g_currentScreenNo(), 2);

  ScreenRecord& second = g_screenList().back();
  // The name is changed in the record first; SetNodeText() then brings it to the node.
  SetText(second.LedName, u"Hall");
  tree.SetNodeText(&second);
  EXPECT_EQ(Name(tree.topLevelItem(0)), "Hall");
}

TEST_F(TreeTest, ClearProjectEmptiesEverything) {
  ProjectTree tree;
  AddScreen(tree);
  g_screenGroups().push_back({"group", {1}});
  tree.Copy();
  Record(tree);
  tree.ClearProject();
  // Clearing blanks the preview once. No link, resize or pane message may follow, although the
  // selected node disappears.
  EXPECT_EQ(log, std::vector<std::string>{"preview -1 0"});
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_TRUE(g_screenList().empty());
  EXPECT_TRUE(g_screenGroups().empty());
  EXPECT_TRUE(g_currentAreas().empty());
  EXPECT_EQ(g_selectedItem(), nullptr);
  tree.Paste();  // nothing to paste, nowhere to paste
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_EQ(tree.BuildPreviewPlaylist(0), 0);
}

TEST_F(TreeTest, SaveAndLoadKeepTheTree) {
  const QString path = Home() + "project/p.kxprj";
  QDir().mkpath(Home() + "project");
  {
    // Both trees show the fixture's one project. It is cleared before this tree goes away, so
    // whatever the second tree shows must have come from the file.
    ProjectTree tree;
    AddScreen(tree);
    tree.AddProgram();
    tree.AddArea(AREA_TYPE_CLOCK);
    tree.topLevelItem(0)->child(0)->setCheckState(0, Qt::Unchecked);
    ASSERT_EQ(tree.SaveProject(path), 1);
    tree.ClearProject();
  }
  ProjectTree tree;
  ASSERT_EQ(tree.LoadProject(path), 1);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* screen = tree.topLevelItem(0);
  ASSERT_EQ(screen->childCount(), 2);
  EXPECT_EQ(screen->child(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(screen->child(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(Name(screen->child(1)->child(0)), "Dial clock1");
  // The selection is not restored: the clock area was selected when saving, and after loading it
  // is the screen.
  EXPECT_EQ(tree.currentItem(), screen);
  EXPECT_TRUE(screen->isExpanded());
  // The link from record to node is made anew for the loading tree.
  EXPECT_EQ(g_screenList().front().TreeItem, Node(screen)->item);
}

}  // namespace
}  // namespace orvane_test
