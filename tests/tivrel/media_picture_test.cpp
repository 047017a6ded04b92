// Still pictures and animated GIF pictures as pages: stretching, the
// virtual-pixel half size, GIF frames, speeds and tiling, and pictures that
// cannot be read.
#include <gtest/gtest.h>

#include <QImage>

#include "generator/media_items.h"
#include "media_set.h"

using namespace tivrel_test;
using media_test::Frame;
using media_test::MakeGif;
using media_test::SolidFrame;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A w x h picture in four quadrants: red, blue on top; green, white below.
QImage Quadrants(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      img.setPixel(x, y, !bottom ? (right ? kBlue : kRed) : (right ? kWhite : kGreen));
    }
  return img;
}

// A bottom-up BMP file: 40-byte header, a colour table of `colours` entries
// (entry i red i * 40, entry 0 black) and the pixel bytes as given.
std::string Bmp(int w, int h, int bits, int compression, int colours, const std::string& pixels) {
  std::string d;
  auto le = [&d](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) d += char(v >> (8 * i));
  };
  const uint32_t offset = 14 + 40 + 4 * colours;
  d += "BM";
  le(offset + uint32_t(pixels.size()), 4);
  le(0, 4);
  le(offset, 4);
  for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) le(v, 4);
  le(1, 2);
  le(bits, 2);
  for (uint32_t v : {uint32_t(compression), uint32_t(pixels.size()), 2835u, 2835u, uint32_t(colours), 0u}) le(v, 4);
  for (int i = 0; i < colours; ++i) d += std::string{0, 0, char(i * 40), 0};
  return d + pixels;
}

class PictureTest : public MediaTest {
 protected:
  std::filesystem::path SavePicture(const std::string& name, const QImage& img) {
    const auto p = root_ / name;
    EXPECT_TRUE(img.save(QString::fromStdString(p.string())));
    return p;
  }
};

TEST_F(PictureTest, APictureIsSqueezedToTheArea) {
  const auto png = SavePicture("quad.png", Quadrants(100, 50));
  const auto bmp = SavePicture("quad.bmp", Quadrants(100, 50));
  for (const auto& file : {png, bmp})
    for (int colorType : {1, 3, 4}) {
      sim::AreaBlock area;
      // An odd left edge: the page's bits start inside a byte.
      ASSERT_EQ(Generate(colorType, {13, 3, 64, 32}, {{file, {7, 0, 4, 300}}}, &area), 0);
      ASSERT_EQ(area.pages.size(), 1u);
      const sim::Page& page = area.pages[0];
      EXPECT_EQ(page.effect, 7);
      EXPECT_EQ(page.speed, 4);
      EXPECT_EQ(page.delay, 300);
      EXPECT_EQ(page.height, 32);
      EXPECT_EQ(page.width, 64);
      // The whole picture fits: (40, 20) comes from (62, 31), the bottom
      // right quadrant; cut instead of squeezed it would be the top left.
      struct Probe {
        int x, y;
        uint32_t colour;
      } probes[] = {{5, 5, kRed}, {60, 5, kBlue}, {5, 28, kGreen}, {60, 28, kWhite}, {40, 20, kWhite}};
      for (const Probe& p : probes)
        EXPECT_EQ(page.picture.at(p.x, p.y), Shown(p.colour, colorType))
            << file.filename() << " type " << colorType << " at " << p.x << "," << p.y;
    }
}

TEST_F(PictureTest, VirtualPixelsDrawAtHalfSizeInTwoByTwoBlocks) {
  const auto png = SavePicture("quad.png", Quadrants(100, 50));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 64, 32}, {{png}}, &area, true), 0);
  ASSERT_EQ(area.pages.size(), 1u);
  const sim::Page& page = area.pages[0];
  EXPECT_EQ(page.height, 32);
  EXPECT_EQ(page.width, 64);
  // Block (bx, by) of the 32 x 16 picture covers LEDs (2bx..2bx+1, 2by..2by+1):
  // red lights top-left and bottom-right, blue bottom-left, green top-right.
  auto block = [&](int bx, int by) {
    return std::array<bool, 4>{page.picture.lit(2 * bx, 2 * by), page.picture.lit(2 * bx + 1, 2 * by),
                               page.picture.lit(2 * bx, 2 * by + 1), page.picture.lit(2 * bx + 1, 2 * by + 1)};
  };
  using B = std::array<bool, 4>;
  EXPECT_EQ(block(2, 2), (B{true, false, false, true}));    // red
  EXPECT_EQ(block(29, 2), (B{false, false, true, false}));  // blue
  EXPECT_EQ(block(2, 13), (B{false, true, false, false}));  // green
  EXPECT_EQ(block(29, 13), (B{true, true, true, true}));    // white
}

TEST_F(PictureTest, GifFramesBecomePagesWithEffect93) {
  const auto gif = Put("three.gif", MakeGif({SolidFrame(8, 4, kRed), SolidFrame(8, 4, kGreen), SolidFrame(8, 4, kBlue)},
                                            {10, 20, 30}));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(3, {5, 0, 20, 10}, {{gif, {4, 0, 0, 9}}}, &area), 0);
  ASSERT_EQ(area.pages.size(), 3u);
  const uint32_t colours[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    const sim::Page& page = area.pages[i];
    EXPECT_EQ(page.effect, 93) << i;
    EXPECT_EQ(page.speed, 3) << i;  // first delay 10 hundredths: 10 * 10 / 30
    EXPECT_EQ(page.delay, 0) << i;
    EXPECT_EQ(page.height, 10);
    EXPECT_EQ(page.width, 20);
    EXPECT_EQ(page.picture.litCount(), 200) << i;
    EXPECT_EQ(page.picture.at(19, 9), colours[i]) << i;
  }
}

TEST_F(PictureTest, GifSpeedFromTheItemOrTheFirstDelay) {
  struct Case {
    const char* what;
    int frames;
    int firstDelay;
    int itemSpeed;
    int speed;
  } cases[] = {
      {"one frame, speed 0", 1, 10, 0, 5},
      {"first delay 10", 3, 10, 0, 3},
      {"first delay 0", 3, 0, 0, 0},  // no minimum is put on the file's delay
      {"first delay 1", 3, 1, 0, 0},
      {"first delay 250", 3, 250, 0, 83},
      {"first delay 1000, past a byte", 3, 1000, 0, 255},
      {"item speed 7", 3, 10, 7, 7},
      {"item speed 7, one frame", 1, 10, 7, 7},
  };
  for (const Case& c : cases) {
    std::vector<Frame> frames(c.frames, SolidFrame(4, 4, kRed));
    const auto gif = Put("speed.gif", MakeGif(frames, {c.firstDelay, 50, 50}));
    sim::AreaBlock area;
    ASSERT_EQ(Generate(1, {0, 0, 8, 8}, {{gif, {0, 0, c.itemSpeed, 0}}}, &area), 0) << c.what;
    ASSERT_EQ(area.pages.size(), size_t(c.frames)) << c.what;
    for (const sim::Page& page : area.pages) EXPECT_EQ(page.speed, c.speed) << c.what;
  }
  EXPECT_EQ(tivrel::FirstGifFrameDelay(Wide((root_ / "missing.gif").string())), 0);
}

TEST_F(PictureTest, TiledGifRepeatsUnscaledAndCutsTheLastTiles) {
  // 16 x 16 frames: red on the left half, green on the right, plus blue in
  // the top four rows; the second frame swaps red and green.
  auto tileColour = [](int frame, int x, int y) {
    uint32_t c = (x < 8) == (frame == 0) ? kRed : kGreen;
    if (y < 4) c |= kBlue;
    return c;
  };
  std::vector<Frame> frames;
  for (int f = 0; f < 2; ++f) {
    Frame fr{16, 16, {}};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) fr.pixels.push_back(tileColour(f, x, y));
    frames.push_back(fr);
  }
  const auto gif = Put("tile.gif", MakeGif(frames, {10, 10}));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(3, {3, 2, 40, 20}, {{gif, {}, 1}}, &area), 0);
  ASSERT_EQ(area.pages.size(), 2u);
  // 3 x 2 tiles: columns 16, 16 and 8 wide, rows 16 and 4 high, each the
  // frame's top-left block: LED (x, y) shows the frame's (x mod 16, y mod 16).
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(area.pages[f].picture.at(x, y), tileColour(f, x % 16, y % 16)) << f << " at " << x << "," << y;
}

TEST_F(PictureTest, PicturesThatCannotBeReadStopTheGeneration) {
  const auto good = SavePicture("good.png", Quadrants(8, 8));
  const auto goodGif = Put("good.gif", MakeGif({SolidFrame(4, 4, kRed)}, {10}));
  struct Case {
    const char* what;
    std::filesystem::path path;
    bool removeBeforeGenerate;
    int rc;
  } cases[] = {
      {"text as a picture", Put("text.png", "this is not a picture"), false, -16},
      {"text as a GIF", Put("text.gif", "GIF89a and nothing more"), false, -16},
      {"a cut picture", Put("cut.png", "\x89PNG\r\n\x1a\n"), false, -16},
      {"a picture removed before the generation", good, true, -16},
      {"a GIF removed before the generation", goodGif, true, -16},
  };
  for (const Case& c : cases) {
    beforeGenerate_.clear();
    if (c.removeBeforeGenerate) beforeGenerate_.push_back([p = c.path] { std::filesystem::remove(p); });
    EXPECT_EQ(Generate(3, {0, 0, 16, 8}, {{c.path}}, nullptr), c.rc) << c.what;
    EXPECT_FALSE(DataFileWritten()) << c.what;
  }
}

// Damaged pictures that leave pixels unset or point past their colour table
// give the same pages on every run: such pixels are black.
TEST_F(PictureTest, DamagedPicturesGiveTheSameBlackPixelsEveryTime) {
  const struct {
    const char* what;
    std::string bytes;
    uint32_t firstPixel;  // the bottom-left pixel, which every case sets
  } cases[] = {
      // Run-length 8-bit: two pixels of colour 1, then the end of the picture.
      {"a run-length picture that ends early", Bmp(16, 8, 8, 1, 2, std::string("\x02\x01\x00\x01", 4)), 0x280000},
      // Run-length 8-bit: one pixel, a jump of 5 right and 3 up, one pixel, end.
      {"a run-length picture that skips ahead",
       Bmp(16, 8, 8, 1, 3, std::string("\x01\x02\x00\x02\x05\x03\x01\x02\x00\x01", 10)), 0x500000},
      // Uncompressed 8-bit whose bytes are all 7 with a colour table of 2.
      {"indices past a short colour table", Bmp(16, 8, 8, 0, 2, std::string(16 * 8, '\x07')), 0},
  };
  for (const auto& c : cases) {
    const auto path = Put("damaged.bmp", c.bytes);
    std::vector<std::vector<uint32_t>> runs;
    for (int run = 0; run < 2; ++run) {
      // Leave memory that was written with colours behind for the decoder.
      std::vector<uint32_t> garbage(16 * 8 * 64, 0x00ABCDEF);
      garbage = {};
      sim::AreaBlock area;
      ASSERT_EQ(Generate(4, {0, 0, 16, 8}, {{path}}, &area), 0) << c.what;
      ASSERT_EQ(area.pages.size(), 1u);
      std::vector<uint32_t> pixels;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(area.pages[0].picture.at(x, y));
      runs.push_back(pixels);
    }
    EXPECT_EQ(runs[0], runs[1]) << c.what;
    EXPECT_EQ(runs[0][7 * 16], c.firstPixel) << c.what;
    EXPECT_EQ(runs[0][3 * 16 + 10], 0u) << c.what << ": a pixel the file leaves unset or names no colour for";
  }
}

}  // namespace
