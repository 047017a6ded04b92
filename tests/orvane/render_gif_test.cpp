// The GIF player: loading (stretched, tiled, fitted), the worker thread's
// pass through the frames on a clock the test moves, frame mode counted in
// ticks, colour reduction, the preview's GIF opener, and hostile files.
#include <QFile>
#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "gif_writer.h"
#include "core/gui_routines.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "render/gif_image.h"
#include "render/player_media.h"
#include "render/tick_clock.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// A tick clock that the worker thread may read while the test moves it.
class SharedClock {
 public:
  SharedClock() {
    SetTickClock([this] { return now_.load(); });
  }
  ~SharedClock() { SetTickClock({}); }
  void Set(uint32_t ms) { now_ = ms; }
  uint32_t now() const { return now_; }

 private:
  std::atomic<uint32_t> now_{1000};
};

// Waits (at most 5 s, so that a fault fails instead of hanging) until done.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

class GifTest : public RenderHomeTest {
 protected:
  QString Write(const QString& name, const std::string& bytes) {
    const QString path = Home() + "Temp/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  // The colour the worker shows at (x, y) now.
  static QRgb Shown(CGifImage& gif, int w, int h, int x = 0, int y = 0) {
    QImage out = Filled(w, h, kGrey);
    gif.Draw(out, 0, 0, w, h);
    return out.pixel(x, y);
  }
};

TEST_F(GifTest, LoadDrawsTheWholeFirstFramePlayDrawsItOnePixelShort) {
  // Columns red, green, blue, white: a played frame leaves the last column
  // and row of the picture out.
  QImage columns(4, 2, QImage::Format_RGB32);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) columns.setPixel(x, y, std::vector<QRgb>{kRed, kGreen, kBlue, kWhite}[x]);
  const QString path = Write("c.gif", GifBytes::Make(4, 2, {{columns, 10}, {columns, 10}}));
  SharedClock clock;
  QImage dc = Filled(8, 2, kGrey);
  CGifImage gif;
  ASSERT_EQ(gif.Load(path, &dc, 8, 2, 0, 0, 0), 1);
  EXPECT_EQ(gif.GetFrameCount(), 2);
  EXPECT_EQ(dc.pixel(7, 0), kWhite);
  EXPECT_EQ(dc.pixel(0, 1), kRed);
  gif.SetPlayTime(600, 0, 30);
  gif.Play();
  QImage out = Filled(8, 2, kGrey);
  gif.Draw(out, 0, 0, 8, 2);  // waits for the worker's first frame
  EXPECT_EQ(out.pixel(0, 0), kRed);
  EXPECT_EQ(out.pixel(7, 1), kBlue);
  for (int x = 0; x < 8; ++x) EXPECT_NE(out.pixel(x, 0), kWhite) << x;
}

TEST_F(GifTest, FramesWithoutDelayShowForATenthAndOnePassEndsThePlay) {
  const QString path = Write("rgb.gif", GifBytes::Solid(4, 4, {kRed, kGreen, kBlue}, 0));
  SharedClock clock;
  {
    // Frame mode reads the delays: 100 ms each.
    QImage dc = Filled(4, 4, kBlack);
    CGifImage gif;
    ASSERT_EQ(gif.Load(path, &dc, 4, 4, 0, 0, 0), 1);
    gif.SetPlayTime(600, 1, 30);
    gif.Play();
    EXPECT_EQ(gif.frameEnds(), (std::vector<int>{100, 200, 300}));
  }
  QImage dc = Filled(4, 4, kBlack);
  CGifImage gif;
  ASSERT_EQ(gif.Load(path, &dc, 4, 4, 0, 0, 0), 1);
  gif.SetPlayTime(600, 0, 30);  // 60 s, but a picture that does not loop plays one pass
  gif.Play();
  EXPECT_EQ(Shown(gif, 4, 4), kRed);
  for (QRgb next : {kGreen, kBlue}) {
    clock.Set(clock.now() + 101);
    EXPECT_TRUE(Eventually([&] { return Shown(gif, 4, 4) == next; }));
  }
  EXPECT_FALSE(gif.IsFinished());
  clock.Set(clock.now() + 101);
  EXPECT_TRUE(Eventually([&] { return gif.IsFinished(); }));
  EXPECT_EQ(Shown(gif, 4, 4), kBlue);
}

TEST_F(GifTest, OneFramePlaysItsTimeOrFiveSecondsForPasses) {
  const QString path = Write("one.gif", GifBytes::Solid(2, 2, {kRed}, 0));
  for (int time : {50, -3}) {
    SharedClock clock;
    QImage dc = Filled(2, 2, kBlack);
    CGifImage gif;
    ASSERT_EQ(gif.Load(path, &dc, 2, 2, 0, 0, 0), 1);
    gif.SetPlayTime(time, 0, 30);
    const uint32_t start = clock.now();
    gif.Play();
    clock.Set(start + 4999);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(gif.IsFinished()) << time;
    clock.Set(start + 5000);
    EXPECT_TRUE(Eventually([&] { return gif.IsFinished(); })) << time;
    EXPECT_EQ(Shown(gif, 2, 2), kRed);
  }
}

TEST_F(GifTest, LoopingEndsWithItsPlayTimeOrAfterItsPasses) {
  const QString path = Write("two.gif", GifBytes::Solid(2, 2, {kRed, kGreen}, 100));
  {
    // Frames of 1 s and 10 s to play: it ends at 10 s, during a frame.
    SharedClock clock;
    QImage dc = Filled(2, 2, kBlack);
    CGifImage gif;
    ASSERT_EQ(gif.Load(path, &dc, 2, 2, 0, 0, 0), 1);
    gif.SetLooping(1);
    gif.SetPlayTimeMs(10000);
    const uint32_t start = clock.now();
    gif.Play();
    EXPECT_EQ(Shown(gif, 2, 2), kRed);  // the worker's first frame
    for (uint32_t t = 1001; t < 10000; t += 1001) {
      clock.Set(start + t);
      const QRgb expected = (t / 1001) % 2 ? kGreen : kRed;
      EXPECT_TRUE(Eventually([&] { return Shown(gif, 2, 2) == expected; })) << t;
    }
    EXPECT_FALSE(gif.IsFinished());
    clock.Set(start + 10000);
    EXPECT_TRUE(Eventually([&] { return gif.IsFinished(); }));
  }
  {
    SharedClock clock;
    QImage dc = Filled(2, 2, kBlack);
    CGifImage gif;
    ASSERT_EQ(gif.Load(path, &dc, 2, 2, 0, 0, 0), 1);
    gif.SetLooping(1);
    gif.SetPlayTime(-2, 0, 30);
    gif.Play();
    EXPECT_EQ(Shown(gif, 2, 2), kRed);
    // Red, green, red, green, then the end.
    for (QRgb expected : {kGreen, kRed, kGreen}) {
      clock.Set(clock.now() + 1001);
      EXPECT_TRUE(Eventually([&] { return Shown(gif, 2, 2) == expected; }));
      EXPECT_FALSE(gif.IsFinished());
    }
    clock.Set(clock.now() + 1001);
    EXPECT_TRUE(Eventually([&] { return gif.IsFinished(); }));
    EXPECT_EQ(Shown(gif, 2, 2), kGreen);
  }
}

TEST_F(GifTest, FrameModeCountsTicks) {
  const QString path = Write("rgb.gif", GifBytes::Solid(2, 2, {kRed, kGreen, kBlue}, 10));
  QImage dc = Filled(2, 2, kBlack);
  CGifImage gif;
  ASSERT_EQ(gif.Load(path, &dc, 2, 2, 0, 0, 0), 1);
  gif.SetPlayTime(20, 1, 30);  // 2 s, 60 ticks
  gif.Play();
  // Tick n shows the frame at 2000 * n / 60 ms, round the 300 ms of a pass
  // (tick 9 is the start of the next pass, decoded from the start again).
  const std::vector<std::pair<int, QRgb>> shown = {{0, kRed}, {2, kRed}, {3, kGreen}, {6, kBlue}, {9, kRed},
                                                   {10, kRed}, {60, kBlue}};
  int ticks = 0;
  for (auto [tick, colour] : shown) {
    while (ticks < tick) {
      EXPECT_FALSE(gif.IsFinished());
      ++ticks;
    }
    QImage out = Filled(4, 4, kGrey);
    gif.Draw(out, 1, 1, 2, 2);
    EXPECT_EQ(out.pixel(1, 1), colour) << tick;
    EXPECT_EQ(out.pixel(0, 0), kGrey);
  }
  EXPECT_TRUE(gif.IsFinished());  // the 61st call
}

TEST_F(GifTest, LoadFittedKeepsTheShapeInsideTheBanner) {
  struct Case {
    int w, h, fw, fh;
  };
  for (const Case& c : {Case{400, 100, 200, 50}, Case{100, 100, 82, 82}, Case{200, 82, 200, 82}}) {
    const QString path = Write("fit.gif", GifBytes::Solid(c.w, c.h, {kBlue}, 0));
    CGifImage gif;
    ASSERT_EQ(gif.LoadFitted(path), 1) << c.w;
    EXPECT_EQ(QSize(gif.width(), gif.height()), QSize(c.fw, c.fh)) << c.w;
    // Drawn with its white background as the see-through colour.
    QImage out = Filled(c.fw + 2, c.fh + 2, kGrey);
    gif.DrawTransparent(out, 1, 1);
    EXPECT_EQ(out.pixel(1, 1), kBlue);
    EXPECT_EQ(out.pixel(c.fw, c.fh), kBlue);
    EXPECT_EQ(out.pixel(c.fw + 1, c.fh + 1), kGrey);
  }
}

TEST_F(GifTest, TilesRepeatThePictureAtItsOwnSize) {
  // 40 x 40: a blue first column and a green first row on red.
  QImage tile = Filled(40, 40, kRed);
  for (int i = 0; i < 40; ++i) {
    tile.setPixel(0, i, kBlue);
    tile.setPixel(i, 0, kGreen);
  }
  const QString path = Write("tile.gif", GifBytes::Make(40, 40, {{tile, 0}}));
  QImage dc = Filled(110, 40, kGrey);
  CGifImage gif;
  ASSERT_EQ(gif.Load(path, &dc, 100, 30, 1, 0, 0), 1);
  for (int x : {0, 40, 80}) EXPECT_EQ(dc.pixel(x, 5), kBlue) << x;
  for (int x : {1, 39, 41, 79, 81, 99}) EXPECT_EQ(dc.pixel(x, 5), kRed) << x;
  EXPECT_EQ(dc.pixel(99, 0), kGreen);
  EXPECT_EQ(dc.pixel(99, 29), kRed);
  EXPECT_EQ(dc.pixel(100, 5), kGrey);  // the last tile is 20 wide
  EXPECT_EQ(dc.pixel(50, 30), kGrey);  // one row 30 high
}

TEST_F(GifTest, ReductionFromSixtyFour) {
  struct Case {
    int colourType;
    QRgb in, out;
  };
  for (const Case& c : {Case{0, qRgb(255, 128, 64), kRed}, Case{0, qRgb(63, 63, 63), kBlack},
                        Case{0, qRgb(64, 255, 255), kRed}, Case{1, qRgb(64, 128, 0), qRgb(255, 255, 0)},
                        Case{1, qRgb(0, 64, 255), kGreen}, Case{1, qRgb(63, 63, 255), kBlack},
                        Case{3, qRgb(1, 2, 3), qRgb(1, 2, 3)}}) {
    QImage img = Filled(2, 1, c.in);
    ReduceGifColours(img, 1, 1, c.colourType);
    EXPECT_EQ(img.pixel(0, 0), c.out) << c.colourType << " " << std::hex << c.in;
    EXPECT_EQ(img.pixel(1, 0), c.in);  // outside width x height
  }
  // Load reduces to the current screen's colours.
  g_screenList().clear();
  ScreenRecord screen;
  screen.LedNo = 1;
  screen.LedColor = 0;
  g_screenList().push_back(screen);
  g_currentScreenNo() = 1;
  const QString path = Write("o.gif", GifBytes::Solid(2, 2, {qRgb(255, 128, 64)}, 0));
  QImage dc = Filled(2, 2, kBlack);
  CGifImage gif;
  ASSERT_EQ(gif.Load(path, &dc, 2, 2, 0, 1, 0), 1);
  EXPECT_EQ(dc.pixel(1, 1), kRed);
  g_screenList().clear();
}

TEST_F(GifTest, ThePreviewOpensGifItemsWithTheGifPlayer) {
  SetMediumOpener(MEDIA_GIF, {});  // the GIF player, as installed from the start
  SharedClock clock;
  const QString path = Write("rg.gif", GifBytes::Solid(3, 3, {kRed, kGreen}, 10));
  MediumRequest request;
  request.kind = MEDIA_GIF;
  request.path = path;
  request.width = 6;
  request.height = 6;
  request.stayTime = 0;
  request.colour = 0xFF0000;  // blue behind the picture
  std::unique_ptr<PlayedMedium> medium = OpenMedium(request);
  ASSERT_TRUE(medium);
  QImage item = Filled(6, 6, kGrey);
  medium->DrawFirst(item);
  EXPECT_EQ(item.pixel(5, 5), kRed);
  medium->Play();
  QImage target = Filled(6, 6, kGrey);
  medium->Draw(target);
  EXPECT_EQ(target.pixel(0, 0), kRed);
  clock.Set(clock.now() + 101);
  EXPECT_TRUE(Eventually([&] {
    medium->Draw(target);
    return target.pixel(0, 0) == kGreen;
  }));
  clock.Set(clock.now() + 101);
  EXPECT_TRUE(Eventually([&] { return medium->IsFinished(); }));
  request.path = Write("bad.gif", "GIF89a");
  EXPECT_FALSE(OpenMedium(request));
}

// Files the player must refuse or survive: nothing crashes, a refused file
// loads as 0 and an item of it is skipped.
TEST_F(GifTest, HostileFilesAreRefusedOrEndEarly) {
  const std::string good = GifBytes::Solid(3, 3, {kRed, kGreen, kBlue}, 10);
  // A 5000 x 5000 screen: more pixels than a preview picture may have.
  const std::string huge = GifBytes::Make(5000, 5000, {{Filled(1, 1, kRed), 0}});
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"empty", ""}, Case{"header only", "GIF89a"}, Case{"huge", huge},
                        Case{"not a picture", std::string(300, 'x')}, Case{"head of a frame", good.substr(0, 800)}}) {
    const QString path = Write("hostile.gif", c.bytes);
    QImage dc = Filled(4, 4, kBlack);
    CGifImage gif;
    EXPECT_EQ(gif.Load(path, &dc, 4, 4, 0, 1, 0), 0) << c.name;
    EXPECT_EQ(gif.LoadFitted(path), 0) << c.name;
    gif.Play();  // plays nothing and is done
    EXPECT_TRUE(gif.IsFinished()) << c.name;
  }
  CGifImage missing;
  QImage dc = Filled(4, 4, kBlack);
  EXPECT_EQ(missing.Load(Home() + "Temp/none.gif", &dc, 4, 4, 0, 0, 0), 0);
  EXPECT_EQ(missing.Load(Home() + "Temp", &dc, 4, 4, 0, 0, 0), 0);  // a folder

  // Two frames whole and the file cut off in the third: the play ends with
  // the frames that are there.
  const QString cut = Write("cut.gif", good.substr(0, good.size() - 40));
  SharedClock clock;
  CGifImage gif;
  ASSERT_EQ(gif.Load(cut, &dc, 4, 4, 0, 0, 0), 1);
  gif.Play();
  EXPECT_EQ(Shown(gif, 4, 4), kRed);
  clock.Set(clock.now() + 101);
  EXPECT_TRUE(Eventually([&] { return Shown(gif, 4, 4) == kGreen; }));
  clock.Set(clock.now() + 101);
  EXPECT_TRUE(Eventually([&] { return gif.IsFinished(); }));
}

}  // namespace
}  // namespace orvane_test
