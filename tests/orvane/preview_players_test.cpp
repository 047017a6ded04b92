// The program and preview-list players over real area players: when a
// program ends, and the blue highlight of the hovered area.
#include <gtest/gtest.h>

#include "preview_support.h"
#include "render/program_player.h"

namespace orvane_test {
namespace {

using namespace orvane;

TEST_F(PreviewTest, TheHoveredAreaIsHighlightedUnlessItIsTheSelectedOne) {
  const auto a = ThreeAreas();
  QImage canvas(64, 32, QImage::Format_RGB32);
  std::list<AreaRecord*> areas;
  PreviewAreaList list;
  list.Attach(areas, *a[0]->OwnerProgram, canvas);
  // Areas added one by one show their black picture until re-rendered.
  for (AreaRecord* area : a) {
    areas.push_back(area);
    list.AppendPlayer();
  }
  list.loadedCount = 3;
  struct Case {
    int hover;
    QRgb onlySecond, secondUnderThird;
  } cases[] = {
      {2, 0x000078, 0x000000},  // blue at 120 over the black picture; the third is drawn over it
      {3, 0x000000, 0x000000},  // the selected area: none
      {0, 0x000000, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hover);
    canvas.fill(0x808080);
    list.hoverPosition = c.hover;
    EXPECT_EQ(list.Step(), 1);
    EXPECT_EQ(Rgb(canvas, 25, 5), c.onlySecond);
    EXPECT_EQ(Rgb(canvas, 35, 5), c.secondUnderThird);
    EXPECT_EQ(Rgb(canvas, 62, 30), 0x808080u);
  }
  // Frozen: nothing is drawn.
  list.frozen = 1;
  canvas.fill(0x808080);
  EXPECT_EQ(list.Step(), 1);
  EXPECT_EQ(Rgb(canvas, 25, 5), 0x808080u);
}

TEST_F(PreviewTest, ProgramsEndByTheirStopType) {
  AddScreen();
  AreaRecord* text = project->selected()->data.area();
  ProgramRecord& program = *text->OwnerProgram;
  QImage canvas(64, 32, QImage::Format_RGB32);

  // Play time 0: over at the first step.
  program.StopType = 1;
  program.PlayTime = 0;
  ProgramAreas entry{&program, {text}};
  EXPECT_EQ(ProgramPlayer(entry, canvas).Step(), 0);

  // Ten seconds: plays until the clock has moved on that far.
  program.PlayTime = 10;
  {
    ProgramPlayer player(entry, canvas);
    EXPECT_EQ(player.Step(), 1);
    clock->Advance(9999);
    EXPECT_EQ(player.Step(), 1);
    clock->Advance(1);
    EXPECT_EQ(player.Step(), 0);
  }

  // Played once: a voice area has finished at its first step, and so has
  // a text area without frames.
  program.StopType = 0;
  AreaRecord* voice = AddArea(AREA_TYPE_VOICE, QRect(0, 0, 1, 1));
  ProgramAreas voiceOnly{&program, {voice}};
  EXPECT_EQ(ProgramPlayer(voiceOnly, canvas).Step(), 0);
  ProgramAreas both{&program, {text, voice}};
  EXPECT_EQ(ProgramPlayer(both, canvas).Step(), 0);

  // No areas: over at once.
  ProgramAreas empty{&program, {}};
  EXPECT_EQ(ProgramPlayer(empty, canvas).Step(), 0);
}

TEST_F(PreviewTest, ThePlaylistPlaysItsProgramsInTurn) {
  AddScreen();
  AreaRecord* first = project->selected()->data.area();
  project->AddProgram();
  project->AddArea(AREA_TYPE_SINGLE_LINE);
  ASSERT_TRUE(project->BuildPreviewPlaylist(0));
  auto& playlist = project->previewPlaylist();
  ASSERT_EQ(playlist.size(), 2u);
  for (ProgramAreas& pa : playlist) {
    pa.program->StopType = 1;
    pa.program->PlayTime = 1;
  }
  QImage canvas(64, 32, QImage::Format_RGB32);
  PlaylistPlayer player(playlist, canvas);
  ASSERT_TRUE(player.current());
  EXPECT_EQ(player.current()->entry().program, first->OwnerProgram);
  EXPECT_EQ(player.Step(), 1);
  clock->Advance(1000);
  EXPECT_EQ(player.Step(), 1);  // the second program begins in the same step
  EXPECT_EQ(player.current()->entry().program, playlist.back().program);
  clock->Advance(1000);
  EXPECT_EQ(player.Step(), 0);

  std::list<ProgramAreas> none;
  EXPECT_EQ(PlaylistPlayer(none, canvas).Step(), 0);
}

}  // namespace
}  // namespace orvane_test
