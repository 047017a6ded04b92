// A file area whose one item is a two-colour clip, played by the preview
// window: red, then green, then red again as the area starts its list
// anew. Pictures of each under build/screenshots/players/.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/gui_routines.h"
#include "preview_support.h"
#include "render/player_media.h"
#include "render/video_player.h"
#include "support/temp_folder.h"
#include "tivrel/media_fixtures.h"

namespace orvane_test {
namespace {

using namespace orvane;

constexpr int kWidth = 64, kHeight = 32;

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
  return true;
}

class PreviewVideoTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    InstallVideoPlayer();
  }
  void TearDown() override {
    PreviewTest::TearDown();
    SetMediumOpener(MEDIA_VIDEO, {});
  }
  // Ticks of 30 ms until the canvas shows the colour, at most ticks of
  // them; then, as the clip is decoded on a thread of its own and a due
  // picture may come late, ticks without moving the clock for a while.
  bool PlayUntil(uint32_t colour, int ticks) {
    auto shows = [&] { return Near(Rgb(preview->canvas(), kWidth / 2, kHeight / 2), colour); };
    for (int i = 0; i < ticks; ++i) {
      clock->Advance(30);
      preview->Tick();
      if (shows()) return true;
    }
    for (int wait = 0; wait < 400; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      preview->Tick();
      if (shows()) return true;
    }
    return false;
  }
  void Shot(const char* name) {
    preview->repaint();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/players"));
    SaveShot(preview.get(), QStringLiteral("players/") + QString::fromLatin1(name));
  }
  test_support::TempFolder folder{"orvane-preview-video"};
};

TEST_F(PreviewVideoTest, AFileAreaPlaysItsClipAndStartsAgain) {
  const std::string clip = (folder.path() / "two.avi").string();
  ASSERT_TRUE(media_test::WriteSolidVideo(clip, 32, 16, 10, 20, [](int k) { return k < 10 ? 0xFF0000u : 0x00FF00u; }));
  AddScreen(kWidth, kHeight).LedColor = 3;  // full colour: the clip's colours as they are
  AreaRecord* area = AddArea(AREA_TYPE_FILE, QRect(0, 0, kWidth, kHeight));
  auto* files = std::get_if<std::list<FileItem>>(&area->Payload);
  ASSERT_TRUE(files);
  files->clear();
  FileItem item;
  item.FileType = MEDIA_VIDEO;
  SetText(item.FilePath, QString::fromStdString(clip));
  item.InStyle = 0;
  files->push_back(item);
  project->SelectScreen(0);
  project->Select(project->screenItemAt(0)->child(0)->child(1));
  preview->resize(kWidth, kHeight);

  ASSERT_TRUE(PlayUntil(0xFF0000, 20));
  Shot("video_first_colour");
  // The second colour comes after a second of the clip.
  ASSERT_TRUE(PlayUntil(0x00FF00, 60));
  EXPECT_GE(clock->now(), 1000u + 900u);
  Shot("video_second_colour");
  // At its end the area starts its list again: the first colour returns.
  ASSERT_TRUE(PlayUntil(0xFF0000, 60));
  Shot("video_again");
}

}  // namespace
}  // namespace orvane_test
