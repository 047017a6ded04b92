/*
 * Draws the program's pictures with QPainter, using one shaded LED dot and the dot-matrix text
 * made of such dots as shared building blocks. A request by number goes from ResourcePicture to
 * Make, which picks the drawing function, and a non-null result stays in a static map for the next
 * request. Message-box pictures come from MsgBoxLook, and their overlays are cut out of the fully
 * drawn lit look. A message box that outgrows the standard size bypasses the map, while the busy
 * animation and the program icon are held in statics of their own.
 */
#include "widgets/pictures.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QMap>
#include <QPixmap>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

#include "widgets/pictures_draw.h"

namespace orvane {
namespace pictures {

// Interpolates the four channels linearly, alpha included. Clamping t keeps each result between
// the two inputs, and so within the 0..1 that fromRgbF accepts.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
  t = std::clamp<qreal>(t, 0, 1);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Paints back to front: the halo, then the body over it. The save and restore pair keeps the
// caller's pen and brush, so dots can be drawn in the middle of other work.
void LedDot(QPainter& p, QPointF c, qreal r, const QColor& colour, qreal level) {
  level = std::clamp<qreal>(level, 0, 1);
  p.save();
  p.setPen(Qt::NoPen);
  // The dim levels used for unlit dots, 0.1 to 0.25, still pass this test and get a faint halo:
  // 0.12 gives an alpha of 0.06. Level 0 skips it.
  if (level > 0.05) {
    QRadialGradient glow(c, r * 2.8);
    QColor halo = colour;
    halo.setAlphaF(0.5 * level);
    QColor clear = colour;
    clear.setAlpha(0);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, clear);
    p.setBrush(glow);
    p.drawEllipse(c, r * 2.8, r * 2.8);
  }
  // The unlit tint keeps a trace of the LED's own colour: darker(520) divides the brightness by
  // 5.2, and 35% of a near-black grey is mixed in. Amber (255, 172, 40) ends near (42, 32, 17).
  const QColor off = Mix(colour.darker(520), QColor(30, 30, 34), 0.35);
  const QColor body = Mix(off, colour, level);
  // The highlight sits up and to the left of the centre. The far rim is about 1.5 r from it,
  // beyond the gradient's 1.3 r, so that edge shows the plain body colour.
  QRadialGradient core(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
  core.setColorAt(0, Mix(body, Qt::white, 0.15 + 0.5 * level));
  core.setColorAt(1, body);
  p.setBrush(core);
  p.drawEllipse(c, r, r);
  p.restore();
}

// Lower case is looked up as upper case. A character without an entry, such as the blank, has no
// lit dots, so it comes out as a gap of full width.
bool GlyphDot(QChar c, int column, int row) {
  // Rows top to bottom, the leftmost dot in the highest of five bits.
  static const QMap<QChar, std::array<uint8_t, 7>> kGlyphs = {
      {u'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {u'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
      {u'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {u'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
      {u'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {u'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
      {u'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {u'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
      {u'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {u'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
      {u'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {u'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
      {u'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {u'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
      {u'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {u'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
      {u'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {u'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
  };
  // Keeps both the array index and the shift below in range; a position outside the 5 x 7 cell
  // counts as unlit.
  if (column < 0 || column > 4 || row < 0 || row > 6) return false;
  const auto it = kGlyphs.find(c.toUpper());
  // The end test comes first, so a missing glyph is never dereferenced. Column 0 tests bit 4 and
  // column 4 tests bit 0.
  return it != kGlyphs.end() && ((*it)[row] >> (4 - column)) & 1;
}

// Each character takes 6 columns, 5 of dots and 1 of gap, and the last gap is dropped: "ORVANE"
// gives 6 * 6 - 1 = 35. Empty text gives 0 instead of -1, so DotMatrixText draws nothing for it.
int DotMatrixColumns(const QString& text) { return text.isEmpty() ? 0 : int(text.size()) * 6 - 1; }

void DotMatrixText(QPainter& p, const QString& text, QPointF origin, qreal pitch, qreal radius, const QColor& colour,
                   qreal dimLevel) {
  const int columns = DotMatrixColumns(text);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < columns; ++col) {
      // Column 5 of each group of six is the gap between glyphs. The dropped last gap also keeps
      // the index in range: for "LED" the last column is 16, and 16 / 6 is character 2.
      const bool lit = col % 6 < 5 && GlyphDot(text[col / 6], col % 6, row);
      // The first and last dot centres lie (columns - 1) * pitch apart; callers that centre the
      // text rely on this distance.
      LedDot(p, origin + QPointF(col * pitch, row * pitch), radius, colour, lit ? 1.0 : dimLevel);
    }
}

QFont PictureFont(int pixelSize, int weight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The system's family follows as the fallback where DejaVu Sans is not installed.
  font.setFamilies({QStringLiteral("DejaVu Sans"), font.family()});
  // A size in pixels, not points, keeps the text in proportion to pictures of fixed pixel size,
  // whatever the screen's resolution.
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Weight(weight));
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

void SoftShadow(QPainter& p, const QRectF& r, qreal radius, int spread, int alphaPerLayer) {
  p.save();
  p.setBrush(Qt::NoBrush);
  // Goes from the faint outermost outline inward to the darkest. With spread 14 and 30 per layer,
  // the alpha runs from 30 * 1 / 14 = 2 up to 30. The inside of r is not filled, so the caller
  // draws its shape over it. A spread of 0 draws nothing and never reaches the division.
  for (int i = spread; i >= 1; --i) {
    const int alpha = alphaPerLayer * (spread - i + 1) / spread;
    p.setPen(QPen(QColor(0, 0, 0, alpha), 1.0));
    p.drawRoundedRect(r.adjusted(-i, -i, i, i), radius + i, radius + i);
  }
  p.restore();
}

}  // namespace pictures

namespace {

using namespace pictures;

QImage Splash() {
  QImage img(620, 420, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The margins around the card hold its shadow: moved down by 5 and spread by 14, it reaches y =
  // 398 + 5 + 14 = 417 of 420 and x = 598 + 14 = 612 of 620. A larger spread or offset would be
  // cut off at the picture's edge.
  const QRectF card(22, 16, 576, 382);
  SoftShadow(p, card.translated(0, 5), 26, 14, 30);

  QPainterPath shape;
  shape.addRoundedRect(card, 26, 26);
  QLinearGradient back(card.topLeft(), card.bottomRight());
  back.setColorAt(0, QColor(9, 22, 48));
  back.setColorAt(0.55, QColor(16, 48, 96));
  back.setColorAt(1, QColor(10, 96, 150));
  p.fillPath(shape, back);

  p.save();
  // The clip keeps the dots and the light inside the rounded corners. It ends with the restore
  // below, before the display is drawn.
  p.setClipPath(shape);
  // A quiet field of unlit LEDs with a soft wave of light running through it.
  for (qreal y = card.top() + 14; y < card.bottom(); y += 14)
    for (qreal x = card.left() + 14; x < card.right(); x += 14) {
      // Both factors stay in 0..1, so the alpha set below runs from 0.05 to at most 0.21. The fade
      // weakens the wave toward the bottom of the card.
      const qreal wave = 0.5 + 0.5 * std::sin(x / 70.0 + y / 45.0);
      const qreal fade = std::clamp<qreal>(1.0 - (y - card.top()) / card.height(), 0, 1);
      QColor c(90, 190, 255);
      c.setAlphaF(0.05 + 0.16 * wave * fade);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QPointF(x, y), 2.2, 2.2);
    }
  // Light from the top left.
  QRadialGradient light(card.left() + 80, card.top() + 40, 420);
  light.setColorAt(0, QColor(255, 255, 255, 46));
  light.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(card, light);
  p.restore();

  // The LED display with the program's name.
  const QString name = QStringLiteral("ORVANE");
  const qreal pitch = 12;
  // For 35 columns this is 36 * 12 + 24 = 456, which leaves 24 pixels between the outer dot
  // centres and the bezel on both sides.
  const qreal width = (DotMatrixColumns(name) + 1) * pitch + 24;
  const QRectF bezel(card.center().x() - width / 2, 104, width, 7 * pitch + 34);
  p.setPen(QPen(QColor(120, 170, 220, 120), 1.2));
  p.setBrush(QColor(4, 8, 16, 235));
  p.drawRoundedRect(bezel, 10, 10);
  // The first dot centre is 12 + 12 = 24 from the left and 17 + 6 = 23 from the top. The last is
  // 24 + 34 * 12 = 432 across and 23 + 72 = 95 down, so the margins match in a bezel of 456 x 118.
  // A change of pitch or padding has to be made in the bezel's size too.
  DotMatrixText(p, name, bezel.topLeft() + QPointF(12 + pitch, 17 + pitch / 2), pitch, 4.3, QColor(255, 172, 40), 0.12);

  // A strip of red, green and blue light under the display.
  const qreal stripY = bezel.bottom() + 26;
  const QColor rgb[3] = {QColor(255, 70, 70), QColor(70, 230, 120), QColor(70, 150, 255)};
  for (int i = 0; i < 3; ++i) {
    // Three pieces of 52 with gaps of 6 make 168, and starting 84 left of the centre puts the
    // strip in the middle.
    const QRectF seg(card.center().x() - 84 + i * 58, stripY, 52, 4);
    QLinearGradient g(seg.topLeft(), seg.topRight());
    g.setColorAt(0, rgb[i].darker(140));
    g.setColorAt(0.5, rgb[i]);
    g.setColorAt(1, rgb[i].darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(seg, 2, 2);
  }

  p.setPen(QColor(214, 230, 248));
  p.setFont(PictureFont(24, QFont::Light));
  p.drawText(QRectF(card.left(), stripY + 18, card.width(), 34), Qt::AlignCenter, QStringLiteral("LED Display Studio"));
  p.setPen(QColor(150, 184, 220));
  p.setFont(PictureFont(13));
  p.drawText(QRectF(card.left(), card.bottom() - 40, card.width() - 28, 20), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Version 6.0"));

  // The outline comes last, so that it lies over the edges of the fill and the dot field.
  p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  return img;
}

// Twelve frames of 80 ms make a turn of 960 ms. Frames and delays are appended together, so one
// index serves both lists.
Animation BusyAnimation() {
  Animation a;
  constexpr int kFrames = 12;
  const QPointF centre(100, 86);
  for (int frame = 0; frame < kFrames; ++frame) {
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 200);
    back.setColorAt(0, QColor(62, 62, 66));
    back.setColorAt(1, QColor(45, 45, 45));
    // Covers the whole frame, which matters because a new QImage starts with undefined pixels.
    p.fillRect(img.rect(), back);
    p.setPen(QPen(QColor(255, 255, 255, 18), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 58, 58);
    for (int k = 0; k < kFrames; ++k) {
      // Subtracting 90 degrees puts dot 0 at the top. As y grows downward, higher k runs
      // clockwise, 30 degrees a step.
      const qreal angle = (k * 30.0 - 90.0) * M_PI / 180.0;
      // How many steps dot k trails the bright one; adding kFrames keeps the remainder from going
      // negative. In frame 1, dot 11 gives (1 - 11 + 12) % 12 = 2, hence level 1 - 2 / 7 = 0.71.
      // From 7 steps on, a dot rests at the 0.1 floor below.
      const int behind = (frame - k + kFrames) % kFrames;
      const qreal level = behind < 7 ? 1.0 - behind / 7.0 : 0.0;
      LedDot(p, centre + QPointF(44 * std::cos(angle), 44 * std::sin(angle)), 6.5, QColor(255, 176, 48),
             std::max<qreal>(level, 0.1));
    }
    // Three small LEDs in the middle, red, green and blue in turn.
    const QColor rgb[3] = {QColor(255, 70, 70), QColor(70, 230, 120), QColor(70, 150, 255)};
    // Each colour is lit for four frames, so the three take exactly one turn and the loop closes
    // without a jump.
    for (int i = 0; i < 3; ++i)
      LedDot(p, centre + QPointF((i - 1) * 14, 0), 3.5, rgb[i], (frame / 4) % 3 == i ? 1.0 : 0.15);
    a.frames.push_back(img);
    a.delays.push_back(80);
  }
  return a;
}

// The skin indexes the tables unchecked and must be 0..2; Make passes just these.
QImage BannerStrip(int skin) {
  static const QColor kTop[3] = {QColor(236, 246, 254), QColor(255, 240, 243), QColor(58, 58, 58)};
  static const QColor kBottom[3] = {QColor(186, 222, 248), QColor(252, 196, 206), QColor(22, 22, 22)};
  QImage img(1, 81, QImage::Format_RGB32);
  // Dividing by 80, not 81, makes the last row exactly the bottom colour.
  for (int y = 0; y < 81; ++y) img.setPixel(0, y, Mix(kTop[skin], kBottom[skin], y / 80.0).rgb());
  return img;
}

// A night city by the water with an LED screen on its tallest building.
QImage AboutPicture() {
  constexpr int W = 341, H = 225, kHorizon = 150;
  QImage upper(W, kHorizon, QImage::Format_RGB32);
  {
    // The inner block ends this painter before the finished upper half is copied and its pixels
    // are read for the reflection.
    QPainter p(&upper);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0, QColor(8, 14, 42));
    sky.setColorAt(0.6, QColor(34, 40, 104));
    sky.setColorAt(1, QColor(112, 78, 150));
    p.fillRect(upper.rect(), sky);
    // A fixed seed gives the same sky on each run. Every Unit call moves the sequence on, so
    // adding or removing one changes the stars after it.
    Lcg rnd(7);
    for (int i = 0; i < 70; ++i) {
      const QPointF s(rnd.Unit() * W, rnd.Unit() * 90);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 60 + int(rnd.Unit() * 160)));
      p.drawEllipse(s, 0.7 + rnd.Unit() * 0.7, 0.7 + rnd.Unit() * 0.7);
    }
    QRadialGradient moon(QPointF(282, 34), 26);
    moon.setColorAt(0, QColor(255, 248, 226));
    // The two close stops form the moon's edge: the disc ends between 0.38 and 0.42 of 26, about
    // 10 pixels out, and the glow fades from there to the full radius.
    moon.setColorAt(0.38, QColor(255, 244, 214));
    moon.setColorAt(0.42, QColor(255, 236, 190, 90));
    moon.setColorAt(1, QColor(255, 236, 190, 0));
    p.setBrush(moon);
    p.drawEllipse(QPointF(282, 34), 26, 26);

    // Buildings: x, width, height; the fourth carries the LED screen.
    struct B {
      int x, w, h;
    };
    const B far[] = {{0, 30, 44},   {26, 22, 60},  {44, 34, 38},  {80, 20, 70},
                     {232, 26, 64}, {254, 40, 46}, {290, 22, 72}, {308, 33, 52}};
    for (const B& b : far) p.fillRect(QRect(b.x, kHorizon - b.h, b.w, b.h), QColor(30, 30, 72));
    // Painted after the far row and in a darker colour, so these stand in front of it.
    const B near[] = {{6, 36, 30},   {40, 28, 48},  {66, 32, 36}, {98, 148, 92},
                      {248, 30, 40}, {276, 26, 56}, {300, 41, 34}};
    Lcg win(11);
    for (const B& b : near) {
      const QRect r(b.x, kHorizon - b.h, b.w, b.h);
      p.fillRect(r, QColor(14, 16, 40));
      // Windows of 3 x 3 on a grid of 6 x 7, held back from the walls' ends so that none spills
      // over. About 28% are lit; a lit one draws a second random number for its brightness.
      for (int y = r.top() + 5; y < r.bottom() - 3; y += 7)
        for (int x = r.left() + 4; x < r.right() - 3; x += 6)
          if (win.Unit() < 0.28) p.fillRect(QRect(x, y, 3, 3), QColor(255, 214, 120, 150 + int(win.Unit() * 100)));
    }
    // The LED screen.
    const QString name = QStringLiteral("ORVANE");
    const qreal pitch = 3.6;
    // The outer dot centres are 34 * 3.6 = 122.4 apart, with 7 added on each side: 136.4. From x =
    // 108 the screen ends at 244.4, inside the fourth building, which spans 98 to 246. Being drawn
    // after the windows, it covers those behind it.
    const QRectF bezel(108, 66, (DotMatrixColumns(name) - 1) * pitch + 14, 7 * pitch + 10);
    p.setPen(QPen(QColor(90, 100, 140), 1));
    p.setBrush(QColor(4, 4, 10));
    p.drawRect(bezel);
    DotMatrixText(p, name, bezel.topLeft() + QPointF(7, 5 + pitch / 2), pitch, 1.3, QColor(255, 170, 40), 0.1);
  }
  QImage img(W, H, QImage::Format_RGB32);
  QPainter p(&img);
  p.drawImage(0, 0, upper);
  // The water mirrors the city, darker and bluer, with a few bright ripples.
  for (int y = kHorizon; y < H; ++y) {
    // Two rows up for each row down, so 75 rows of water reflect the 150 above: y = 150 reads row
    // 149, y = 151 row 147 and y = 224 row 1. The lower bound guards the index if the proportions
    // change.
    const int src = std::max(0, kHorizon - 1 - (y - kHorizon) * 2);
    const qreal depth = qreal(y - kHorizon) / (H - kHorizon);
    // Both images are Format_RGB32, 32 bits a pixel, so a scan line can be read and written as
    // QRgb; another format would break these casts.
    const QRgb* from = reinterpret_cast<const QRgb*>(upper.constScanLine(src));
    QRgb* to = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < W; ++x) {
      // The share of dark blue grows from 0.45 at the horizon to nearly 0.8 at the bottom edge.
      const QColor c = Mix(QColor(from[x]), QColor(6, 18, 48), 0.45 + 0.35 * depth);
      to[x] = c.rgb();
    }
  }
  p.setRenderHint(QPainter::Antialiasing);
  Lcg shimmer(3);
  for (int i = 0; i < 26; ++i) {
    // Keeps the ripples between y = 154 and 221, clear of the horizon and the bottom edge. One
    // that runs past the right side is clipped by the painter.
    const qreal y = kHorizon + 4 + shimmer.Unit() * (H - kHorizon - 8);
    const qreal x = shimmer.Unit() * W;
    p.setPen(QPen(QColor(255, 220, 170, 40 + int(shimmer.Unit() * 60)), 1));
    p.drawLine(QPointF(x, y), QPointF(x + 8 + shimmer.Unit() * 20, y));
  }
  // Drawn last, over the seam between the city and its reflection.
  p.fillRect(QRect(0, kHorizon, W, 1), QColor(140, 120, 180));
  return img;
}

// The guide page's greeting: a small LED screen that smiles, and a speech
// bubble.
QImage GuideGreeting() {
  QImage img(200, 94, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF screen(4, 10, 76, 76);
  p.setPen(QPen(QColor(40, 90, 150), 2));
  p.setBrush(QColor(10, 16, 28));
  p.drawRoundedRect(screen, 12, 12);
  // One character a dot, '1' for lit. Dots 8 apart starting at 14 end at 14 + 6 * 8 = 62 of 76, so
  // the face is centred on the screen.
  static const char* kFace[7] = {"0000000", "0100010", "0100010", "0000000", "1000001", "0100010", "0011100"};
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c)
      LedDot(p, screen.topLeft() + QPointF(14 + c * 8, 14 + r * 8), 2.8, QColor(255, 180, 40),
             kFace[r][c] == '1' ? 1.0 : 0.12);

  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(96, 14, 100, 58), 16, 16);
  QPainterPath tail;
  tail.moveTo(100, 44);
  tail.lineTo(84, 58);
  tail.lineTo(108, 54);
  tail.closeSubpath();
  // Joining the tail to the bubble gives one outline; drawn separately, the border would cross the
  // place where they meet.
  bubble = bubble.united(tail);
  QLinearGradient g(0, 14, 0, 72);
  g.setColorAt(0, QColor(88, 174, 240));
  g.setColorAt(1, QColor(38, 120, 206));
  p.setPen(QPen(QColor(30, 96, 170), 1.2));
  p.setBrush(g);
  p.drawPath(bubble);
  for (int i = 0; i < 3; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(128 + i * 18, 43), 5, 5);
  }
  return img;
}

// The guide page's picture: an LED screen on its stand, fed by a computer.
QImage GuideScreen() {
  QImage img(220, 258, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Ground shadow.
  QRadialGradient ground(QPointF(110, 238), 100);
  ground.setColorAt(0, QColor(0, 0, 0, 60));
  ground.setColorAt(1, QColor(0, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(ground);
  p.drawEllipse(QPointF(110, 238), 100, 14);
  // Stand.
  QLinearGradient metal(0, 0, 12, 0);
  metal.setColorAt(0, QColor(120, 130, 146));
  metal.setColorAt(1, QColor(70, 78, 92));
  // The legs begin at y = 110, while the screen drawn next reaches down to 118 and hides their
  // tops.
  for (qreal x : {50.0, 158.0}) {
    p.setBrush(metal);
    p.drawRect(QRectF(x, 110, 12, 124));
  }
  // Screen.
  const QRectF screen(14, 18, 192, 100);
  p.setPen(QPen(QColor(40, 46, 58), 3));
  p.setBrush(QColor(8, 10, 16));
  p.drawRoundedRect(screen, 6, 6);
  const qreal pitch = 8.2;
  // Measured between the outer dot centres, (17 - 1) * 8.2 = 131.2, because DotMatrixText takes
  // the centre of its first dot as origin. The text therefore starts at 110 - 65.6 = 44.4.
  const qreal textWidth = (DotMatrixColumns(QStringLiteral("LED")) - 1) * pitch;
  DotMatrixText(p, QStringLiteral("LED"), QPointF(screen.center().x() - textWidth / 2, screen.top() + 25), pitch, 3.0,
                QColor(255, 70, 60), 0.1);
  // Computer with a line of light to the screen.
  const QRectF laptop(118, 186, 84, 48);
  p.setPen(QPen(QColor(86, 170, 240, 200), 2, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  QPainterPath cable;
  cable.moveTo(160, 186);
  cable.cubicTo(160, 160, 110, 150, 110, 120);
  p.drawPath(cable);
  p.setPen(QPen(QColor(60, 70, 86), 2));
  p.setBrush(QColor(222, 230, 240));
  p.drawRoundedRect(laptop.adjusted(8, 0, -8, -12), 4, 4);
  QLinearGradient lcd(0, laptop.top(), 0, laptop.bottom() - 12);
  lcd.setColorAt(0, QColor(90, 176, 246));
  lcd.setColorAt(1, QColor(40, 110, 200));
  p.setPen(Qt::NoPen);
  p.setBrush(lcd);
  // Inset by 5 pixels on each side from the lid drawn above, whose own insets are 8 at the sides
  // and 12 at the bottom.
  p.drawRect(laptop.adjusted(13, 5, -13, -17));
  p.setBrush(QColor(150, 160, 176));
  p.drawRoundedRect(QRectF(laptop.left(), laptop.bottom() - 12, laptop.width(), 8), 3, 3);
  return img;
}

QImage IconPicture(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The icon is laid out on a 64 x 64 grid and drawn afresh at each size instead of being scaled
  // from one bitmap. At 16 pixels, s is 0.25 and the ring's dots stand 2 pixels apart.
  const qreal s = size / 64.0;
  const QRectF box(2 * s, 2 * s, 60 * s, 60 * s);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(46, 140, 226));
  g.setColorAt(1, QColor(18, 72, 150));
  // Below 64 pixels the scaled border would be thinner than a pixel, so its width is held at 1.
  p.setPen(QPen(QColor(12, 50, 110), std::max<qreal>(1.0, s)));
  p.setBrush(g);
  p.drawRoundedRect(box, 12 * s, 12 * s);
  static const char* kRing[5] = {"01110", "10001", "10001", "10001", "01110"};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      LedDot(p, QPointF((16 + c * 8) * s, (16 + r * 8) * s), 3.2 * s, QColor(255, 184, 48),
             kRing[r][c] == '1' ? 1.0 : 0.25);
  return img;
}

// The status bar's link marks, 16 x 16: 191 network (three linked
// computers), 193 serial port (a nine-pin plug), 192 USB disk (a stick), 860
// WiFi (a dot under three arcs).
QImage LinkPicture(int id) {
  QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(28, 84, 160), light(120, 180, 240);
  switch (id) {
    case 191: {
      p.setPen(QPen(ink, 1.2));
      p.drawLine(QPointF(8, 5), QPointF(8, 9));
      p.drawLine(QPointF(3.5, 9), QPointF(12.5, 9));
      p.drawLine(QPointF(3.5, 9), QPointF(3.5, 11));
      p.drawLine(QPointF(12.5, 9), QPointF(12.5, 11));
      p.setBrush(light);
      // The boxes come after the lines, so their borders cover the line ends that touch them.
      for (const QRectF& box : {QRectF(5, 0.5, 6, 4.5), QRectF(0.5, 11, 6, 4.5), QRectF(9.5, 11, 6, 4.5)})
        p.drawRect(box);
      break;
    }
    case 193: {
      QPainterPath plug;
      plug.moveTo(0.5, 4);
      plug.lineTo(15.5, 4);
      plug.lineTo(13, 12);
      plug.lineTo(3, 12);
      plug.closeSubpath();
      p.setPen(QPen(ink, 1.2));
      p.setBrush(light);
      p.drawPath(plug);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(3.5 + 2.25 * i, 6.5), 0.9, 0.9);
      // The row of four starts about half a step (1.1 of 2.25) further in, so its pins sit between
      // those of the row of five.
      for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(4.6 + 2.25 * i, 9.5), 0.9, 0.9);
      break;
    }
    case 192: {
      p.setPen(QPen(ink, 1.2));
      p.setBrush(QColor(200, 206, 214));
      p.drawRect(QRectF(5, 0.5, 6, 5));
      p.setBrush(light);
      p.drawRoundedRect(QRectF(3, 5.5, 10, 10), 2, 2);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRect(QRectF(6.5, 2, 1, 1.5));
      p.drawRect(QRectF(8.5, 2, 1, 1.5));
      break;
    }
    case 860: {
      p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
      for (int r = 1; r <= 3; ++r) {
        const qreal d = 3.8 * r;
        // Qt counts arc angles in sixteenths of a degree, from three o'clock counterclockwise: 45
        // * 16 with a span of 90 * 16 is the quarter facing up. The radii 3.8, 7.6 and 11.4 share
        // the dot's centre (8, 13).
        p.drawArc(QRectF(8 - d, 13 - d, 2 * d, 2 * d), 45 * 16, 90 * 16);
      }
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawEllipse(QPointF(8, 13), 1.6, 1.6);
      break;
    }
    default: return {};
  }
  return img;
}

QImage Make(int id) {
  switch (id) {
    case 191:
    case 192:
    case 193:
    case 860: return LinkPicture(id);
    case 505:
      return MsgBoxLook(0, false);
    case 507:
      // An overlay is cut from the whole look drawn lit, so it fits pixel for pixel when laid on
      // the unlit background at the same place. The rectangle, here and in the other overlay
      // cases, must stay equal to the one that the look lights up.
      return MsgBoxLook(0, true).copy(37, 26, 55, 33);
    case 643:
      return MsgBoxLook(1, false);
    case 646:
      return MsgBoxLook(1, true).copy(59, 36, 39, 12);
    case 642:
      return MsgBoxLook(2, false);
    case 641:
      return MsgBoxLook(2, true).copy(80, 50, 24, 16);
    case 644:
      return MsgBoxLook(3, false);
    case 645:
      return MsgBoxLook(3, true).copy(102, 102, 69, 26);
    case 647:
      return MsgBoxLook(4, false);
    case 495:
      return Splash();
    case 831:
      return BannerStrip(0);
    case 830:
      return BannerStrip(1);
    case 834:
      return BannerStrip(2);
    case 533:
      return AboutPicture();
    case 178:
      return GuideGreeting();
    case 179:
      return GuideScreen();
    default:
      return {};
  }
}

}  // namespace

QImage ResourcePicture(int id) {
  static QMap<int, QImage> cache;
  const auto it = cache.constFind(id);
  if (it != cache.constEnd()) return *it;
  const QImage img = Make(id);
  // A null picture is not kept, so unknown numbers do not fill the map. QImage shares its data
  // until written to, so returning a copy is cheap and a caller's changes do not reach the kept
  // one.
  if (!img.isNull()) cache.insert(id, img);
  return img;
}

QImage MsgBoxBackground(int look, QSize size) {
  // Indexed by look; the order must match the look numbers that Make passes to MsgBoxLook for
  // these resources.
  static constexpr int kBackgrounds[5] = {505, 643, 642, 644, 647};
  if (look < 0 || look > 4) look = 0;
  // A smaller box gets the full 500 x 260 picture too. Exceeding either limit draws the look anew
  // at each call, with the other side raised to its minimum: 620 x 200 yields 620 x 260.
  if (size.width() <= 500 && size.height() <= 260) return ResourcePicture(kBackgrounds[look]);
  return MsgBoxLook(look, false, size);
}

const Animation& ResourceAnimation(int id) {
  static const Animation kNone;
  if (id != 475) return kNone;
  // Built at the first request for 475, since other numbers return before this line. Both statics
  // outlive the call, so the returned reference stays valid.
  static const Animation kBusy = BusyAnimation();
  return kBusy;
}

QIcon ProgramIcon() {
  static QIcon icon;
  // Fills the icon at the first call; later calls find it non-null and skip the drawing. QPixmap
  // needs the QGuiApplication to exist by then.
  if (icon.isNull())
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(IconPicture(size)));
  return icon;
}

// A COLORREF holds red in its low byte, the reverse of QRgb, so the bytes are swapped: 0xFEFAF6
// becomes red 0xF6, green 0xFA and blue 0xFE.
QRgb MsgBoxColorKeyRgb() { return qRgb(kMsgBoxColorKey & 0xFF, (kMsgBoxColorKey >> 8) & 0xFF, kMsgBoxColorKey >> 16); }

}  // namespace orvane
