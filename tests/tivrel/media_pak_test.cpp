// Frame files as pages: one page per frame, the page sizes that the
// continuous moves take from the last-frame extent, virtual pixels, and the
// checks that keep a foreign or damaged file from being used.
#include <gtest/gtest.h>

#include <QImage>

#include "Common/framefile.h"
#include "media_set.h"

using namespace tivrel_test;

namespace {

// Each channel is 0 or 255, so the colours come back unchanged on the colour type 3 screens used
// below and a page can be compared with its entry directly. WritePak takes entry k % 6, so frames
// 0 to 5 differ and frame 6 would be red again.
const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Builds frame files in two ways: WritePak goes through the real writer and gives consistent
// files, while Header gives only the leading bytes, so a test can pair a false header with pixel
// data of its choice.
class PakTest : public MediaTest {
 protected:
  // Writes a frame file of solid frames kColours[0], [1], ….
  std::filesystem::path WritePak(const std::string& name, int w, int h, int frames, int extent) {
    const auto p = root_ / name;
    common::FrameFileWriter writer;
    EXPECT_TRUE(writer.Create(QString::fromStdString(p.string()), w, h, 0));
    for (int k = 0; k < frames; ++k) {
      QImage img(w, h, QImage::Format_RGB32);
      img.fill(kColours[k % 6]);
      EXPECT_TRUE(writer.AppendFrame(img));
    }
    // The extent is handed over once, after the last frame, and applies to the file as a whole
    // rather than to each frame.
    EXPECT_TRUE(writer.Finish(extent));
    return p;
  }

  static std::string Header(uint32_t magic, int w, int h, int count, int extent) {
    uint8_t raw[24];
    common::PutFrameFileHeader({magic, w, h, 0, count, extent}, raw);
    // The explicit length keeps the zero bytes of the header, which would otherwise end the string
    // early.
    return std::string(reinterpret_cast<const char*>(raw), 24);
  }
};

// With 20 x 10 frames and extent 7, effects 97 and 96 narrow the last page to 7, 94 lowers the
// last page to 7, 95 lowers the first page instead, and effect 1 ignores the extent.
TEST_F(PakTest, EveryFrameIsAPageAndTheExtentSizesTheContinuousMoves) {
  const auto pak = WritePak("five.pak", 20, 10, 5, 7);
  struct Case {
    int effect;
    std::vector<std::pair<int, int>> sizes;  // height, width of pages 0..4
  } cases[] = {
      {97, {{10, 20}, {10, 20}, {10, 20}, {10, 20}, {10, 7}}},
      {96, {{10, 20}, {10, 20}, {10, 20}, {10, 20}, {10, 7}}},
      {94, {{10, 20}, {10, 20}, {10, 20}, {10, 20}, {7, 20}}},
      {95, {{7, 20}, {10, 20}, {10, 20}, {10, 20}, {10, 20}}},
      {1, {{10, 20}, {10, 20}, {10, 20}, {10, 20}, {10, 20}}},
  };
  for (const Case& c : cases) {
    sim::AreaBlock area;
    ASSERT_EQ(Generate(3, {11, 5, 20, 10}, {{pak, {c.effect, 0, 4, 250}}}, &area), 0) << c.effect;
    // Must stop the test on a mismatch, because the loop below indexes five pages.
    ASSERT_EQ(area.pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const sim::Page& page = area.pages[i];
      EXPECT_EQ(page.effect, c.effect);
      EXPECT_EQ(page.speed, 4);
      EXPECT_EQ(page.delay, 250);
      EXPECT_EQ(page.height, c.sizes[i].first) << c.effect << " page " << i;
      EXPECT_EQ(page.width, c.sizes[i].second) << c.effect << " page " << i;
      // Opposite corners and all 20 * 10 = 200 LEDs are lit even on the shortened page: the extent
      // changes only the stated height or width, not the picture.
      EXPECT_EQ(page.picture.at(0, 0), kColours[i]);
      EXPECT_EQ(page.picture.at(19, 9), kColours[i]);
      EXPECT_EQ(page.picture.litCount(), 200);
    }
  }
}

// A single frame is both first and last page, so effect 95 does not apply the extent: the height
// stays 10, not 3.
TEST_F(PakTest, OneFrameWithAMoveDownKeepsTheAreaSize) {
  const auto pak = WritePak("one.pak", 20, 10, 1, 3);
  sim::AreaBlock area;
  ASSERT_EQ(Generate(1, {0, 0, 20, 10}, {{pak, {95, 0, 0, 0}}}, &area), 0);
  ASSERT_EQ(area.pages.size(), 1u);
  EXPECT_EQ(area.pages[0].height, 10);
  EXPECT_EQ(area.pages[0].width, 20);
}

TEST_F(PakTest, VirtualPixelFramesAreHalfSizeAndTheExtentDoubles) {
  const auto pak = WritePak("half.pak", 32, 16, 2, 5);
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 64, 32}, {{pak, {97, 0, 0, 0}}}, &area, true), 0);
  ASSERT_EQ(area.pages.size(), 2u);
  EXPECT_EQ(area.pages[0].width, 64);
  // The extent counts frame pixels, each two LEDs wide, so 5 becomes 10.
  EXPECT_EQ(area.pages[1].width, 10);
  EXPECT_EQ(area.pages[1].height, 32);
  // Frame 0 is red (top-left and bottom-right of every block), frame 1 green
  // (top-right only).
  EXPECT_EQ(area.pages[0].picture.litCount(), 64 * 32 / 2);
  EXPECT_TRUE(area.pages[0].picture.lit(0, 0));
  EXPECT_TRUE(area.pages[0].picture.lit(63, 31));
  EXPECT_FALSE(area.pages[0].picture.lit(1, 0));
  EXPECT_EQ(area.pages[1].picture.litCount(), 64 * 32 / 4);
  EXPECT_TRUE(area.pages[1].picture.lit(1, 0));
  // A full-size frame file does not fit a virtual-pixel area.
  const auto full = WritePak("full.pak", 64, 32, 1, 64);
  // The area needs 32 x 16 frames here, so 64 x 32 ones are refused although they equal the area
  // in LEDs.
  EXPECT_EQ(Generate(4, {0, 0, 64, 32}, {{full}}, nullptr, true), -13);
}

TEST_F(PakTest, FilesThatDoNotFitTheAreaAreRefused) {
  // Three bytes a pixel make 8 * 3 = 24 bytes a row, times 4 rows.
  const std::string frame(24 * 4, '\0');  // one 8 x 4 frame
  const auto good = WritePak("good.pak", 8, 4, 2, 8);
  struct Case {
    const char* what;
    std::filesystem::path path;
    int effect;
    int rc;
  } cases[] = {
      {"another magic", Put("m.pak", Header(0xFAFBFCFE, 8, 4, 1, 8) + frame), 0, -13},
      {"shorter than a header", Put("s.pak", Header(0xFAFBFCFD, 8, 4, 1, 8).substr(0, 20)), 0, -13},
      {"empty", Put("e.pak", ""), 0, -13},
      {"frames of another size", WritePak("big.pak", 9, 4, 1, 9), 0, -13},
      {"no frames", Put("z.pak", Header(0xFAFBFCFD, 8, 4, 0, 8) + frame), 0, -13},
      {"more frames than pages", Put("c.pak", Header(0xFAFBFCFD, 8, 4, 65536, 8) + frame), 0, -13},
      {"fewer frames than the header says", Put("t.pak", Header(0xFAFBFCFD, 8, 4, 3, 8) + frame + frame), 0, -13},
      {"width extent 0 moving left", Put("x0.pak", Header(0xFAFBFCFD, 8, 4, 2, 0) + frame + frame), 97, -13},
      {"width extent past the frame", Put("x9.pak", Header(0xFAFBFCFD, 8, 4, 2, 9) + frame + frame), 96, -13},
      {"height extent past the frame", Put("y5.pak", Header(0xFAFBFCFD, 8, 4, 2, 5) + frame + frame), 94, -13},
      {"height extent past the frame, first page", Put("y5b.pak", Header(0xFAFBFCFD, 8, 4, 2, 5) + frame + frame),
       95, -13},
      {"an unused extent is not looked at", Put("u.pak", Header(0xFAFBFCFD, 8, 4, 2, -7) + frame + frame), 1, 0},
      {"a file removed before the generation", good, 0, -12},
  };
  for (const Case& c : cases) {
    // Generate runs these steps but never clears them, so one left from an earlier case would run
    // again.
    beforeGenerate_.clear();
    // The item is added while the file still exists, so the failure comes from generating, with
    // -12 where bad contents give -13.
    if (c.path == good) beforeGenerate_.push_back([p = c.path] { std::filesystem::remove(p); });
    EXPECT_EQ(Generate(3, {0, 0, 8, 4}, {{c.path, {c.effect, 0, 0, 0}}}, nullptr), c.rc) << c.what;
    EXPECT_EQ(DataFileWritten(), c.rc == 0) << c.what;
    // A successful case leaves its data file behind, which would make DataFileWritten true for the
    // next refused one. Removing a file that does not exist is harmless.
    std::filesystem::remove(DataFile(kSetName));
  }
}

}  // namespace
