// The banner: the skin's strip, and the GIF files of "data/show" fitted into
// it, drawn once or twice, broken files skipped.
#include "widgets/banner.h"
#include "widgets/pictures.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// GIF files made by hand: one red pixel, and a red and a blue pixel side by
// side (two-colour table, LZW codes clear, pixels, end).
const std::string kRedPixel(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF"
    "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
    35);
// The length is given because the data has zero bytes in it, and a plain literal would end at the
// first one.
const std::string kRedBlue(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF"
    "\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0A\x00\x3B",
    35);

class BannerTest : public WidgetsTest {};

TEST(BannerFit, KeepsTheAspectInside200By82) {
  struct Case {
    QSize picture, fitted;
  } cases[] = {
      {{500, 100}, {200, 40}}, {{100, 100}, {82, 82}}, {{2, 1}, {164, 82}},
      {{300, 123}, {200, 82}}, {{0, 10}, {}},          {{10, 0}, {}},
  };
  // The smaller of the two scales counts, and small pictures are enlarged: 500 x 100 is limited by
  // the width, 200 / 500, and becomes 200 x 40, while 2 x 1 is limited by the height and becomes
  // 164 x 82. A picture with a zero side gives an invalid size instead of a division by zero.
  for (const Case& c : cases) EXPECT_EQ(CShow::FitIntoBanner(c.picture), c.fitted) << c.picture.width();
}

TEST_F(BannerTest, ShowsNothingWithoutFilesAndSkipsBrokenOnes) {
  {
    CShow banner;
    EXPECT_TRUE(banner.Files().isEmpty());
    banner.OnTimer();
    EXPECT_FALSE(banner.Playing());
    EXPECT_TRUE(banner.isHidden());
  }
  WriteFile("data/show/a.gif", "not a picture");
  WriteFile("data/show/more/b.GIF", "GIF89a broken");
  WriteFile("data/show/notes.txt", "x");
  CShow banner;
  // Subfolders and the upper-case ending count, the text file doesn't. Each timer tick then tries
  // one file and moves the index on even when the file is broken, from 0 to 1 and back to 0, so a
  // bad file can't hold up the rest.
  EXPECT_EQ(banner.Files().size(), 2);
  banner.OnTimer();
  EXPECT_FALSE(banner.Playing());
  EXPECT_EQ(banner.NextIndex(), 1);
  banner.OnTimer();
  EXPECT_FALSE(banner.Playing());
  EXPECT_EQ(banner.NextIndex(), 0);
  EXPECT_TRUE(banner.isHidden());
}

TEST_F(BannerTest, NarrowPictureIsDrawnTwiceOverTheSkinStrip) {
  WriteFile("data/show/red.gif", kRedPixel);
  g_skinIndex = 2;
  QWidget window;
  CShow banner(&window);
  banner.LoadSkinStrip();
  window.show();
  EXPECT_TRUE(banner.isHidden());
  banner.OnTimer();  // loads
  ASSERT_TRUE(banner.Playing());
  EXPECT_EQ(banner.FittedSize(), QSize(82, 82));
  banner.OnTimer();  // draws
  const QImage& shot = banner.Composition();
  const QImage strip = ResourcePicture(834);
  // At 82 wide, the right copy starts at 200 - 82 = 118 and the left one at 0, which leaves the
  // strip visible from 82 to 117.
  EXPECT_EQ(Pixel(shot, 118 + 40, 41), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(shot, 40, 41), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(shot, 100, 41), Pixel(strip, 0, 41));  // between the two
  EXPECT_TRUE(banner.isVisible());
  SaveShot(&banner, QStringLiteral("banner"));
}

TEST_F(BannerTest, WidePictureIsDrawnOnceAtTheRight) {
  WriteFile("data/show/wide.gif", kRedBlue);
  g_skinIndex = 0;
  CShow banner;
  banner.LoadSkinStrip();
  banner.OnTimer();
  ASSERT_TRUE(banner.Playing());
  EXPECT_EQ(banner.FittedSize(), QSize(164, 82));
  banner.OnTimer();
  const QImage& shot = banner.Composition();
  // A width of 164 leaves 36 pixels on the left, too few for a second copy. Red fills 36 to 117
  // and blue 118 to 199.
  EXPECT_EQ(Pixel(shot, 20, 41), Pixel(ResourcePicture(831), 0, 41));
  EXPECT_EQ(Pixel(shot, 36 + 20, 41), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(shot, 36 + 120, 41), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace orvane_test
