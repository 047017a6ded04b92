// The Flash host seam: the default backend refuses everything without
// reading the movie, and the scripted backend plays its script (blank phase,
// numbered frames, calls at ticks, failures).
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "render/flash_host.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Drives a Flash host through its interface and checks after each step what the calls return and
// which pixels land in the caller's picture. Each successful capture advances a scripted movie by
// one tick, so the tests need no clock and no waiting. The host from the default factory comes
// first, then one from a factory installed for the test's scope, then scripted hosts built
// directly. The shared log outlives its host, so its counts can be read after the host is gone.
TEST(FlashHost, TheDefaultBackendRefusesAtOnceAndReadsNothing) {
  auto host = MakeFlashHost();
  EXPECT_FALSE(host->CanPlay());
  EXPECT_FALSE(FlashHostCanPlay());
  // The path need not exist: it is never opened, let alone run.
  EXPECT_FALSE(host->Open(QStringLiteral("/nonexistent/movie.swf"), QSize(64, 32)));
  EXPECT_FALSE(host->Play());
  EXPECT_FALSE(host->IsPlaying());
  const FlashCallResult call = host->CallFunction(QStringLiteral("<invoke name=\"addText\"/>"));
  EXPECT_FALSE(call.ok);
  EXPECT_FALSE(call.error.isEmpty());
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(0xFF123456);
  EXPECT_FALSE(host->Capture(picture));
  EXPECT_EQ(picture.pixel(0, 0), 0xFF123456u);
}

TEST(FlashHost, AScriptedMovieShowsItsBlankPhaseThenNumberedFramesAndCallsAtItsTicks) {
  auto log = std::make_shared<FlashHostLog>();
  FlashScript script;
  // Ticks count from 1: captures 1 and 2 are blank, 3 to 5 show frames 1 to 3, and the movie no
  // longer plays once capture 5 returns.
  script.blankTicks = 2;
  script.blankColor = 0x203040;
  script.callTicks = {3, 5};
  script.stopAfterTicks = 5;
  ScopedFlashHostFactory scoped(ScriptedFlashHostFactory(script, log));
  EXPECT_TRUE(FlashHostCanPlay());
  auto host = MakeFlashHost();
  int calls = 0;
  host->SetCallHandler([&](const QString&) { ++calls; });
  host->SetMenu(false);
  host->SetScaleMode(2);
  ASSERT_TRUE(host->Open(QStringLiteral("movie"), QSize(4, 3)));
  EXPECT_FALSE(host->Open(QStringLiteral("again"), QSize(4, 3)));  // one movie per host
  QImage picture(6, 3, QImage::Format_RGB32);
  picture.fill(0xFFFFFFFF);
  EXPECT_FALSE(host->Capture(picture));  // not playing yet
  ASSERT_TRUE(host->Play());
  struct Tick {
    QRgb topLeft;
    QRgb next;
    int calls;
    bool playing;
  };
  const Tick ticks[] = {
      {0xFF203040, 0xFF203040, 0, true},
      {0xFF203040, 0xFF203040, 0, true},
      {0xFF000000 | ScriptedFlashHost::ScriptedFrameColor(1), 0xFF000000, 1, true},
      {0xFF000000 | ScriptedFlashHost::ScriptedFrameColor(2), 0xFF000000, 1, true},
      {0xFF000000 | ScriptedFlashHost::ScriptedFrameColor(3), 0xFF000000, 2, false},
  };
  for (const Tick& t : ticks) {
    ASSERT_TRUE(host->Capture(picture));
    EXPECT_EQ(picture.pixel(0, 0), t.topLeft);
    EXPECT_EQ(picture.pixel(1, 0), t.next);
    EXPECT_EQ(picture.pixel(5, 2), 0xFFFFFFFFu);  // outside the stage
    // The count is read right after the capture, so the handler must have run before Capture
    // returns.
    EXPECT_EQ(calls, t.calls);
    EXPECT_EQ(host->IsPlaying(), t.playing);
  }
  // The low byte 0x34 lands in red and the high byte 0x12 in green. Alpha is zero, which is why
  // the table adds 0xFF000000.
  EXPECT_EQ(ScriptedFlashHost::ScriptedFrameColor(0x1234), 0x00341280u);
  host->Stop();
  host.reset();
  // The refused second open is logged too, and destroying the stopped host adds no second stop.
  EXPECT_EQ(log->opened, (QStringList{"movie", "again"}));
  EXPECT_EQ(log->plays, 1);
  EXPECT_EQ(log->stops, 1);
  EXPECT_FALSE(log->lastProperties.menu);
  EXPECT_EQ(log->lastProperties.scaleMode, 2);
}

TEST(FlashHost, AScriptedMovieFailsWhereItsScriptSays) {
  FlashScript script;
  script.openFails = true;
  EXPECT_FALSE(ScriptedFlashHost(script).Open(QStringLiteral("m"), QSize(2, 2)));
  script = FlashScript{};
  script.callFails = true;
  // The failure lasts: capture 1 works, 2 fails and 3 still fails.
  script.failCaptureAt = 2;
  ScriptedFlashHost host(script);
  ASSERT_TRUE(host.Open(QStringLiteral("m"), QSize(2, 2)));
  EXPECT_FALSE(host.CallFunction(QStringLiteral("x")).ok);
  ASSERT_TRUE(host.Play());
  QImage picture(2, 2, QImage::Format_RGB32);
  EXPECT_TRUE(host.Capture(picture));
  EXPECT_FALSE(host.Capture(picture));
  EXPECT_FALSE(host.Capture(picture));
}

}  // namespace
}  // namespace orvane_test
