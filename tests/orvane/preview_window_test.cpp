// The preview window driven as the project drives it: its commands and
// modes, the logo mode's one area, and players that must let go of records
// the project frees.
#include <gtest/gtest.h>

#include "preview_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

TEST_F(PreviewTest, SelectingAnAreaLoadsItLastAndTheExcursionsReturn) {
  const auto areas = ThreeAreas();
  ASSERT_EQ(preview->Mode(), PREVIEW_LAYOUT);
  EXPECT_EQ(preview->SelectedIndex(), 3);
  ASSERT_TRUE(preview->areaList());
  EXPECT_EQ(preview->areaList()->playerCount(), 3);

  struct Excursion {
    int enter, enterParam, leave, leaveParam, mode, selectedInside;
    bool enabledInside;
  };
  const Excursion cases[] = {
      {PCMD_PLAY, kEnterLogo, PCMD_STOP_PLAY, 0, PREVIEW_LOGO, 1, true},
      {PCMD_PLAY_LIST, 0, PCMD_PLAY_LIST, 1, PREVIEW_PLAY_LIST, 3, false},
  };
  for (const Excursion& c : cases) {
    SCOPED_TRACE(c.mode);
    preview->OnPreviewCmd(c.enter, c.enterParam);
    EXPECT_EQ(preview->Mode(), c.mode);
    EXPECT_EQ(preview->SelectedIndex(), c.selectedInside);
    EXPECT_EQ(preview->isEnabled(), c.enabledInside);
    preview->Tick();
    preview->OnPreviewCmd(c.leave, c.leaveParam);
    EXPECT_EQ(preview->Mode(), PREVIEW_LAYOUT);
    EXPECT_EQ(preview->SelectedIndex(), 3);
    EXPECT_TRUE(preview->isEnabled());
  }
}

TEST_F(PreviewTest, LoadingTheFirstOfThreeMovesItLast) {
  const auto a = ThreeAreas();
  preview->OnPreviewCmd(PCMD_LOAD_AREAS, 1);
  EXPECT_EQ(Current(), (std::vector<AreaRecord*>{a[1], a[2], a[0]}));
  EXPECT_EQ(preview->SelectedIndex(), 3);
  const PreviewAreaList& list = *preview->areaList();
  EXPECT_EQ(list.loadedCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.player(i)->area(), Current()[static_cast<size_t>(i)]) << i;

  // The last one stays where it is; a position beyond the list names none.
  preview->OnPreviewCmd(PCMD_LOAD_AREAS, 3);
  EXPECT_EQ(Current(), (std::vector<AreaRecord*>{a[1], a[2], a[0]}));
  preview->OnPreviewCmd(PCMD_LOAD_AREAS, 0);
  EXPECT_EQ(preview->SelectedIndex(), 0);
  preview->OnPreviewCmd(PCMD_LOAD_AREAS, 4);
  EXPECT_EQ(Current(), (std::vector<AreaRecord*>{a[1], a[2], a[0]}));
  EXPECT_EQ(preview->SelectedIndex(), 0);
  preview->Tick();
}

TEST_F(PreviewTest, ALogoAreaThatEndsAtOnceIsMadeOncePerTick) {
  AddScreen();
  // The single-line area has no frame file: its first entry ends at once.
  preview->OnPreviewCmd(PCMD_PLAY, kEnterLogo);
  preview->OnPreviewCmd(PCMD_PLAY, 0);
  for (int tick = 1; tick <= 3; ++tick) {
    preview->Tick();
    EXPECT_EQ(preview->singleAreaCreations(), tick);
  }
}

TEST_F(PreviewTest, TheLogoModeWithoutAnAreaIsBlack) {
  AddScreen();
  project->currentAreas().clear();
  preview->OnPreviewCmd(PCMD_PLAY, kEnterLogo);
  preview->Tick();
  const QImage& canvas = preview->canvas();
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) ASSERT_EQ(Rgb(canvas, x, y), 0u) << x << "," << y;
}

TEST_F(PreviewTest, AScreenNodeShowsBlackWithoutFrames) {
  ThreeAreas();
  preview->Tick();
  project->SelectScreen(0);
  EXPECT_EQ(preview->Mode(), PREVIEW_BLANK);
  EXPECT_FALSE(preview->areaList());
  preview->Tick();
  EXPECT_EQ(Rgb(preview->canvas(), 10, 0), 0u);
  EXPECT_EQ(Rgb(preview->canvas(), 40, 10), 0u);
}

// Each player that plays a record the project is about to free goes first;
// the sanitizer run sees any use of a freed record.
TEST_F(PreviewTest, NoPlayerKeepsARecordTheProjectFrees) {
  const auto a = ThreeAreas();
  preview->Tick();

  // A playing area.
  project->DeleteSelected();
  preview->Tick();
  ASSERT_TRUE(preview->areaList());
  EXPECT_EQ(preview->areaList()->playerCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(preview->areaList()->player(i)->area(), a[2]);

  // The logo player's area (the logo page puts its one area in the list).
  project->currentAreas() = {a[1]};
  preview->OnPreviewCmd(PCMD_PLAY, kEnterLogo);
  preview->Tick();
  ASSERT_TRUE(preview->singleAreaPlayer());
  project->DeleteSelected();
  EXPECT_FALSE(preview->singleAreaPlayer());
  preview->Tick();
  preview->OnPreviewCmd(PCMD_STOP_PLAY, 0);

  // A program that the playlist plays, while another one is selected.
  ProjectItem* first = a[0]->TreeItem->parent();
  first->data.program()->StopType = 1;  // plays for ten seconds
  first->data.program()->PlayTime = 10;
  project->AddProgram();
  ASSERT_TRUE(project->BuildPreviewPlaylist(0));
  preview->OnPreviewCmd(PCMD_PLAY_LIST, 0);
  preview->Tick();
  ASSERT_TRUE(preview->listPlayer() && preview->listPlayer()->current());
  ASSERT_EQ(preview->listPlayer()->current()->entry().program, first->data.program());
  project->DeleteItem(first);
  EXPECT_FALSE(preview->listPlayer());
  preview->Tick();
  preview->OnPreviewCmd(PCMD_PLAY_LIST, 1);

  // A screen under the layout view.
  AddScreen(48, 16, 2);
  preview->Tick();
  ASSERT_TRUE(preview->areaList());
  project->RemoveScreen(1);
  project->screens().pop_back();
  preview->Tick();
  if (const PreviewAreaList* list = preview->areaList()) {
    for (int i = 0; i < list->playerCount(); ++i)
      EXPECT_EQ(list->player(i)->area()->OwnerScreen, &project->screens().front());
  }
}

TEST_F(PreviewTest, TheZoomLabelShowsUntilItsTimerEnds) {
  AddScreen();
  preview->SetZoom(2.0f);
  EXPECT_TRUE(preview->ShowZoomLabel());
  preview->Tick();
  // "200%" in white on black at (4, 4).
  bool white = false;
  for (int y = 4; y < 16; ++y)
    for (int x = 4; x < 30; ++x) white = white || Rgb(preview->zoomed(), x, y) == 0xFFFFFF;
  EXPECT_TRUE(white);
  preview->OnTimer(CPreviewDialog::TIMER_ZOOM_LABEL);
  EXPECT_FALSE(preview->ShowZoomLabel());

  // The same size with another zoom changes nothing.
  preview->SetCanvasSize(64, 32, 4.0f);
  EXPECT_EQ(preview->Zoom(), 2.0f);
}

// Reduced, the whole canvas is stretched; enlarged, only the part in view
// (plus two screen pixels) is, with the grid over it; at 100 % the canvas
// itself is painted.
TEST_F(PreviewTest, PresentingFollowsTheZoomAndTheScroll) {
  AddScreen();
  Place(QRect(0, 0, 8, 8));
  const QRgb grey = 0x808080;

  preview->SetZoom(0.5f);
  preview->OnTimer(CPreviewDialog::TIMER_ZOOM_LABEL);
  preview->Tick();
  ASSERT_EQ(preview->zoomed().size(), QSize(32, 16));
  EXPECT_EQ(Rgb(preview->zoomed(), 20, 10), grey);

  preview->resize(20, 20);
  preview->SetZoom(4.0f);
  preview->OnTimer(CPreviewDialog::TIMER_ZOOM_LABEL);
  preview->ScrollX = 40;
  preview->Tick();
  const QImage& z = preview->zoomed();
  ASSERT_EQ(z.size(), QSize(256, 128));
  struct Case {
    int x, y;
    QRgb colour;
  } cases[] = {
      {45, 1, grey},          // canvas (11, 0), in view
      {43, 1, kGridColour},   // the first line in view: x = 4 * (10 + 1) - 1
      {45, 3, kGridColour},   // a row's last line
      {67, 1, grey},          // the second screen pixel beyond the view
      {100, 1, 0},            // never presented
      {45, 30, 0},            // rows below the view and its margin
  };
  for (const Case& c : cases) EXPECT_EQ(Rgb(z, c.x, c.y), c.colour) << c.x << "," << c.y;

  preview->ScrollX = 0;
  preview->SetZoom(1.0f);
  preview->Tick();
  EXPECT_EQ(&preview->shown(), &preview->canvas());
  bool label = false;  // "100%" on the canvas
  for (int y = 4; y < 16; ++y)
    for (int x = 12; x < 30; ++x) label = label || Rgb(preview->canvas(), x, y) == 0xFFFFFF;
  EXPECT_TRUE(label);
}

}  // namespace
}  // namespace orvane_test
