// Glyph runs with their font effects, the run comparison, the rainbow fills,
// and real fonts for LED pixels (CJK names resolve to a CJK font here).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>

#include "Common/draw/text_effects.h"
#include "support/box_font.h"

namespace {

using common::ColorRef;
using common::GlyphRun;

class TextEffects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "common_tests";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);  // kept for the whole test program
    }
  }
};

// 0x00RRGGBB of a pixel, as a controller shows it.
uint32_t Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

TEST_F(TextEffects, RunsCompareByFormatNotByTextOrCharset) {
  GlyphRun a;
  a.text = "ab";
  a.face = "Arial";
  a.lfHeight = -16;
  a.colour = 0xFF;
  struct Case {
    const char* what;
    void (*change)(GlyphRun&);
    bool same;
  } cases[] = {
      {"text", [](GlyphRun& r) { r.text = "xyz"; }, true},
      {"charset", [](GlyphRun& r) { r.charset = 134; }, true},
      {"position and extent", [](GlyphRun& r) { r.x = 5, r.width = 9, r.height = 3; }, true},
      {"colour", [](GlyphRun& r) { r.colour = 0xFF00; }, false},
      {"height", [](GlyphRun& r) { r.lfHeight = -15; }, false},
      {"italic", [](GlyphRun& r) { r.italic = true; }, false},
      {"face case", [](GlyphRun& r) { r.face = "arial"; }, false},
      {"underline", [](GlyphRun& r) { r.underline = true; }, false},
      {"weight", [](GlyphRun& r) { r.weight = 700; }, false},
      {"extra", [](GlyphRun& r) { r.extra = 1; }, false},
  };
  for (const Case& c : cases) {
    GlyphRun b = a;
    c.change(b);
    EXPECT_EQ(common::IsSameGlyphRun(a, b), c.same) << c.what;
  }
}

// One 8 x 16 box glyph at (10, 10) in red, effect colour green; probes
// around it show where each effect draws.
TEST_F(TextEffects, FontEffectsDrawWhereTheyShould) {
  const test_support::BoxFont engine;
  const common::GlyphFont font{"Box", 0, -16};
  constexpr uint32_t R = 0xFF0000, G = 0x00FF00, K = 0;
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  struct Case {
    int effect;
    std::vector<Probe> probes;
  } cases[] = {
      // The glyph covers x 10..17, y 10..25.
      {0, {{10, 10, R}, {17, 25, R}, {9, 10, K}, {18, 26, K}}},
      // Four shadow copies toward the lower left: the last at (6, 14).
      {1, {{10, 10, R}, {6, 29, G}, {9, 26, G}, {6, 13, K}, {14, 29, K}}},
      {2, {{10, 10, R}, {18, 26, G}, {11, 26, G}, {10, 26, K}, {9, 11, K}}},
      // Filled in the text colour, outlined in the effect colour.
      {3, {{10, 10, G}, {17, 25, G}, {12, 15, R}}},
      // Hollow: outline in the text colour, black inside.
      {4, {{10, 10, R}, {17, 25, R}, {12, 15, K}}},
      // Hollow letters over the shadow, which shows through them.
      {5, {{10, 10, R}, {12, 15, G}, {6, 29, G}}},
      // An effect-colour outline one pixel down and right, under the text's.
      {6, {{10, 10, R}, {18, 26, G}, {12, 15, K}, {17, 11, R}}},
      {7, {{10, 10, K}, {12, 15, K}}},
  };
  for (const Case& c : cases) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
      QPainter p(&img);
      common::DrawGlyphRunEffect(p, engine, font, 10, 10, "A", 0x0000FF, 0x00FF00, c.effect);
    }
    for (const Probe& pr : c.probes)
      EXPECT_EQ(Px(img, pr.x, pr.y), pr.colour) << "effect " << c.effect << " at " << pr.x << "," << pr.y;
  }
}

TEST_F(TextEffects, RainbowRampsThroughTheSevenColours) {
  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  struct Case {
    const char* what;
    int mode, width, height;
    std::vector<Probe> probes;
  } cases[] = {
      // 60 columns: segment 0 is columns 0..10, green rising 25.5 a column;
      // column 10 begins segment 1 and is yellow.
      {"columns", 1, 60, 4, {{0, 0, 0xFF0000}, {5, 3, 0xFF7F00}, {10, 2, 0xFFFF00}, {59, 0, 0xFF0019}}},
      // Fewer than six columns: empty segments draw one line in their start
      // colour, later segments overwrite it.
      {"narrow columns", 1, 3, 2, {{0, 0, 0xFFFF00}, {1, 1, 0x0000FF}, {2, 0, 0xFF00FF}}},
      // 32 rows: segments start at rows 0, 5, 10, 16, 21, 26.
      {"rows", 2, 4, 32, {{3, 0, 0xFF0000}, {0, 2, 0xFF6600}, {1, 5, 0xFFFF00}, {0, 16, 0x0000FF}}},
      // 60 x 60 diagonals run over 120 positions, segment 0 over 0..20.
      {"diagonals", 3, 60, 60, {{0, 5, 0xFF3F00}, {0, 20, 0xFFFF00}}},
  };
  for (const Case& c : cases) {
    QImage img(c.width, c.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    EXPECT_TRUE(common::DrawRainbow(img, c.mode));
    for (const Probe& p : c.probes) EXPECT_EQ(Px(img, p.x, p.y), p.rgb) << c.what << " " << p.x << "," << p.y;
  }
}

TEST_F(TextEffects, NoRainbowOutsideTheColourEffects) {
  for (int mode : {-1, 0, 4, 100}) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    EXPECT_FALSE(common::DrawRainbow(img, mode));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(Px(img, x, y), 0u) << mode;
  }
}

TEST_F(TextEffects, CjkFaceNamesDrawWithACjkFont) {
  common::InstallFontSubstitutions();
  QFont simsun(QString::fromUtf8("宋体"));
  EXPECT_TRUE(QFontInfo(simsun).family().contains("WenQuanYi")) << QFontInfo(simsun).family().toStdString();

  const common::GlyphFont font{QString::fromUtf8("宋体"), 134, -16};
  const QString text = QString::fromUtf8("中文");
  const QSize size = common::QtGlyphEngine().Measure(font, text);
  EXPECT_GE(size.width(), 28);
  EXPECT_GE(size.height(), 16);
  QImage img(64, 24, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter p(&img);
    common::DrawGlyphRunEffect(p, common::QtGlyphEngine(), font, 0, 0, text, 0x0000FF, 0, 0);
  }
  int inside = 0, outside = 0, partial = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t c = Px(img, x, y);
      if (c == 0) continue;
      (x < size.width() ? inside : outside)++;
      if (c != 0xFF0000) ++partial;  // anti-aliased edges would show other shades
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(partial, 0);
}

}  // namespace
