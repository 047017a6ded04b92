// Text frame files drawn with the shipped fonts (Qt's engine): pages, a
// turned item, a tall strip, a rainbow, a moving line and vertical text. The
// frames of each are saved side by side under <build>/screenshots/text_frames
// to be looked at; the test checks that text was drawn where it belongs.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "render/text_frames.h"
#include "render_support.h"

namespace orvane_test {
namespace {

// The frames of a file, 3 times enlarged, 4 pixels apart on grey.
void SaveFrames(const Frames& f, const QString& name) {
  const int w = f.header().width, h = f.header().height, n = f.stored(), scale = 3, gap = 4;
  QImage out(n * (w * scale + gap) + gap, h * scale + 2 * gap, QImage::Format_RGB32);
  out.fill(QColor(90, 90, 90));
  for (int k = 0; k < n; ++k)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = f.at(k, x, y);
        const QRgb rgb = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            out.setPixel(gap + k * (w * scale + gap) + x * scale + dx, gap + y * scale + dy, rgb);
      }
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/text_frames");
  QDir().mkpath(folder);
  EXPECT_TRUE(out.save(folder + u'/' + name + QStringLiteral(".png")));
}

int Lit(const Frames& f, int k, uint32_t back) {
  int n = 0;
  for (int y = 0; y < f.header().height; ++y)
    for (int x = 0; x < f.header().width; ++x) n += f.at(k, x, y) != back;
  return n;
}

class TextFrameScreenshots : public RenderHomeTest {};

TEST_F(TextFrameScreenshots, RealFontsInEveryForm) {
  common::InstallFontSubstitutions();
  const QString rtf = Home() + "UserData/t.rtf", pak = Home() + "Temp/t.pak";
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat song;
  song.setFontFamilies(QStringList{QStringLiteral("宋体")});
  song.setFontPointSize(12);
  song.setForeground(QColor(255, 40, 40));
  QTextCharFormat latin = song;
  latin.setFontFamilies(QStringList{QStringLiteral("DejaVu Sans")});
  latin.setForeground(QColor(255, 220, 0));
  cursor.insertText(QStringLiteral("欢迎光临 "), song);
  cursor.insertText(QStringLiteral("Welcome"), latin);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("LED 显示屏"), song);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("Line three"), latin);
  ASSERT_TRUE(orvane::SaveRichEditRtf(doc, rtf));

  struct Case {
    const char* name;
    int width, height;
    int displayEffect, colourEffect;
    bool rotate, mongolian;
    int moveDir;  // above 0: a single line
  } cases[] = {
      {"pages", 128, 32, 0, 0, false, false, 0},        {"rotated", 64, 128, 0, 0, true, false, 0},
      {"strip_effect8", 96, 24, 8, 0, false, false, 0}, {"rainbow", 128, 32, 0, 1, false, false, 0},
      {"moving_line", 96, 16, 6, 0, false, false, 1},   {"vertical", 128, 64, 0, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvane::TextFrameStyle style;
    style.displayEffect = c.displayEffect;
    style.colourEffect = c.colourEffect;
    style.rotate = c.rotate;
    const int r = c.moveDir ? orvane::RenderSingleLineFrames(rtf, pak, c.width, c.height, c.moveDir, false, style)
                            : orvane::RenderTextFrames(rtf, pak, c.width, c.height, style, c.mongolian);
    ASSERT_GT(r, 0);
    const Frames f(pak);
    SaveFrames(f, QString::fromLatin1(c.name));
    EXPECT_GT(Lit(f, 0, 0), 30);
  }
}

}  // namespace
}  // namespace orvane_test
