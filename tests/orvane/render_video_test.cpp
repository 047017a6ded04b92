// The preview's video player on clips made in the test: solid colours that
// change at known times, played on a hand-stepped clock (renderer mode) or
// handed over frame by frame at a fixed rate (grabber mode), their sound
// caught by a recording output, and files that must not play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "core/gui_routines.h"
#include "render/player_media.h"
#include "render/tick_clock.h"
#include "render/video_player.h"
#include "support/gui_app.h"
#include "support/temp_folder.h"
#include "tivrel/media_fixtures.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Red is in the high byte here, as in QRgb, the reverse of the order in the text frame tests.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr int64_t kSecond = 10000000;  // in 100 ns units

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::EnsureGuiApp(); }
  // A test may install a maker that refers to its own locals, so it is removed even when an
  // assertion ends the test early.
  void TearDown() override { SetSoundOutputMaker({}); }

  // Seconds of solid colours at 10 frames a second, one colour a second.
  QString Clip(const std::string& name, std::vector<uint32_t> colours, int soundRate = 0) {
    // Frame k takes colour k / 10, so frames 0..9 show the first colour and second n of the clip
    // shows colour n. Checks at 0.9 s and 1.1 s rely on this.
    const std::string path = (folder.path() / name).string();
    EXPECT_TRUE(media_test::WriteVideo(
        path, 16, 8, 10, int(colours.size()) * 10, [&](int k, int, int) { return colours[k / 10]; }, "ffv1",
        soundRate));
    return QString::fromStdString(path);
  }
  QString Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder.path() / name).string();
    EXPECT_TRUE(media_test::WriteBytes(path, bytes));
    return QString::fromStdString(path);
  }

  test_support::TempFolder folder{"orvane-video"};
  ManualTickClock clock;
};

uint32_t Rgb(const QImage& image, int x = 0, int y = 0) { return image.pixel(x, y) & 0xFFFFFF; }

// The clips go through YUV: a colour comes back within a few steps.
bool Near(uint32_t a, uint32_t b) {
  // Each channel is compared by itself, since a small difference in a high byte would be a large
  // one in the whole number.
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
  return true;
}
MATCHER_P(Shows, colour, "") { return Near(arg, colour); }

// Draws until the picture shows the colour: the decoder runs on its own
// thread and may not have reached a frame that is due (bounded wait).
bool DrawsColour(VideoPlayer& player, QImage& target, uint32_t colour) {
  // The limit is 400 tries of 5 ms, about 2 seconds. This suits renderer mode, where the clock
  // alone chooses the frame. In grabber mode a draw takes the next frame, so repeated tries would
  // run through the clip.
  for (int i = 0; i < 400; ++i) {
    if (DrawVideoFrame(player, target, target.width(), target.height()) && Near(Rgb(target), colour)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

int NextEvent(VideoPlayer& player) {
  for (int i = 0; i < 400; ++i) {
    // -1 means that nothing has happened yet. Fetching an event removes it, so a caller that needs
    // it again must keep it.
    const int event = GetVideoEvent(player);
    if (event != -1) return event;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// The count is the length of the range times the rate, whatever the clip holds: 10 seconds give
// 300 frames at index 10 (30 a second), 150 at index 7 (15) and 10 at index 0 (1), though this
// clip lasts one second.
TEST_F(VideoPlayerTest, FrameRateTableGivesTheGrabberFrameCount) {
  const QString clip = Clip("count.avi", {kRed});
  struct Case {
    int index;
    int frames;
  } cases[] = {{10, 300}, {0, 10}, {7, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    VideoPlayer player;
    InitVideoPlayer(player);
    ASSERT_EQ(CreateVideoGraph(player, VIDEO_GRABBER, c.index), 1);
    ASSERT_EQ(OpenVideo(player, clip, 16, 8), 0);
    EXPECT_EQ(SetVideoRange(player, 0, 10 * kSecond), 1);
    EXPECT_EQ(player.frameCount, c.frames);
    ReleaseVideoPlayer(player);
  }
  // An index without a table entry, and a second graph, are refused.
  for (int index : {-1, 11}) {
    VideoPlayer player;
    EXPECT_EQ(CreateVideoGraph(player, VIDEO_GRABBER, index), 0) << index;
  }
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  EXPECT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 0);
}

// Renderer mode answers -4 for all these failures. Grabber mode tells them apart: -8 for a file
// that is missing or not a video, -5 for an unsupported depth and -9 for a file that is recognised
// but has no picture it can play.
TEST_F(VideoPlayerTest, OpenVideoNamesWhatIsWrong) {
  const QString clip = Clip("good.avi", {kRed});
  const QString text = Write("notes.avi", std::string(2000, 'x'));
  // Declares frames of 5000 x 4000: refused before any is decoded.
  const QString huge = Write("huge.y4m", "YUV4MPEG2 W5000 H4000 F25:1 C420jpeg\nFRAME\n" + std::string(64, '\x80'));
  // Only sound.
  const std::string soundOnly = (folder.path() / "sound.wav").string();
  {
    std::string wav = "RIFF";
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char(v >> (8 * i)); };
    auto put16 = [&](uint16_t v) { wav += char(v), wav += char(v >> 8); };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus 1600 bytes of samples.
    put32(36 + 1600);
    wav += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(8000), put32(16000), put16(2), put16(16);
    wav += "data";
    put32(1600);
    wav += std::string(1600, '\0');
    ASSERT_TRUE(media_test::WriteBytes(soundOnly, wav));
  }
  struct Case {
    int mode;
    QString path;
    int depth;
    int result;
  } cases[] = {
      {VIDEO_RENDERER, clip, 32, 0},
      {VIDEO_RENDERER, folder.path().string().c_str() + QStringLiteral("/missing.avi"), 32, -4},
      {VIDEO_RENDERER, text, 32, -4},
      {VIDEO_RENDERER, huge, 32, -4},
      {VIDEO_RENDERER, QString::fromStdString(soundOnly), 32, -4},
      {VIDEO_GRABBER, clip, 32, 0},
      {VIDEO_GRABBER, clip, 16, 0},
      {VIDEO_GRABBER, folder.path().string().c_str() + QStringLiteral("/missing.avi"), 32, -8},
      {VIDEO_GRABBER, text, 32, -8},
      {VIDEO_GRABBER, clip, 15, -5},
      {VIDEO_GRABBER, huge, 32, -9},
      {VIDEO_GRABBER, QString::fromStdString(soundOnly), 32, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " mode " + std::to_string(c.mode) + " depth " + std::to_string(c.depth));
    VideoPlayer player;
    ASSERT_EQ(CreateVideoGraph(player, c.mode, 10), 1);
    EXPECT_EQ(OpenVideo(player, c.path, 16, 8, c.depth), c.result);
    EXPECT_EQ(player.lastError, c.result);
    CloseVideo(player);
  }
}

// The clock is moved by hand, so each check has a known time: 0 while paused, then 0.9 s, 1.1 s
// and 2.1 s in a clip of 2 s. Checks that depend on new decoding or on the end event poll, because
// the worker runs in real time.
TEST_F(VideoPlayerTest, RendererShowsTheFrameDueByTheClockAndEndsOnce) {
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  ASSERT_EQ(OpenVideo(player, Clip("two.avi", {kRed, kGreen}), 32, 16), 0);
  QImage target(32, 16, QImage::Format_RGB32);
  target.fill(kBlue);
  // An end of 0 means no limit: the clip plays on to its own end.
  EXPECT_EQ(SetVideoRange(player, 0, 0), 1);
  EXPECT_EQ(PauseVideo(player), 0);  // the range pauses it already
  // Paused, the first frame is there to draw; time does not move it.
  ASSERT_TRUE(WaitForVideoFrame(player, 5000));
  clock.Advance(5000);
  EXPECT_TRUE(DrawsColour(player, target, kRed));
  EXPECT_EQ(RunVideo(player), 1);
  clock.Advance(900);
  EXPECT_EQ(DrawVideoFrame(player, target, 32, 16), 1);
  EXPECT_THAT(Rgb(target, 31, 15), Shows(kRed));
  EXPECT_EQ(GetVideoEvent(player), -1);
  clock.Advance(200);  // 1.1 s
  EXPECT_TRUE(DrawsColour(player, target, kGreen));
  EXPECT_EQ(GetVideoEvent(player), -1);
  clock.Advance(1000);  // past the end
  EXPECT_EQ(NextEvent(player), kVideoComplete);
  EXPECT_EQ(GetVideoEvent(player), -1);
  EXPECT_EQ(DrawVideoFrame(player, target, 32, 16), 1);
  EXPECT_THAT(Rgb(target), Shows(kGreen));  // the last frame stays
  EXPECT_EQ(StopVideo(player), 1);
  EXPECT_EQ(StopVideo(player), 0);
}

// Play starts at 1.5 s and is paused at 1.9 s. The 5 s that pass meanwhile must not count, so the
// next 200 ms lead to 2.1 s, where blue begins. Had they counted, the clip would be over.
TEST_F(VideoPlayerTest, RendererStartsAtTheRangeStartAndPausesItsClock) {
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  ASSERT_EQ(OpenVideo(player, Clip("three.avi", {kRed, kGreen, kBlue}), 16, 8), 0);
  SetVideoRange(player, kSecond + kSecond / 2, 0);
  QImage target(16, 8, QImage::Format_RGB32);
  ASSERT_TRUE(WaitForVideoFrame(player, 5000));
  EXPECT_TRUE(DrawsColour(player, target, kGreen));
  RunVideo(player);
  clock.Advance(400);
  EXPECT_EQ(PauseVideo(player), 1);
  clock.Advance(5000);  // paused at 1.9 s
  EXPECT_EQ(GetVideoEvent(player), -1);
  DrawVideoFrame(player, target, 16, 8);
  EXPECT_THAT(Rgb(target), Shows(kGreen));
  RunVideo(player);
  clock.Advance(200);
  EXPECT_TRUE(DrawsColour(player, target, kBlue));
}

TEST_F(VideoPlayerTest, EnlargingIsSmoothAndShrinkingTakesPixels) {
  const std::string path = (folder.path() / "halves.avi").string();
  ASSERT_TRUE(media_test::WriteVideo(path, 8, 4, 10, 2, [](int, int x, int) { return x < 4 ? 0u : 0xFFFFFFu; }));
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  ASSERT_EQ(OpenVideo(player, QString::fromStdString(path), 8, 4), 0);
  SetVideoRange(player, 0, 0);
  ASSERT_TRUE(WaitForVideoFrame(player, 5000));
  QImage large(80, 4, QImage::Format_RGB32);
  ASSERT_EQ(DrawVideoFrame(player, large, 80, 4), 1);
  // Ten target columns stand for one of the source, so the edge between black and white falls at
  // column 40. A smooth enlargement gives a grey there, while copied pixels would give pure black
  // or white.
  const uint32_t middle = Rgb(large, 40) & 0xFF;
  EXPECT_GT(middle, 0u);
  EXPECT_LT(middle, 255u);
  EXPECT_THAT(Rgb(large, 0), Shows(0u));
  EXPECT_THAT(Rgb(large, 79), Shows(0xFFFFFFu));
  // Each of the two pixels comes from one half of the picture, with no blend of the two.
  QImage small(2, 1, QImage::Format_RGB32);
  ASSERT_EQ(DrawVideoFrame(player, small, 2, 1), 1);
  EXPECT_THAT(Rgb(small, 0), Shows(0u));
  EXPECT_THAT(Rgb(small, 1), Shows(0xFFFFFFu));
}

TEST_F(VideoPlayerTest, DrawingBeforeTheFirstFrameLeavesTheTarget) {
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  ASSERT_EQ(OpenVideo(player, Clip("late.avi", {kRed}), 16, 8), 0);
  // Not yet positioned: nothing is decoded.
  QImage target(16, 8, QImage::Format_RGB32);
  target.fill(kBlue);
  EXPECT_EQ(DrawVideoFrame(player, target, 16, 8), 0);
  EXPECT_THAT(Rgb(target), Shows(kBlue));
}

// The clock is not moved in this test: each draw hands over the next frame. The first draw shows
// green, the picture at 1 s, not the red one at 0, and the third asks for 3 s, past the last
// picture, and repeats blue.
TEST_F(VideoPlayerTest, GrabberHandsOverOneFramePerDrawAtItsRate) {
  for (int depth : {32, 16}) {
    SCOPED_TRACE(depth);
    VideoPlayer player;
    ASSERT_EQ(CreateVideoGraph(player, VIDEO_GRABBER, 0), 1);  // 1 frame a second
    ASSERT_EQ(OpenVideo(player, Clip("rgb.avi", {kRed, kGreen, kBlue}), 16, 8, depth), 0);
    SetVideoRange(player, 0, 3 * kSecond);
    ASSERT_EQ(player.frameCount, 3);
    EXPECT_EQ(RunVideo(player), 1);
    QImage target(16, 8, QImage::Format_RGB32);
    // Frame n shows the picture at n seconds; past the end the last one.
    for (uint32_t expected : {kGreen, kBlue, kBlue}) {
      EXPECT_EQ(DrawVideoFrame(player, target, 16, 8), 1);
      EXPECT_THAT(Rgb(target, 15, 7), Shows(expected));
    }
    EXPECT_GT(player.frameIndex, player.frameCount);
  }
}

// The worker can be blocked in two ways: waiting for the next hand-over or for room in its queue.
// Closing has to end both waits, or the test would hang. After that the player answers further
// calls as one with nothing open: 0 from the actions and -1 for events.
TEST_F(VideoPlayerTest, ClosingReleasesAWaitingWorkerAndTwiceDoesNothing) {
  const QString clip = Clip("wait.avi", {kRed, kGreen});
  {
    VideoPlayer player;
    ASSERT_EQ(CreateVideoGraph(player, VIDEO_GRABBER, 10), 1);
    ASSERT_EQ(OpenVideo(player, clip, 16, 8), 0);
    SetVideoRange(player, 0, 2 * kSecond);
    RunVideo(player);
    QImage target(16, 8, QImage::Format_RGB32);
    DrawVideoFrame(player, target, 16, 8);  // the worker now waits for the next hand-over
    CloseVideo(player);
    EXPECT_FALSE(player.playback);
    CloseVideo(player);
    EXPECT_EQ(DrawVideoFrame(player, target, 16, 8), 0);
    EXPECT_EQ(RunVideo(player), 0);
    EXPECT_EQ(GetVideoEvent(player), -1);
  }
  {
    // Paused with its pictures decoded ahead: the worker waits for room.
    VideoPlayer player;
    ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
    ASSERT_EQ(OpenVideo(player, clip, 16, 8), 0);
    SetVideoRange(player, 0, 0);
    ASSERT_TRUE(WaitForVideoFrame(player, 5000));
    CloseVideo(player);
    CloseVideo(player);
    EXPECT_EQ(PauseVideo(player), 0);
  }
}

// Keeps what the player plays, at the clip's own rate.
struct Recording {
  std::mutex lock;
  size_t frames = 0;
  int channels = 0;
};

class RecordingSound : public SoundOutput {
 public:
  explicit RecordingSound(Recording& r) : r_(r) {}
  void Write(const int16_t*, size_t frames) override {
    std::lock_guard<std::mutex> hold(r_.lock);
    r_.frames += frames;
  }

 private:
  Recording& r_;
};

TEST_F(VideoPlayerTest, SoundReachesTheOutputWhole) {
  // Declared before the player, so it is destroyed after it and outlives the sound output that
  // refers to it.
  Recording recording;
  // The maker may change the format it is given. Asking for 8000 a second and one channel, the
  // clip's own rate, lets the frames be counted without conversion.
  SetSoundOutputMaker([&](SoundFormat& format) {
    format.rate = 8000;
    format.channels = 1;
    recording.channels = format.channels;
    return std::make_unique<RecordingSound>(recording);
  });
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  ASSERT_EQ(OpenVideo(player, Clip("tone.mkv", {kRed, kGreen}, 8000), 16, 8), 0);
  SetVideoRange(player, 0, 0);
  RunVideo(player);
  clock.Advance(3000);
  ASSERT_EQ(NextEvent(player), kVideoComplete);
  std::lock_guard<std::mutex> hold(recording.lock);
  EXPECT_EQ(recording.channels, 1);
  // 2 s at 8000 a second, give or take one packet (800 samples).
  EXPECT_NEAR(double(recording.frames), 16000.0, 800.0);
}

// The clip does have a sound track, but the pictures must follow the clock even if no output takes
// it.
TEST_F(VideoPlayerTest, WithoutASoundDeviceTheVideoPlaysSilentToItsEnd) {
  SetSoundOutputMaker({});  // the system's device, which the test machine lacks or ignores
  VideoPlayer player;
  ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
  ASSERT_EQ(OpenVideo(player, Clip("silent.mkv", {kRed, kGreen}, 8000), 16, 8), 0);
  SetVideoRange(player, 0, 0);
  RunVideo(player);
  QImage target(16, 8, QImage::Format_RGB32);
  EXPECT_TRUE(DrawsColour(player, target, kRed));
  clock.Advance(1500);
  EXPECT_TRUE(DrawsColour(player, target, kGreen));
  clock.Advance(1500);
  EXPECT_EQ(NextEvent(player), kVideoComplete);
}

// The lists name a clip that exists and plays, so the refusal cannot come from a missing target.
// The third uses a file: address and another ending, so it must be recognised by its content.
TEST_F(VideoPlayerTest, FilesThatNameOtherFilesAreNotPlayed) {
  const QString clip = Clip("real.avi", {kRed});
  const std::string real = clip.toStdString();
  const struct {
    const char* name;
    std::string bytes;
  } lists[] = {
      {"list.ffconcat", "ffconcat version 1.0\nfile '" + real + "'\n"},
      {"list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + real + "\n#EXT-X-ENDLIST\n"},
      {"list.m3u8.txt", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nfile:" + real + "\n#EXT-X-ENDLIST\n"},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    VideoPlayer player;
    ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
    EXPECT_EQ(OpenVideo(player, Write(l.name, l.bytes), 16, 8), -4);
  }
}

// Flipping every seventh byte from 400 on leaves the start of the file as it was, so that version
// may still open. Refusing a file is a valid outcome; once opened, it must reach its end event and
// not hang.
TEST_F(VideoPlayerTest, DamagedFilesEndWithoutHarm) {
  const std::string good = media_test::ReadBytes(Clip("whole.avi", {kRed, kGreen}).toStdString());
  ASSERT_GT(good.size(), 600u);
  std::string scrambled = good;
  for (size_t i = 400; i < scrambled.size(); i += 7) scrambled[i] = char(scrambled[i] ^ 0x5A);
  const std::string files[] = {good.substr(0, good.size() / 2), scrambled, good.substr(0, 300)};
  int n = 0;
  for (const std::string& bytes : files) {
    SCOPED_TRACE(n);
    VideoPlayer player;
    ASSERT_EQ(CreateVideoGraph(player, VIDEO_RENDERER, 10), 1);
    if (OpenVideo(player, Write("damaged" + std::to_string(n++) + ".avi", bytes), 16, 8) != 0) continue;
    SetVideoRange(player, 0, 0);
    RunVideo(player);
    clock.Advance(60000);
    EXPECT_EQ(NextEvent(player), kVideoComplete);
  }
}

TEST_F(VideoPlayerTest, ThePreviewOpensVideoItemsThroughIt) {
  InstallVideoPlayer();
  MediumRequest request;
  request.kind = MEDIA_VIDEO;
  request.path = Clip("item.avi", {kRed, kGreen});
  request.width = 16;
  request.height = 8;
  // Ten tenths are 1 s, where the clip turns green. The 1.5 s played later lead to 2.5 s, past its
  // end.
  request.start = 10;  // tenths of a second
  std::unique_ptr<PlayedMedium> medium = OpenMedium(request);
  ASSERT_TRUE(medium);
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(0);
  medium->DrawFirst(picture);
  EXPECT_THAT(Rgb(picture), Shows(kGreen));
  medium->Play();
  EXPECT_FALSE(medium->IsFinished());
  clock.Advance(1500);
  bool finished = false;
  for (int i = 0; i < 400 && !finished; ++i) {
    finished = medium->IsFinished();
    if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(finished);
  // Unlike the end event, which is handed out once, the finished state stays.
  EXPECT_TRUE(medium->IsFinished());
  request.path = QStringLiteral("/nonexistent/clip.avi");
  EXPECT_FALSE(OpenMedium(request));
  // Without this the opener would stay registered for tests that run later in the same process.
  SetMediumOpener(MEDIA_VIDEO, {});
}

}  // namespace
}  // namespace orvane_test
