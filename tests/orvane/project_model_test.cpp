// The project object without any widget: placement of new areas, copy
// names, the items a new screen gets, the signals of a selection change in
// their order, every edit (add, copy, paste, delete, move), the screen
// commands, clearing, the playlist, and load and save.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <string>
#include <vector>

#include "home_fixture.h"
#include "model/project.h"
#include "model/text_field.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Drives the project object directly and checks its items, its records and the signals it sends.
// The first two tests call the free functions that place an area and name a copy; the others share
// a fixture whose project is made the current one. Its AddScreen goes through the real insertion,
// so a test starts with a screen that already has a program and a selected subtitle area. Calling
// Record connects the signals to a log of texts, and tests often do so after their preparation so
// that the log holds only the steps under test. Selection, preview areas and playlist are also
// read through the global g_ functions.
TEST(TreePlacement, NewAreasFollowThePlacementRules) {
  struct Case {
    const char* what;
    // xMin is the left edge of the leftmost area already there. With no area yet it is the right
    // end of the usable width: 512, or 510 with a border of 2.
    int kind, width, height, border, xMin;
    AreaPlace want;
  };
  // An ordinary new area is 64 wide and ends at xMin: 512 - 64 = 448, then 448 - 64 = 384. For
  // kind 9 with xMin 100 the left edge 36 is lowered to 32, and the right edge follows to 96. With
  // xMin 40 the result would be negative, so the area goes back to the right edge and may overlap
  // others.
  const Case cases[] = {
      {"first area on 512 x 32", 1, 512, 32, 0, 512, {448, 0, 512, 32}},
      {"left of the leftmost area", 1, 512, 32, 0, 448, {384, 0, 448, 32}},
      {"dial clock is cut to the screen height", 5, 512, 32, 0, 384, {320, 0, 384, 32}},
      {"dial clock on a tall screen is 64 high", 5, 512, 128, 0, 512, {448, 0, 512, 64}},
      {"internal code moves down to a multiple of 8", 9, 512, 32, 0, 100, {32, 0, 96, 32}},
      {"no room left of the areas: the right edge", 1, 512, 32, 0, 40, {448, 0, 512, 32}},
      {"a 60 pixel screen: the whole width", 1, 60, 32, 0, 60, {0, 0, 60, 32}},
      {"inside the program border", 1, 512, 32, 2, 510, {446, 2, 510, 30}},
      {"voice has no place", 10, 512, 32, 0, 512, {-100, -100, -100, -100}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceNewArea(c.kind, c.width, c.height, c.border, c.xMin), c.want) << c.what;
}

// The plain name is never returned, even when it is free. The order of the taken names does not
// matter: with 2, 3 and 4 in use, in whatever order, the result is 5.
TEST(TreeCopyName, SmallestFreeSuffixFromTwo) {
  EXPECT_EQ(CopyName("A", {"B"}), "A(2)");
  EXPECT_EQ(CopyName("A", {"A(2)"}), "A(3)");
  EXPECT_EQ(CopyName("A", {"A(3)", "A(2)", "A(4)"}), "A(5)");
  EXPECT_EQ(CopyName("A", {"a(2)"}), "A(2)");  // compared exactly
}

class ProjectModel : public OrvaneHomeTest {
 protected:
  void SetUp() override {
    OrvaneHomeTest::SetUp();
    test_support::EnsureGuiApp();  // new text areas write a rich-text document
    CopyLanguageFiles();
    // The expected names, such as "Subtitle1" and "Dial clock1", are those of this language, so
    // its files have to be copied first.
    SelectLanguage(2);
    Project::SetCurrent(&project);
  }

  // Records what the project tells its views and the preview, in order.
  void Record() {
    // Connections to a lambda without a context object are called directly, so the log has the
    // exact order in which the signals were sent.
    QObject::connect(&project, &Project::previewCommand, [this](int cmd, int l) {
      log.push_back("preview " + std::to_string(cmd) + " " + std::to_string(l));
    });
    QObject::connect(&project, &Project::screenResized,
                     [this](int w, int h) { log.push_back("resize " + std::to_string(w) + " " + std::to_string(h)); });
    QObject::connect(&project, &Project::selectionChanged, [this](ProjectItem* i) { log.push_back("select " + N(i)); });
    QObject::connect(&project, &Project::itemAdded, [this](ProjectItem* i) { log.push_back("add " + N(i)); });
    // The name is read while the signal is being handled, so the item must still exist then: the
    // signal has to come before the deletion.
    QObject::connect(&project, &Project::itemRemoving, [this](ProjectItem* i) { log.push_back("remove " + N(i)); });
    QObject::connect(&project, &Project::itemMoved, [this](ProjectItem* i) {
      // The index is asked for during the signal, so it is the place after the move.
      log.push_back("move " + N(i) + " " + std::to_string(project.indexOf(i)));
    });
    QObject::connect(&project, &Project::itemChanged, [this](ProjectItem* i) { log.push_back("change " + N(i)); });
  }

  ScreenRecord& AddScreen(int width = 512, int height = 32, int number = 1) {
    ScreenRecord s = DefaultScreenRecord();
    s.LedWidth = width;
    s.LedHeight = height;
    s.LedNo = number;
    SetText(s.LedName, QStringLiteral("LED%1").arg(number));
    project.screens().push_back(std::move(s));
    // The stored record is passed, not the local one that was moved from: the items and the
    // programs keep pointers to it. The list leaves its elements where they are when more are
    // added, so the returned reference stays usable after further screens.
    project.InsertScreen(project.screens().back());
    return project.screens().back();
  }

  static std::string N(const ProjectItem* i) { return i ? i->name().toStdString() : "none"; }
  // The names under an item, in order.
  static std::vector<std::string> Names(const ProjectItem* parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent->childCount(); ++i) names.push_back(N(parent->child(i)));
    return names;
  }
  static std::vector<int> Rect(const AreaRecord* a) {
    return {a->AreaRect_Left, a->AreaRect_Top, a->AreaRect_Right, a->AreaRect_Bottom};
  }
  ProjectItem* Screen(int i = 0) const { return project.screenItemAt(i); }

  Project project;
  std::vector<std::string> log;
};

TEST_F(ProjectModel, NewScreenGetsAProgramWithASelectedSubtitleArea) {
  Record();
  ScreenRecord& s = AddScreen();
  // Screen, program and area are added and selected one after the other, and "select" closes each
  // round, after the preview has been told. The second number of "preview 1" is 0 for the program
  // itself and 1 for its first area.
  EXPECT_EQ(log,
            (std::vector<std::string>{"add LED1", "resize 512 32", "preview -1 0", "select LED1", "add Program1",
                                      "resize 512 32", "preview 0 0", "preview 1 0", "select Program1", "add Subtitle1",
                                      "preview 4 0", "resize 512 32", "preview 1 1", "select Subtitle1"}));
  ASSERT_EQ(project.screenCount(), 1);
  ProjectItem* program = Screen()->child(0);
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->checked());
  EXPECT_EQ(program->data.program()->ProgramNo, 1);
  EXPECT_EQ(program->data.program()->OwnerScreen, &s);
  ASSERT_EQ(program->childCount(), 1);
  AreaRecord* area = program->child(0)->data.area();
  EXPECT_EQ(area->AreaType, AREA_TYPE_SINGLE_LINE);
  EXPECT_EQ(Rect(area), (std::vector<int>{448, 0, 512, 32}));
  EXPECT_EQ(area->OwnerProgram, program->data.program());
  EXPECT_EQ(project.selected(), program->child(0));
  // The global points at the data inside the item, not at the area record.
  EXPECT_EQ(g_selectedItem(), &program->child(0)->data);
  EXPECT_EQ(s.TreeItem, Screen());
  EXPECT_EQ(s.IsModified, 1);
  QFile rtf(Home() + "UserData/" + TextOf(std::get<SingleLineRecord>(area->Payload).guid) + ".rtf");
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  // A new text area starts with its own name as its text.
  EXPECT_TRUE(rtf.readAll().contains("Subtitle1"));
}

TEST_F(ProjectModel, AreasAreNumberedNamedAndPlacedInTheirProgram) {
  AddScreen();
  project.AddArea(AREA_TYPE_SINGLE_LINE);
  project.AddArea(AREA_TYPE_CLOCK);
  ProjectItem* program = Screen()->child(0);
  EXPECT_EQ(Names(program), (std::vector<std::string>{"Subtitle1", "Subtitle2", "Dial clock1"}));
  EXPECT_EQ(Rect(program->child(1)->data.area()), (std::vector<int>{384, 0, 448, 32}));
  EXPECT_EQ(Rect(program->child(2)->data.area()), (std::vector<int>{320, 0, 384, 32}));
  // Makes a gap in the numbers. The next area gets 6, going on from 5 and not from the count,
  // while its ZOrder is 3, the number of areas before it.
  program->child(2)->data.area()->AreaNo = 5;
  project.AddArea(AREA_TYPE_SINGLE_LINE);
  EXPECT_EQ(program->child(3)->data.area()->AreaNo, 6);
  EXPECT_EQ(program->child(3)->data.area()->ZOrder, 3);
  project.AddArea(AREA_TYPE_NEIMA);
  const QString guid = TextOf(std::get<NeiMaRecord>(program->child(4)->data.area()->Payload).guid);
  // UTF-16 little-endian with a byte order mark: 2 bytes and 5 letters of 2 bytes make 12. The
  // length is given because the text would otherwise end at the first zero byte.
  EXPECT_EQ(ReadFile(("UserData/" + guid + ".txt").toStdString()), std::string("\xFF\xFEh\0e\0l\0l\0o\0", 12));
  // Voice areas have no place and stay out of the preview's areas.
  const size_t before = g_currentAreas().size();
  project.AddArea(AREA_TYPE_VOICE);
  EXPECT_EQ(Rect(project.selected()->data.area()), (std::vector<int>{-100, -100, -100, -100}));
  EXPECT_EQ(g_currentAreas().size(), before);
}

TEST_F(ProjectModel, SelectionSignalsInOrder) {
  AddScreen();
  // Unlike the program of a new screen, this one starts empty, so the second program holds exactly
  // Subtitle1, Voice1 and Timer1.
  project.AddProgram();
  project.AddArea(AREA_TYPE_SINGLE_LINE);
  project.AddArea(AREA_TYPE_VOICE);
  project.AddArea(AREA_TYPE_TIME);
  ProjectItem* p1 = Screen()->child(0);
  ProjectItem* p2 = Screen()->child(1);
  Record();
  struct Step {
    const char* what;
    ProjectItem* select;
    std::vector<std::string> want;
    size_t areas;
  };
  // The steps build on each other, since the signals depend on what was selected before. "preview
  // 0 0" is sent only when another program has to be laid out. The number after "preview 1" counts
  // the entries of g_currentAreas, which leave out voice: Timer1 is the third child but entry 2.
  const Step steps[] = {
      {"screen blanks the preview", Screen(), {"resize 512 32", "preview -1 0", "select LED1"}, 0},
      {"another program is laid out, then loaded",
       p1,
       {"resize 512 32", "preview 0 0", "preview 1 0", "select Program1"},
       1},
      {"an area of another program",
       p2->child(0),
       {"resize 512 32", "preview 0 0", "preview 1 1", "select Subtitle1"},
       2},
      {"a second area of the same program", p2->child(2), {"resize 512 32", "preview 1 2", "select Timer1"}, 2},
      {"a voice area: the number of entries", p2->child(1), {"resize 512 32", "preview 1 2", "select Voice1"}, 2},
      {"the selected item again: nothing", p2->child(1), {}, 2},
  };
  for (const Step& s : steps) {
    log.clear();
    project.Select(s.select);
    EXPECT_EQ(log, s.want) << s.what;
    EXPECT_EQ(g_currentAreas().size(), s.areas) << s.what;
    EXPECT_EQ(project.selected(), s.select) << s.what;
  }
  // The voice area between these two is the one left out.
  EXPECT_EQ(g_currentAreas().front(), p2->child(0)->data.area());
  EXPECT_EQ(g_currentAreas().back(), p2->child(2)->data.area());
  project.Select(nullptr);  // no item: nothing changes
  EXPECT_EQ(project.selected(), p2->child(1));
}

TEST_F(ProjectModel, CopyAndPaste) {
  AddScreen(512, 32, 1);
  ScreenRecord& second = AddScreen(512, 32, 2);
  ProjectItem* p1 = Screen(0)->child(0);
  ProjectItem* source = p1->child(0);
  const QString oldGuid = TextOf(std::get<SingleLineRecord>(source->data.area()->Payload).guid);

  project.Select(Screen(0));
  project.Copy();  // a screen is not held
  // Zero means that there is nothing to paste.
  EXPECT_EQ(project.QueryClipboard(), 0);
  project.Select(source);
  project.Copy();
  project.Paste();
  project.Paste();
  // Each paste selects its copy, yet the second one still builds its name from the held
  // "Subtitle1", giving "(3)" and not "(2)(2)".
  EXPECT_EQ(Names(p1), (std::vector<std::string>{"Subtitle1", "Subtitle1(2)", "Subtitle1(3)"}));
  EXPECT_EQ(p1->child(2)->data.area()->AreaNo, 3);
  EXPECT_EQ(project.selected(), p1->child(2));
  const QString newGuid = TextOf(std::get<SingleLineRecord>(p1->child(1)->data.area()->Payload).guid);
  // A copy has its own GUID and its own file with the same bytes, so editing the text of one
  // leaves the other as it was.
  EXPECT_NE(newGuid, oldGuid);
  EXPECT_EQ(ReadFile(("UserData/" + newGuid + ".rtf").toStdString()),
            ReadFile(("UserData/" + oldGuid + ".rtf").toStdString()));

  // Into another screen's program the name stays; the program copy keeps
  // number and name, is checked, and its areas are new records.
  project.Select(Screen(1)->child(0));
  project.Paste();
  // The target program already has a "Subtitle1" of its own; the name is kept all the same, so two
  // areas there share it.
  EXPECT_EQ(N(Screen(1)->child(0)->child(1)), "Subtitle1");
  EXPECT_EQ(Screen(1)->child(0)->child(1)->data.area()->OwnerScreen, &second);
  // The source is unchecked so that the checked copy shows that the mark is set anew and not
  // copied.
  project.SetChecked(p1, false);
  project.Select(p1);
  project.Copy();
  // Earlier edits have set the flag already; without the reset the last check would prove nothing.
  second.IsModified = 0;
  project.Select(Screen(1));
  project.Paste();
  ASSERT_EQ(Screen(1)->childCount(), 2);
  ProjectItem* copy = Screen(1)->child(1);
  EXPECT_EQ(project.selected(), copy);
  EXPECT_EQ(N(copy), "Program1");
  EXPECT_EQ(copy->data.program()->ProgramNo, 1);
  EXPECT_TRUE(copy->checked());
  EXPECT_EQ(copy->data.program()->OwnerScreen, &second);
  EXPECT_EQ(Names(copy), Names(p1));
  EXPECT_NE(copy->child(0)->data.area(), p1->child(0)->data.area());
  EXPECT_EQ(second.IsModified, 1);
}

TEST_F(ProjectModel, DeleteMovesTheSelectionAndForgetsTheRecords) {
  ScreenRecord& s = AddScreen();
  project.AddArea(AREA_TYPE_TIME);
  project.AddArea(AREA_TYPE_CLOCK);
  ProjectItem* program = Screen()->child(0);
  project.Select(program->child(1));
  AreaRecord* doomed = program->child(1)->data.area();
  project.Copy();
  // The record is now held in three more places besides its item: the clipboard, the playlist and
  // the current areas. Deletion has to take it out of each.
  ASSERT_EQ(project.BuildPreviewPlaylist(0), 1);
  s.IsModified = 0;
  Record();
  project.DeleteSelected();
  // The preview is told first, while the record is still there. The selection then goes to the
  // area before the deleted one.
  EXPECT_EQ(log, (std::vector<std::string>{"preview 5 0", "remove Timer1", "resize 512 32", "preview 1 1",
                                           "select Subtitle1"}));
  EXPECT_EQ(Names(program), (std::vector<std::string>{"Subtitle1", "Dial clock1"}));
  EXPECT_EQ(project.QueryClipboard(), 0);
  EXPECT_EQ(std::count(g_currentAreas().begin(), g_currentAreas().end(), doomed), 0);
  // The pointer is only compared here, never followed, as its record has been deleted.
  for (const ProgramAreas& pa : g_previewPlaylist()) EXPECT_EQ(std::count(pa.areas.begin(), pa.areas.end(), doomed), 0);
  EXPECT_EQ(s.IsModified, 1);

  // The first of several goes: the one in its place is selected.
  project.Select(program->child(0));
  project.DeleteSelected();
  EXPECT_EQ(project.selected(), program->child(0));

  // The last program goes: the screen gets a new empty one at once.
  project.Select(program);
  log.clear();
  project.DeleteSelected();
  // Deleting a program sends command 6, where an area sends 5.
  EXPECT_EQ(log.front(), "preview 6 0");
  ASSERT_EQ(Screen()->childCount(), 1);
  // The replacement has no subtitle area, unlike the program that comes with a new screen.
  EXPECT_EQ(Screen()->child(0)->childCount(), 0);
  EXPECT_EQ(project.selected(), Screen()->child(0));
  EXPECT_TRUE(g_previewPlaylist().empty());

  // Screens are not deleted here.
  project.Select(Screen());
  project.DeleteSelected();
  EXPECT_EQ(project.screenCount(), 1);
}

TEST_F(ProjectModel, MoveKeepsRecordsAndDropsAHeldNeighbour) {
  ScreenRecord& s = AddScreen();
  project.AddArea(AREA_TYPE_TIME);
  project.AddArea(AREA_TYPE_CLOCK);
  ProjectItem* program = Screen()->child(0);
  // This is Dial clock1, the area added last, at index 2.
  ProjectItem* moved = project.selected();
  s.IsModified = 0;
  Record();
  project.MoveItem(0);  // the last area cannot move down
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s.IsModified, 0);
  project.MoveItem(1);
  // MoveItem(1) moves up, MoveItem(0) down. The signal names the neighbour that changed places,
  // not the selected item: Timer1 goes from 1 to 2.
  EXPECT_EQ(log, std::vector<std::string>{"move Timer1 2"});
  EXPECT_EQ(Names(program), (std::vector<std::string>{"Subtitle1", "Dial clock1", "Timer1"}));
  EXPECT_EQ(project.selected(), moved);
  EXPECT_EQ(s.IsModified, 1);

  project.AddProgram();
  project.Select(program);
  project.Copy();
  project.Select(Screen()->child(1));
  // The second program moves up past the first, which is the one on the clipboard. The neighbour
  // keeps its item and its three areas, but the clipboard lets go of it.
  project.MoveItem(1);
  EXPECT_EQ(Screen()->child(1), program);
  EXPECT_EQ(program->childCount(), 3);
  EXPECT_EQ(project.QueryClipboard(), 0);  // it held the neighbour
}

TEST_F(ProjectModel, ScreenCommands) {
  AddScreen(512, 32, 1);
  AddScreen(256, 64, 2);
  // With two screens the valid indexes are 0 and 1; one past the end and a negative one are
  // ignored.
  for (int index : {2, -1}) {
    project.RemoveScreen(index);
    project.SelectScreen(index);
  }
  EXPECT_EQ(project.screenCount(), 2);
  EXPECT_EQ(g_currentScreenNo(), 2);
  project.SelectScreen(0);
  EXPECT_EQ(project.selected(), Screen(0));
  EXPECT_EQ(g_currentScreenNo(), 1);

  project.Select(Screen(0)->child(0));
  project.Copy();
  Record();
  project.RemoveScreen(0);  // the clipboard and the selection go with it
  EXPECT_EQ(log.front(), "remove LED1");
  // Only the item is gone at this point. The record stays in the list until the caller removes it,
  // so screenCount counts items, not records.
  EXPECT_EQ(project.screenCount(), 1);
  EXPECT_EQ(project.QueryClipboard(), 0);
  EXPECT_EQ(project.selected(), Screen(0));
  EXPECT_EQ(g_currentScreenNo(), 2);
  project.screens().pop_front();  // the sender erases the record afterwards

  log.clear();
  SetText(project.screens().back().LedName, u"Hall");
  project.ScreenRenamed(&project.screens().back());
  project.Select(Screen()->child(0));
  SetText(Screen()->child(0)->data.program()->ProgramName, u"Evening");
  project.SelectedRenamed();
  // The log shows the new names because an item takes its name from the record; the two calls only
  // announce a change already made there.
  EXPECT_EQ(log, (std::vector<std::string>{"change Hall", "resize 256 64", "preview 0 0", "preview 1 0",
                                           "select Program1", "change Evening"}));

  project.RemoveScreen(0);  // the last one: nothing is left to select
  EXPECT_EQ(project.selected(), nullptr);
  EXPECT_EQ(g_selectedItem(), nullptr);
}

TEST_F(ProjectModel, ClearEmptiesEverything) {
  AddScreen();
  g_screenGroups().push_back({"group", {1}});
  project.Copy();
  Record();
  project.Clear();
  // The preview is blanked before the screen goes, and no "select" follows, even though the
  // selection is now null.
  EXPECT_EQ(log, (std::vector<std::string>{"preview -1 0", "remove LED1"}));
  EXPECT_EQ(project.screenCount(), 0);
  EXPECT_TRUE(g_screenList().empty());
  EXPECT_TRUE(g_screenGroups().empty());
  EXPECT_TRUE(g_currentAreas().empty());
  EXPECT_EQ(g_selectedItem(), nullptr);
  // With nothing selected these calls have no place to put anything and must do nothing.
  project.Paste();
  project.AddProgram();
  project.AddArea(AREA_TYPE_TIME);
  EXPECT_EQ(project.screenCount(), 0);
  EXPECT_EQ(project.BuildPreviewPlaylist(0), 0);
}

TEST_F(ProjectModel, PlaylistOfProgramOrScreen) {
  AddScreen();
  project.AddProgram();
  project.AddArea(AREA_TYPE_VOICE);
  // The argument 1 takes just the program of the selected item, 0 the whole screen: one entry
  // here, two below.
  EXPECT_EQ(project.BuildPreviewPlaylist(1), 1);  // the selected voice area's program, voice included
  ASSERT_EQ(g_previewPlaylist().size(), 1u);
  EXPECT_EQ(g_previewPlaylist().front().program, Screen()->child(1)->data.program());
  EXPECT_EQ(g_previewPlaylist().front().areas.size(), 1u);
  EXPECT_EQ(project.BuildPreviewPlaylist(0), 1);
  EXPECT_EQ(g_previewPlaylist().size(), 2u);
  project.Select(Screen());
  // A selected screen does not name a program, so the call returns 0 and the playlist of two
  // entries stays as it was.
  EXPECT_EQ(project.BuildPreviewPlaylist(1), 0);
  EXPECT_EQ(g_previewPlaylist().size(), 2u);
}

TEST_F(ProjectModel, SaveAndLoadKeepTheItems) {
  const QString path = Home() + "project/p.kxprj";
  QDir().mkpath(Home() + "project");
  AddScreen();
  project.AddProgram();
  project.AddArea(AREA_TYPE_CLOCK);
  g_screenGroups().push_back({"front", {1}});
  // The first program is unchecked and the second left checked, so a mark that was lost or always
  // set would show after loading.
  project.SetChecked(Screen()->child(0), false);
  ASSERT_EQ(project.Save(path), 1);

  Project loaded;
  // This listens to the current project, not to the one that loads. Any change the load made there
  // would add a line to the log.
  Record();
  QObject::connect(&loaded, &Project::itemAdded, [this](ProjectItem* i) { log.push_back("loaded " + N(i)); });
  ASSERT_EQ(loaded.Load(path), 1);
  EXPECT_EQ(log, std::vector<std::string>{"loaded LED1"});  // one signal for the screen with all under it
  ASSERT_EQ(loaded.screenCount(), 1);
  ProjectItem* screen = loaded.screenItemAt(0);
  EXPECT_EQ(Names(screen), (std::vector<std::string>{"Program1", "Program2"}));
  EXPECT_FALSE(screen->child(0)->checked());
  EXPECT_TRUE(screen->child(1)->checked());
  EXPECT_EQ(Names(screen->child(1)), std::vector<std::string>{"Dial clock1"});
  EXPECT_EQ(loaded.selected(), screen);
  EXPECT_EQ(loaded.screens().front().TreeItem, screen);
  EXPECT_EQ(screen->child(1)->child(0)->data.area()->OwnerProgram, screen->child(1)->data.program());
  EXPECT_EQ(loaded.groups(), g_screenGroups());
  EXPECT_TRUE(project.screens().size() == 1u);  // the current project is left alone

  EXPECT_EQ(loaded.Load(Home() + "missing.kxprj"), 0);
  // A load that fails leaves the screens from the earlier load in place.
  EXPECT_EQ(loaded.screenCount(), 1);
}

}  // namespace
}  // namespace orvane_test
