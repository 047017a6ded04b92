// A file area with a Flash file and a picture in the preview window: with no
// Flash runtime the Flash file is skipped and the picture shows, tick after
// tick; with a scripted host the movie's frames show in its place. Pictures
// under build/screenshots/flash/.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <set>

#include "core/gui_routines.h"
#include "flash_movies.h"
#include "preview_support.h"
#include "render/flash_host.h"
#include "render/player_media.h"
#include "render/swf.h"

namespace orvane_test {
namespace {

using namespace orvane;

constexpr int kWidth = 64, kHeight = 32;

class PreviewFlashTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    InstallFlashPlayers();
    SetFlashRandom([this] { return next_++; });
  }
  void TearDown() override {
    PreviewTest::TearDown();
    SetMediumOpener(MEDIA_FLASH, {});
    SetFlashBackgroundOpener({});
    SetFlashRandom({});
  }
  // One file area over the screen: a Flash file, then a red picture.
  void FlashAndPicture(int ledColor = 0, const QString& movie = QStringLiteral("/nonexistent/movie.swf")) {
    QDir().mkpath(Home() + "UserData");
    QImage red(kWidth, kHeight, QImage::Format_RGB32);
    red.fill(0xFFFF0000u);
    ASSERT_TRUE(red.save(Home() + "UserData/red.png"));
    AddScreen(kWidth, kHeight).LedColor = ledColor;
    AreaRecord* area = AddArea(AREA_TYPE_FILE, QRect(0, 0, kWidth, kHeight));
    auto* files = std::get_if<std::list<FileItem>>(&area->Payload);
    ASSERT_TRUE(files);
    files->clear();
    FileItem flash;
    flash.FileType = MEDIA_FLASH;
    // The default is never read: there is nothing here that could play it.
    SetText(flash.FilePath, movie);
    flash.DelayTime = 2;
    files->push_back(flash);
    FileItem picture;
    picture.FileType = MEDIA_PICTURE;
    SetText(picture.FilePath, Home() + "UserData/red.png");
    picture.DelayTime = 1;
    files->push_back(picture);
    project->SelectScreen(0);
    project->Select(project->screenItemAt(0)->child(0)->child(1));
    preview->resize(kWidth, kHeight);
  }
  void Shot(const char* name) {
    preview->repaint();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/flash"));
    // Four times as large, so that the LED pixels can be judged by eye.
    SaveShot(preview->grab().toImage().scaled(preview->size() * 4), QStringLiteral("flash/") + QString::fromLatin1(name));
  }
  uint32_t next_ = 0;
};

TEST_F(PreviewFlashTest, WithoutAFlashRuntimeThePictureShowsAndThePreviewKeepsGoing) {
  FlashAndPicture();
  // Away from the middle, where the selected area's name is drawn once the
  // window has had its size.
  const int x = kWidth / 4, y = kHeight / 4;
  int redTicks = 0;
  for (int i = 0; i < 300; ++i) {  // 9 seconds: the list starts over several times
    clock->Advance(30);
    preview->Tick();
    QApplication::processEvents();
    if (Rgb(preview->canvas(), x, y) == 0xFF0000) ++redTicks;
    if (i == 10) Shot("flash_file_skipped_picture_shown");
  }
  EXPECT_EQ(Rgb(preview->canvas(), x, y), 0xFF0000u);
  EXPECT_GE(redTicks, 290);
  EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewFlashTest, AScriptedMovieShowsInItsPlace) {
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}));
  FlashAndPicture(3);  // full colour: the frames keep their colours
  bool movieShown = false;
  for (int i = 0; i < 200 && !movieShown; ++i) {
    clock->Advance(30);
    preview->Tick();
    const QImage& canvas = preview->canvas();
    // The checkerboard of the scripted frames: a frame colour beside black.
    // (Away from the edges, where the selected area's outline is drawn.)
    movieShown = (canvas.pixel(kWidth / 2, kHeight / 2) & 0xFF) == 0x80 && Rgb(canvas, kWidth / 2 + 1, kHeight / 2) == 0;
  }
  EXPECT_TRUE(movieShown);
  Shot("flash_file_scripted");
}

// With the Flash runtime: a generated movie (the red square crossing a dark
// blue stage) plays in the file area once it has loaded.
TEST_F(PreviewFlashTest, AGeneratedMovieShowsWithTheFlashRuntime) {
  if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  ASSERT_TRUE(MakeTestMovies(Home() + "movies"));
  FlashAndPicture(3, Home() + "movies/moving.swf");
  bool movieShown = false;
  std::set<QRgb> squareRow;
  const QDeadlineTimer limit(60000);  // the helper's start and the movie's load
  while (!limit.hasExpired() && squareRow.size() < 2) {
    clock->Advance(30);
    preview->Tick();
    QThread::msleep(5);
    // Above the square's path: the stage's dark blue; on it, the square
    // passes by.
    movieShown = movieShown || Rgb(preview->canvas(), kWidth / 2, 4) == 0x000040;
    if (movieShown) squareRow.insert(Rgb(preview->canvas(), kWidth / 2, kHeight / 2));
  }
  EXPECT_TRUE(movieShown);
  EXPECT_EQ(squareRow.size(), 2u) << "the square passes the middle";
  Shot("flash_file_ruffle");
}

// With the Flash runtime: a Flash file alone in its area, a one-second item
// of a two-second movie, plays on across three loops of the item: after
// its first frame, the area shows the movie's stage on every tick (never a
// black or other picture between loops) and the square moves on within
// every second of the real clock (the movie's frames, not a still picture
// drawn anew; a new helper's start and load for the next loop stands still
// for seconds).
TEST_F(PreviewFlashTest, AMoviePlaysOnAcrossTheLoopsOfItsItem) {
  if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  ASSERT_TRUE(MakeTestMovies(Home() + "movies"));
  FlashAndPicture(3, Home() + "movies/moving.swf");
  auto* files = std::get_if<std::list<FileItem>>(&project->selected()->data.area()->Payload);
  files->pop_back();  // the movie alone
  files->front().DelayTime = 1;
  clock.reset();  // the real clock: the item's time and the movie's
  const auto area = [&] { return preview->canvas().copy(0, 0, kWidth, kHeight); };
  QElapsedTimer real;
  real.start();
  qint64 shownAt = -1, lastChange = 0, longestStill = 0;
  int changes = 0, offStage = 0;
  QImage before;
  const QDeadlineTimer limit(60000);
  while (!limit.hasExpired() && (shownAt < 0 || real.elapsed() - shownAt < 6500)) {
    preview->Tick();
    QApplication::processEvents();
    QThread::msleep(5);
    const QImage now = area();
    if (shownAt < 0) {
      if (Rgb(now, kWidth / 2, 4) != 0x000040) continue;
      shownAt = lastChange = real.elapsed();
      before = now;
      continue;
    }
    // Above the square's path: the stage's dark blue, on every tick.
    if (Rgb(now, kWidth / 2, 4) != 0x000040) {
      if (++offStage == 1) Shot("flash_file_loop_gap");
    }
    if (now != before) {
      longestStill = std::max(longestStill, real.elapsed() - lastChange);
      lastChange = real.elapsed();
      ++changes;
      before = now;
    }
  }
  longestStill = std::max(longestStill, real.elapsed() - lastChange);
  ASSERT_GE(shownAt, 0) << "the movie never showed";
  EXPECT_EQ(offStage, 0) << "ticks that showed something else than the movie's stage";
  EXPECT_LT(longestStill, 1000) << "the picture stood still (ms)";
  EXPECT_GE(changes, 3 * 6) << "the movie's frames (12 a second) over three loops";
  Shot("flash_file_loops");
}

}  // namespace
}  // namespace orvane_test
