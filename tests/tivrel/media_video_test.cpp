// Videos as slide pages: the page count from the duration and the rate, the
// frame that each page shows, the speed table, virtual pixels, and files that
// are not videos. The videos are encoded by the tests themselves.
#include <gtest/gtest.h>

#include <QImage>

#include "generator/media_items.h"
#include "media_set.h"

using namespace tivrel_test;

namespace {

const uint32_t kPalette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

class VideoTest : public MediaTest {
 protected:
  // 10 frames per second; the colour changes every 0.5 s (every 5 frames).
  std::filesystem::path SixColours(int frames = 30) {
    const auto p = root_ / "six.mkv";
    EXPECT_TRUE(media_test::WriteSolidVideo(p.string(), 16, 8, 10, frames, [](int k) { return kPalette[k / 5]; }));
    return p;
  }
};

TEST_F(VideoTest, PageNShowsTheFirstFrameAtOrAfterNOverTheRate) {
  const auto video = SixColours();  // 3.0 s
  struct Case {
    int speed;
    int speedByte;
    std::vector<int> colours;  // palette index of each page
  } cases[] = {
      // 2 per second: page n at n / 2 s is frame 5n; page 6 (3.0 s) is past
      // the end and shows the last frame, 29.
      {1, 50, {1, 2, 3, 4, 5, 5}},
      // 4 per second: page n is frame ceil(2.5 n): 3, 5, 8, 10, 13, 15, 18,
      // 20, 23, 25, 28, then the last frame.
      {3, 25, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5}},
      // 1 per second: frames 10 and 20, then the last frame (29, not 20).
      {0, 100, {2, 4, 5}},
  };
  for (const Case& c : cases) {
    sim::AreaBlock area;
    ASSERT_EQ(Generate(3, {3, 1, 16, 8}, {{video, {5, 0, c.speed, 120}}}, &area), 0) << c.speed;
    ASSERT_EQ(area.pages.size(), c.colours.size()) << c.speed;
    for (size_t i = 0; i < c.colours.size(); ++i) {
      const sim::Page& page = area.pages[i];
      EXPECT_EQ(page.effect, 93);
      EXPECT_EQ(page.speed, c.speedByte);
      EXPECT_EQ(page.delay, 120);
      EXPECT_EQ(page.height, 8);
      EXPECT_EQ(page.width, 16);
      const uint32_t want = kPalette[c.colours[i]];
      EXPECT_EQ(page.picture.at(0, 0), want) << "speed " << c.speed << " page " << i + 1;
      EXPECT_EQ(page.picture.at(15, 7), want) << "speed " << c.speed << " page " << i + 1;
      EXPECT_EQ(page.picture.litCount(), 128) << "speed " << c.speed << " page " << i + 1;
    }
  }
}

TEST_F(VideoTest, PagesBetweenFramesTakeTheNextFrameNotThePrevious) {
  // 10 frames per second, frame k coloured kPalette[k mod 6], 3.0 s.
  const auto video = root_ / "each.mkv";
  ASSERT_TRUE(media_test::WriteSolidVideo(video.string(), 16, 8, 10, 30, [](int k) { return kPalette[k % 6]; }));
  struct Case {
    int speed;
    std::vector<int> frames;
  } cases[] = {
      // 3 per second: page n is frame ceil(10 n / 3); page 9 (3.0 s) the last frame.
      {2, {4, 7, 10, 14, 17, 20, 24, 27, 29}},
      // 4 per second: ceil(2.5 n).
      {3, {3, 5, 8, 10, 13, 15, 18, 20, 23, 25, 28, 29}},
  };
  for (const Case& c : cases) {
    sim::AreaBlock area;
    ASSERT_EQ(Generate(3, {0, 0, 16, 8}, {{video, {0, 0, c.speed, 0}}}, &area), 0);
    ASSERT_EQ(area.pages.size(), c.frames.size());
    for (size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_EQ(area.pages[i].picture.at(8, 4), kPalette[c.frames[i] % 6]) << "speed " << c.speed << " page " << i + 1;
  }
}

TEST_F(VideoTest, FullColourPagesCarryTheVideosColours) {
  const auto video = SixColours(10);  // 1.0 s: red, then green
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 16, 8}, {{video, {0, 0, 3, 0}}}, &area), 0);
  ASSERT_EQ(area.pages.size(), 4u);
  auto near = [](uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 6) return false;
    return true;
  };
  const uint32_t want[4] = {0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(near(area.pages[i].picture.at(7, 3), want[i])) << i << ": " << std::hex << area.pages[i].picture.at(7, 3);
}

TEST_F(VideoTest, TheSpeedSelectsTheRateAndOutOfTableSpeedsAreClamped) {
  const auto video = SixColours(30);
  struct Case {
    int speed, pages, speedByte;
  } cases[] = {{0, 3, 100}, {2, 9, 35}, {5, 24, 14}, {6, 30, 12}, {10, 90, 6}, {42, 90, 6}, {-3, 3, 100}};
  for (const Case& c : cases) {
    sim::AreaBlock area;
    ASSERT_EQ(Generate(1, {0, 0, 16, 8}, {{video, {0, 0, c.speed, 0}}}, &area), 0) << c.speed;
    ASSERT_EQ(area.pages.size(), size_t(c.pages)) << c.speed;
    EXPECT_EQ(area.pages.back().speed, c.speedByte) << c.speed;
    EXPECT_EQ(tivrel::VideoRateFor(c.speed).speedByte, c.speedByte);
  }
}

TEST_F(VideoTest, TheDurationIsCutToTenthsOfASecond) {
  // 51 frames at 25 per second: 2.04 s, cut to 2.0 s: 8 pages at 4 per second.
  const auto video = root_ / "a.mkv";
  ASSERT_TRUE(media_test::WriteSolidVideo(video.string(), 16, 8, 25, 51, [](int) { return 0xFFFFFFu; }));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(1, {0, 0, 16, 8}, {{video, {0, 0, 3, 0}}}, &area), 0);
  EXPECT_EQ(area.pages.size(), 8u);
}

TEST_F(VideoTest, VirtualPixelFramesAreSampledAtHalfSize) {
  // Left half red, right half green.
  const auto video = root_ / "halves.mkv";
  ASSERT_TRUE(media_test::WriteVideo(video.string(), 64, 32, 10, 10,
                                     [](int, int x, int) { return x < 32 ? 0xFF0000u : 0x00FF00u; }));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 64, 32}, {{video, {0, 0, 0, 0}}}, &area, true), 0);
  ASSERT_EQ(area.pages.size(), 1u);
  const sim::Picture& pic = area.pages[0].picture;
  EXPECT_EQ(area.pages[0].width, 64);
  EXPECT_EQ(area.pages[0].height, 32);
  // Red blocks light top-left and bottom-right, green blocks top-right.
  EXPECT_TRUE(pic.lit(4, 10) && pic.lit(5, 11) && !pic.lit(5, 10) && !pic.lit(4, 11));
  EXPECT_TRUE(pic.lit(61, 10) && !pic.lit(60, 10) && !pic.lit(60, 11) && !pic.lit(61, 11));
}

TEST_F(VideoTest, FilesThatGiveNoVideoPagesAreRefused) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  const auto picture = root_ / "picture.avi";
  ASSERT_TRUE(img.save(QString::fromStdString(picture.string()), "PNG"));
  const auto tooShort = root_ / "short.mkv";  // one frame: 0.04 s, no whole tenth
  ASSERT_TRUE(media_test::WriteSolidVideo(tooShort.string(), 16, 8, 25, 1, [](int) { return 0xFF0000u; }));
  // An MP4 that keeps its index (ftyp, moov) but not its media data (mdat):
  // it opens and has a duration, yet no frame decodes.
  const auto whole = root_ / "whole.mp4";
  ASSERT_TRUE(media_test::WriteSolidVideo(whole.string(), 16, 8, 10, 50, [](int) { return 0xFF0000u; }, "mpeg4"));
  std::string mp4 = media_test::ReadBytes(whole.string()), indexOnly;
  for (size_t at = 0; at + 8 <= mp4.size();) {
    const size_t size = size_t(uint8_t(mp4[at])) << 24 | size_t(uint8_t(mp4[at + 1])) << 16 |
                        size_t(uint8_t(mp4[at + 2])) << 8 | size_t(uint8_t(mp4[at + 3]));
    ASSERT_GE(size, 8u);
    if (mp4.compare(at + 4, 4, "mdat") != 0) indexOnly += mp4.substr(at, size);
    at += size;
  }
  ASSERT_NE(indexOnly.find("moov"), std::string::npos);
  struct Case {
    const char* what;
    std::filesystem::path path;
  } cases[] = {
      {"an index without media data", Put("index.mp4", indexOnly)},
      {"text", Put("text.mp4", "not a video at all, just some words")},
      {"empty", Put("empty.avi", "")},
      {"a picture", picture},
      {"too short for one page", tooShort},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Generate(3, {0, 0, 16, 8}, {{c.path}}, nullptr), -39) << c.what;
    EXPECT_FALSE(DataFileWritten()) << c.what;
  }
}

TEST_F(VideoTest, AVideoTooLargeForOneItemIsRefusedBeforeItIsDecoded) {
  // 45 s at 30 pages per second in a 512 x 256 full-colour area: 1350 pages
  // of 393,216 bytes, more than the 480 MiB one item may take.
  const auto video = root_ / "long.mkv";
  ASSERT_TRUE(media_test::WriteSolidVideo(video.string(), 16, 8, 1, 45, [](int) { return 0xFF0000u; }));
  EXPECT_EQ(Generate(4, {0, 0, 512, 256}, {{video, {0, 0, 10, 0}}}, nullptr), KX_ERR_OUT_OF_RANGE);
  EXPECT_FALSE(DataFileWritten());
}

}  // namespace
