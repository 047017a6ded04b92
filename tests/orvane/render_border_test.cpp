// Area borders: the built-in patterns turned into four strips with their
// outer edge outside, run clockwise, counter-clockwise or standing still at
// the border speed, recoloured for the single-colour patterns, and borders
// that cannot be drawn (no such pattern, an unknown style, a rectangle too
// small for the thickness). A picture of several borders is saved under
// <build>/screenshots/players/.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <memory>
#include <set>
#include <vector>

#include "Common/draw/water_border_patterns.h"
#include "render/area_border.h"
#include "render/player_media.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

std::unique_ptr<PatternBorder> Border(const QRect& rect, int type, int value, int style, uint32_t colour = 255,
                                      int speed = 0, bool transparent = false) {
  auto border = std::make_unique<PatternBorder>();
  EXPECT_TRUE(border->SetupAreaBorder(rect, type, value, style, colour, speed));
  border->transparent = transparent;
  return border;
}

// The picture after one more tick.
QImage Tick(PatternBorder& border, const QRect& rect, QSize canvas = QSize(120, 80)) {
  QImage img = Filled(canvas.width(), canvas.height(), kGrey);
  border.Draw(img, rect);
  return img;
}

class BorderTest : public RenderHomeTest {};

TEST_F(BorderTest, SpeedsRepeatThePictureWhenTheOffsetWraps) {
  const QRect rect(10, 10, 100, 60);
  {
    // 4 pixels a tick over a 32-pixel pattern: 36 wraps to 4 at the ninth
    // tick, so every eighth picture is the same.
    auto border = Border(rect, 2, 98, 1, 255, 0);
    std::vector<QImage> pictures;
    for (int i = 0; i < 10; ++i) pictures.push_back(Tick(*border, rect));
    EXPECT_FLOAT_EQ(border->offset(), 8.0f);
    EXPECT_EQ(pictures[8], pictures[0]);
    EXPECT_EQ(pictures[9], pictures[1]);
    EXPECT_NE(pictures[1], pictures[0]);
  }
  {
    // 0.14 a tick, kept as a 32-bit float: the offset passes 32 at tick 229.
    auto border = Border(rect, 2, 98, 1, 255, 31);
    for (int i = 0; i < 228; ++i) Tick(*border, rect);
    EXPECT_GT(border->offset(), 31.8f);
    Tick(*border, rect);
    EXPECT_LT(border->offset(), 0.2f);
  }
  {
    // Speeds outside 0..31 take the nearest end of the table.
    struct Case {
      int speed;
      float step;
    };
    for (const Case& c : {Case{-5, 4.0f}, Case{99, 0.14f}, Case{3, 1.5f}}) {
      auto border = Border(rect, 2, 98, 1, 255, c.speed);
      Tick(*border, rect);
      EXPECT_FLOAT_EQ(border->offset(), c.step) << c.speed;
    }
  }
}

// Pixel (x, y) of the picture after a tick equals the one at (x, y) - step
// before it, along each side: style 1 runs top right, right down, bottom
// left and left up; style 2 the other way.
TEST_F(BorderTest, StylesRunRoundTheRectangleOrStandStill) {
  const QRect rect(10, 10, 100, 60);
  const int t = common::WaterBorderThickness(2, 98);
  ASSERT_EQ(t, 8);
  struct Side {
    int x0, y0, dx, dy, n;  // start of a line along the side (outer edge), direction, length to check
  };
  const std::vector<Side> clockwise = {{20, 10, 1, 0, 70},    // top, moving right
                                       {109, 22, 0, 1, 30},   // right, moving down
                                       {100, 69, -1, 0, 70},  // bottom, moving left
                                       {10, 56, 0, -1, 30}};  // left, moving up
  for (int style : {1, 2}) {
    auto border = Border(rect, 2, 98, style);
    const QImage before = Tick(*border, rect);
    const QImage after = Tick(*border, rect);
    const int step = style == 1 ? 4 : -4;
    for (const Side& s : clockwise)
      for (int i = 0; i < s.n; ++i) {
        const int x = s.x0 + s.dx * i;
        const int y = s.y0 + s.dy * i;
        ASSERT_EQ(after.pixel(x + s.dx * step, y + s.dy * step), before.pixel(x, y))
            << "style " << style << " at " << x << "," << y;
      }
  }
  auto still = Border(rect, 2, 98, 0);
  const QImage first = Tick(*still, rect);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Tick(*still, rect), first);
  // An unknown style draws nothing.
  for (int style : {3, -1}) {
    auto border = Border(rect, 2, 98, style);
    EXPECT_EQ(Tick(*border, rect), Filled(120, 80, kGrey)) << style;
  }
}

// Each side shows the pattern with its top row outermost: the top side the
// pattern itself, the right side turned clockwise, the bottom side turned
// half round, the left side turned counter-clockwise.
TEST_F(BorderTest, ThePatternsTopRowLiesOutside) {
  const QRect rect(10, 10, 100, 60);
  const QImage pattern = common::WaterBorderPattern(2, 98).convertToFormat(QImage::Format_RGB32);
  const int t = pattern.height();
  auto border = Border(rect, 2, 98, 0);  // still: offset 0
  const QImage img = Tick(*border, rect);
  for (int r = 0; r < t; ++r)
    for (int i = 0; i < 32; ++i) {
      const QRgb p = pattern.pixel(i, r);
      EXPECT_EQ(img.pixel(10 + i, 10 + r), p);                  // top, from the left
      EXPECT_EQ(img.pixel(109 - r, 10 + t + i), p);             // right, from the top
      EXPECT_EQ(img.pixel(10 + 31 - i, 69 - r), p);             // bottom, from the left
      EXPECT_EQ(img.pixel(10 + r, 10 + t + 31 - i), p);             // left, from the bottom
    }
}

TEST_F(BorderTest, SidesFitBetweenTheTopAndBottomStrips) {
  // An area 100 wide with a pattern 8 thick, drawn opaque: the ring of 8
  // pixels is covered, the inside left as it was.
  const QRect rect(10, 10, 100, 60);
  auto border = Border(rect, 0, 34, 1);
  ASSERT_EQ(border->thickness(), 8);
  const QImage img = Tick(*border, rect);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool inRect = rect.contains(x, y);
      const bool inInside = rect.adjusted(8, 8, -8, -8).contains(x, y);
      ASSERT_EQ(img.pixel(x, y) != kGrey, inRect && !inInside) << x << "," << y;
    }
  // A rectangle no taller than twice the thickness has no left and right
  // sides, and one thinner than the pattern is drawn on alone; rectangles
  // partly off the picture are cut.
  for (QRect small : {QRect(10, 10, 40, 16), QRect(10, 10, 40, 10), QRect(10, 10, 6, 6), QRect(-5, 70, 30, 20)}) {
    auto b = Border(small, 0, 34, 1);
    const QImage s = Tick(*b, small);
    const QRect inside = small.adjusted(8, 8, -8, -8);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool ring = small.contains(x, y) && !(inside.isValid() && inside.contains(x, y));
        ASSERT_EQ(s.pixel(x, y) != kGrey, ring) << x << "," << y;
      }
  }
}

TEST_F(BorderTest, SingleColourPatternsTakeTheBorderColour) {
  const QRect rect(0, 0, 64, 40);
  auto colours = [&](uint32_t colour) {
    auto border = Border(rect, 0, 34, 0, colour);
    const QImage img = Tick(*border, rect, QSize(64, 40));
    std::set<QRgb> seen;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 64; ++x) seen.insert(img.pixel(x, y));
    return seen;
  };
  const std::set<QRgb> red = colours(255);
  EXPECT_TRUE(red.count(kRed));
  EXPECT_FALSE(red.count(kGreen));
  const std::set<QRgb> green = colours(0x00FF00);
  EXPECT_TRUE(green.count(kGreen));
  EXPECT_FALSE(green.count(kRed));
  // Two-colour patterns keep their colours.
  auto dual = Border(rect, 1, 34, 0, 0x00FF00);
  const QImage img = Tick(*dual, rect, QSize(64, 40));
  bool anyRed = false;
  for (int x = 0; x < 64; ++x) anyRed = anyRed || img.pixel(x, 0) == kRed;
  EXPECT_TRUE(anyRed);
}

TEST_F(BorderTest, BordersFollowTheirRectangleAndSkipBlackWhenTransparent) {
  QRect rect(10, 10, 60, 40);
  auto border = Border(rect, 0, 34, 0, 255, 0, true);
  const QImage at = Tick(*border, rect);
  rect.translate(20, 15);
  const QImage moved = Tick(*border, rect);
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 70; ++x) ASSERT_EQ(moved.pixel(x + 20, y + 15), at.pixel(x, y)) << x << "," << y;
  // The single-colour patterns are red marks on black: black leaves the grey.
  std::set<QRgb> seen;
  for (int x = 10; x < 70; ++x) seen.insert(at.pixel(x, 10));
  EXPECT_EQ(seen, (std::set<QRgb>{kRed, kGrey}));
}

TEST_F(BorderTest, ThePreviewMakesBordersOfKnownPatternsOnly) {
  SetAreaBorderMaker({});  // the pattern border, as installed from the start
  struct Case {
    int type, value;
    bool made;
  };
  for (const Case& c : {Case{0, 0, true}, Case{0, 39, true}, Case{0, 40, false}, Case{0, -1, false},
                        Case{1, 34, true}, Case{1, 35, false}, Case{2, 98, true}, Case{2, 99, false},
                        Case{7, 21, true}, Case{-3, 98, true}, Case{7, 99, false}}) {
    BorderRequest request{QRect(0, 0, 40, 30), c.type, c.value, 1, 255, 3};
    EXPECT_EQ(MakeAreaBorder(request) != nullptr, c.made) << c.type << " " << c.value;
  }
}

TEST_F(BorderTest, Screenshot) {
  // Areas of each group and style side by side, after a few ticks.
  QImage canvas = Filled(400, 200, 0xFF000000);
  struct Area {
    QRect rect;
    int type, value, style;
    uint32_t colour;
  };
  const std::vector<Area> areas = {{QRect(5, 5, 120, 90), 0, 34, 1, 255},
                                   {QRect(140, 5, 120, 90), 0, 20, 2, 0x00FFFF},
                                   {QRect(275, 5, 120, 90), 1, 34, 0, 0},
                                   {QRect(5, 105, 120, 90), 2, 98, 1, 0},
                                   {QRect(140, 105, 120, 90), 2, 60, 2, 0},
                                   {QRect(275, 105, 120, 90), 5, 3, 1, 0}};
  for (const Area& a : areas) {
    BorderRequest request{a.rect, a.type, a.value, a.style, a.colour, 0};
    std::unique_ptr<AreaBorder> border = MakePatternBorder(request);
    ASSERT_TRUE(border);
    for (int i = 0; i < 3; ++i) border->Draw(canvas, a.rect);
  }
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/players");
  QDir().mkpath(folder);
  EXPECT_TRUE(canvas.scaled(800, 400).save(folder + QStringLiteral("/borders.png")));
}

}  // namespace
}  // namespace orvane_test
