// Pictures of the preview as the operator sees it, saved under
// build/screenshots/preview/: blank, the layout at 50 %, 100 %, 200 % and
// 600 %, a page transition, and the playlist.
#include <gtest/gtest.h>

#include "preview_scene.h"
#include "preview_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

constexpr int kWidth = 256, kHeight = 96;

class PreviewScreensTest : public PreviewTest {
 protected:
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock->Advance(30);
      preview->Tick();
    }
  }
  void Shot(const QString& name) {
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/preview"));
    SaveShot(preview.get(), QStringLiteral("preview/") + name);
  }
  // The program's eight areas, the last one selected.
  void Scene() {
    AddScreen(kWidth, kHeight);
    preview_scene::FillProgram(*project, kWidth, kHeight);
    project->SelectScreen(0);
    project->Select(project->screenItemAt(0)->child(0)->child(7));
  }
};

TEST_F(PreviewScreensTest, Blank) {
  AddScreen(kWidth, kHeight);
  project->SelectScreen(0);
  preview->resize(kWidth, kHeight);
  Run(2);
  EXPECT_EQ(Rgb(preview->canvas(), 100, 50), 0u);
  Shot(QStringLiteral("blank"));
}

TEST_F(PreviewScreensTest, LayoutAtEachZoom) {
  Scene();
  ASSERT_EQ(preview->Mode(), PREVIEW_LAYOUT);
  ASSERT_EQ(preview->areaList()->playerCount(), 8);
  struct Case {
    float zoom;
    QSize client;
    const char* name;
  } cases[] = {
      {0.5f, {128, 48}, "layout_50"},
      {1.0f, {256, 96}, "layout_100"},
      {2.0f, {512, 192}, "layout_200"},
      {6.0f, {640, 360}, "layout_600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preview->resize(c.client);
    preview->SetZoom(c.zoom);
    preview->OnTimer(CPreviewDialog::TIMER_ZOOM_LABEL);
    preview->SetHoverIndex(2);
    Run(40);
    // The selected area's frame is solid green at its top left corner.
    const int x = static_cast<int>(3 * (kWidth / 4) * c.zoom), y = static_cast<int>(kHeight / 2 * c.zoom);
    if (x < c.client.width() && y < c.client.height()) {
      EXPECT_EQ(Rgb(preview->shown(), x + 3, y), kFrameSelectedColour);
    }
    Shot(QString::fromLatin1(c.name));
  }
}

TEST_F(PreviewScreensTest, APageTransition) {
  Scene();
  preview->resize(512, 192);
  preview->SetZoom(2.0f);
  preview->OnTimer(CPreviewDialog::TIMER_ZOOM_LABEL);
  // Split open and move left, part way in.
  Run(9);
  Shot(QStringLiteral("transition"));
}

TEST_F(PreviewScreensTest, Playlist) {
  Scene();
  ASSERT_TRUE(project->BuildPreviewPlaylist(0));
  preview->resize(kWidth, kHeight);
  preview->OnPreviewCmd(PCMD_PLAY_LIST, 0);
  Run(40);
  ASSERT_TRUE(preview->listPlayer());
  Shot(QStringLiteral("playlist"));
}

}  // namespace
}  // namespace orvane_test
