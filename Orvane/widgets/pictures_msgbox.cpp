// The five looks of the message box: 500 x 260 backgrounds whose outside is
// the colour key, each with a small part that lights up (the overlay) in
// looks 0 to 3. The message's icon goes to (200, 110), its text to the
// rectangle (240, 115)-(470, 215) and the buttons to y = 220..244 from
// x = 260 on, so every look keeps that part light and plain. A box that
// grows for a long text has its look drawn at its size: what stands at the
// top left stays, the card, its bands and the panel of the text grow, and
// what sits at the bottom moves down with the bottom edge.
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "widgets/pictures.h"
#include "widgets/pictures_draw.h"

namespace orvane::pictures {
namespace {

constexpr int kWidth = 500, kHeight = 260;

// The size of the picture being drawn (the look's own 500 x 260, or more).
struct Size {
  int w = kWidth, h = kHeight;
};

void Title(QPainter& p, const QPointF& baseline, int pixelSize, const QColor& colour) {
  p.save();
  p.setPen(colour);
  p.setFont(PictureFont(pixelSize, QFont::DemiBold));
  p.drawText(baseline, QStringLiteral("Orvane"));
  p.restore();
}

// Fills the shape with a vertical gradient from top (at y = from) to bottom
// (at the picture's bottom edge).
void FillDown(QPainter& p, const Size& s, const QPainterPath& shape, qreal from, const QColor& top,
              const QColor& bottom) {
  QLinearGradient body(0, from, 0, s.h);
  body.setColorAt(0, top);
  body.setColorAt(1, bottom);
  p.fillPath(shape, body);
}

// The whole picture as a card with rounded corners, filled downward.
QPainterPath Card(QPainter& p, const Size& s, qreal radius, const QColor& top, const QColor& bottom) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(1.5, 1.5, s.w - 3, s.h - 3), radius, radius);
  FillDown(p, s, shape, 0, top, bottom);
  return shape;
}

// A grid of LEDs filling r, cols x rows, lit by the pattern.
template <typename Pattern>
void LedGrid(QPainter& p, const QRectF& r, int cols, int rows, qreal radius, const QColor& colour, bool lit,
             Pattern pattern) {
  p.fillRect(r, QColor(6, 8, 12));
  const qreal px = r.width() / cols, py = r.height() / rows;
  p.save();
  p.setClipRect(r);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      LedDot(p, QPointF(r.left() + (col + 0.5) * px, r.top() + (row + 0.5) * py), radius, colour,
             lit && pattern(col, row) ? 1.0 : 0.14);
  p.restore();
}

// Look 0: a blue header with a wave, an LED panel whose dots light up.
void Azure(QPainter& p, const Size& s, bool lit) {
  const QPainterPath shape = Card(p, s, 16, QColor(255, 255, 255), QColor(224, 238, 251));
  const qreal x = s.w / qreal(kWidth);  // the waves stretch with the width

  p.save();
  p.setClipPath(shape);
  QPainterPath header;
  header.moveTo(0, 0);
  header.lineTo(s.w, 0);
  header.lineTo(s.w, 64);
  header.cubicTo(390 * x, 104, 220 * x, 58, 0, 96);
  header.closeSubpath();
  QLinearGradient hg(0, 0, s.w, 90);
  hg.setColorAt(0, QColor(18, 84, 156));
  hg.setColorAt(1, QColor(66, 164, 232));
  p.fillPath(header, hg);
  QPainterPath sheen;
  sheen.moveTo(0, 0);
  sheen.lineTo(s.w, 0);
  sheen.lineTo(s.w, 22);
  sheen.cubicTo(330 * x, 44, 170 * x, 20, 0, 40);
  sheen.closeSubpath();
  p.fillPath(sheen, QColor(255, 255, 255, 26));
  // Faint LEDs in the free corner under the header.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c) {
      const qreal fade = 1.0 - (r + c) / 16.0;
      QColor dot(64, 150, 222, int(10 + 40 * fade * fade));
      p.setPen(Qt::NoPen);
      p.setBrush(dot);
      p.drawEllipse(QPointF(26 + c * 17, 118 + r * 17), 3.2, 3.2);
    }
  p.restore();
  p.setPen(QPen(QColor(40, 110, 176), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);

  // The LED panel; its screen (37, 26, 55, 33) is the overlay.
  p.setPen(QPen(QColor(150, 200, 240), 1));
  p.setBrush(QColor(12, 30, 52));
  p.drawRoundedRect(QRectF(30.5, 19.5, 69, 47), 6, 6);
  LedGrid(p, QRectF(37, 26, 55, 33), 11, 6, 1.8, QColor(255, 176, 40), lit, [](int col, int row) {
    const int level = 1 + int(2.5 + 2.5 * std::sin(col * 0.9));
    return 6 - row <= level;
  });
  Title(p, QPointF(116, 56), 30, Qt::white);
}

// Look 1: a rose folder whose tab holds three signal lights.
void Rose(QPainter& p, const Size& s, bool lit) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(1.5, 40.5, s.w - 3, s.h - 42), 14, 14);
  QPainterPath tab;
  tab.addRoundedRect(QRectF(12.5, 1.5, 232, 70), 14, 14);
  shape = shape.united(tab);
  FillDown(p, s, shape, 40, QColor(255, 255, 255), QColor(253, 236, 240));

  p.save();
  p.setClipPath(shape);
  QLinearGradient band(0, 0, s.w, 0);
  band.setColorAt(0, QColor(206, 46, 86));
  band.setColorAt(1, QColor(244, 112, 138));
  p.fillRect(QRectF(0, 0, s.w, 64), band);
  p.fillRect(QRectF(0, 0, s.w, 20), QColor(255, 255, 255, 22));
  // Soft circles in the free corner.
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 5; ++i) {
    p.setPen(QPen(QColor(226, 92, 122, 34 - i * 5), 10));
    p.drawEllipse(QPointF(40, s.h - 10), 60 + i * 26, 60 + i * 26);
  }
  p.restore();
  p.setPen(QPen(QColor(180, 40, 76), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);

  // Signal lights (59, 36, 39, 12): red, amber, green.
  p.fillRect(QRectF(59, 36, 39, 12), QColor(120, 20, 46));
  const QColor lights[3] = {QColor(255, 64, 64), QColor(255, 190, 40), QColor(80, 240, 120)};
  p.save();
  p.setClipRect(QRectF(59, 36, 39, 12));
  for (int i = 0; i < 3; ++i) LedDot(p, QPointF(65.5 + i * 13, 42), 4.6, lights[i], lit ? 1.0 : 0.2);
  p.restore();
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawRoundedRect(QRectF(24.5, 30.5, 26, 24), 4, 4);
  p.fillRect(QRectF(29, 35, 17, 11), QColor(255, 255, 255, 170));
  p.fillRect(QRectF(35, 47, 5, 4), QColor(255, 255, 255, 170));
  Title(p, QPointF(112, 48), 24, Qt::white);
}

// Look 2: a teal card with a round emblem: a controller with a status light.
void Teal(QPainter& p, const Size& s, bool lit) {
  QPainterPath card;
  card.addRoundedRect(QRectF(30.5, 34.5, s.w - 32, s.h - 36), 14, 14);
  QPainterPath badge;
  badge.addEllipse(QPointF(66, 62), 60, 60);
  const QPainterPath shape = card.united(badge);
  FillDown(p, s, shape, 34, QColor(255, 255, 255), QColor(226, 246, 241));

  p.save();
  p.setClipPath(card);
  QLinearGradient band(0, 0, s.w, 0);
  band.setColorAt(0, QColor(14, 130, 118));
  band.setColorAt(1, QColor(56, 196, 168));
  p.fillRect(QRectF(0, 0, s.w, 72), band);
  p.setPen(QPen(QColor(30, 160, 140, 40), 1.4));
  p.setBrush(Qt::NoBrush);
  const qreal low = s.h - kHeight;  // the waves keep to the bottom edge
  for (int i = 0; i < 7; ++i) {
    QPainterPath wave;
    wave.moveTo(30, low + 200 + i * 9);
    wave.cubicTo(80, low + 170 + i * 9, 130, low + 240 + i * 9, 190, low + 196 + i * 9);
    p.drawPath(wave);
  }
  p.restore();
  p.setPen(QPen(QColor(10, 110, 98), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);

  QRadialGradient disc(QPointF(50, 40), 90);
  disc.setColorAt(0, QColor(70, 210, 184));
  disc.setColorAt(1, QColor(10, 120, 108));
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(disc);
  p.drawEllipse(QPointF(66, 62), 55, 55);
  // The controller: a dark board with LEDs; its status light is (80, 50, 24, 16).
  p.setPen(QPen(QColor(200, 240, 232), 1));
  p.setBrush(QColor(14, 40, 40));
  p.drawRoundedRect(QRectF(26.5, 42.5, 84, 40), 6, 6);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) LedDot(p, QPointF(36 + c * 10, 53 + r * 10), 2.4, QColor(120, 255, 220), 0.35);
  p.fillRect(QRectF(80, 50, 24, 16), QColor(14, 40, 40));
  p.save();
  p.setClipRect(QRectF(80, 50, 24, 16));
  QColor on(90, 255, 150);
  if (lit) {
    QRadialGradient glow(QPointF(92, 58), 14);
    glow.setColorAt(0, QColor(140, 255, 180, 200));
    glow.setColorAt(1, QColor(140, 255, 180, 0));
    p.fillRect(QRectF(80, 50, 24, 16), glow);
  }
  QLinearGradient pill(0, 53, 0, 63);
  pill.setColorAt(0, lit ? QColor(230, 255, 236) : QColor(40, 90, 60));
  pill.setColorAt(1, lit ? on : QColor(20, 60, 40));
  p.setPen(QPen(QColor(0, 0, 0, 90), 1));
  p.setBrush(pill);
  p.drawRoundedRect(QRectF(83.5, 53.5, 17, 9), 4.5, 4.5);
  p.restore();
  Title(p, QPointF(140, 60), 26, Qt::white);
}

// Look 3: a graphite frame around a light panel, with an LED marquee.
void Graphite(QPainter& p, const Size& s, bool lit) {
  const QRectF card(1.5, 1.5, s.w - 3, s.h - 3);  // its inner edge below
  const QPainterPath shape = Card(p, s, 12, QColor(52, 62, 78), QColor(26, 32, 42));
  p.save();
  p.setClipPath(shape);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 9; ++c) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(110, 210, 255, 14 + 5 * ((r + c) % 3)));
      p.drawEllipse(QPointF(24 + c * 17, 160 + r * 17), 3, 3);
    }
  p.restore();
  p.setPen(QPen(QColor(12, 16, 22), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.setPen(QPen(QColor(255, 255, 255, 30), 1));
  p.drawRoundedRect(card.adjusted(2, 2, -2, -2), 10, 10);

  // The message panel.
  p.setPen(QPen(QColor(14, 18, 24), 1));
  p.setBrush(QColor(245, 247, 250));
  p.drawRoundedRect(QRectF(186.5, 98.5, s.w - 198, s.h - 142), 8, 8);
  p.setPen(QPen(QColor(0, 0, 0, 30), 1));
  p.drawLine(QPointF(192, 100.5), QPointF(s.w - 18, 100.5));

  Title(p, QPointF(24, 50), 26, QColor(230, 236, 244));
  QLinearGradient accent(24, 0, 150, 0);
  accent.setColorAt(0, QColor(60, 200, 255));
  accent.setColorAt(1, QColor(60, 200, 255, 0));
  p.fillRect(QRectF(24, 60, 130, 2), accent);

  // The marquee (102, 102, 69, 26) in its bezel.
  p.setPen(QPen(QColor(90, 104, 124), 1));
  p.setBrush(QColor(10, 12, 16));
  p.drawRoundedRect(QRectF(95.5, 95.5, 82, 39), 5, 5);
  LedGrid(p, QRectF(102, 102, 69, 26), 12, 4, 2.0, QColor(80, 210, 255), lit,
          [](int col, int row) { return (col + (row < 2 ? row : 3 - row)) % 4 < 2; });
}

// Look 4: plain paper with a blue edge; nothing lights up.
void Paper(QPainter& p, const Size& s) {
  const QPainterPath shape = Card(p, s, 10, QColor(255, 255, 255), QColor(245, 248, 252));
  p.save();
  p.setClipPath(shape);
  QLinearGradient edge(0, 0, 0, s.h);
  edge.setColorAt(0, QColor(47, 128, 237));
  edge.setColorAt(1, QColor(86, 204, 242));
  p.fillRect(QRectF(0, 0, 9, s.h), edge);
  p.restore();
  p.setPen(QPen(QColor(190, 206, 224), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  Title(p, QPointF(30, 40), 18, QColor(80, 100, 126));
  p.fillRect(QRectF(30, 56, s.w - 60, 1), QColor(226, 233, 242));
}

}  // namespace

QImage MsgBoxLook(int look, bool lit, QSize size) {
  const Size s{std::max(size.width(), kWidth), std::max(size.height(), kHeight)};
  QImage art(s.w, s.h, QImage::Format_ARGB32_Premultiplied);
  art.fill(Qt::transparent);
  {
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    switch (look) {
      case 0:
        Azure(p, s, lit);
        break;
      case 1:
        Rose(p, s, lit);
        break;
      case 2:
        Teal(p, s, lit);
        break;
      case 3:
        Graphite(p, s, lit);
        break;
      default:
        Paper(p, s);
        break;
    }
  }
  // On the colour key: what the drawing does not cover is the key; a covered
  // pixel that comes out in the key colour is moved off it by one step of
  // blue, so that it is not cut out of the window.
  const QRgb key = MsgBoxColorKeyRgb();
  QImage img(s.w, s.h, QImage::Format_RGB32);
  img.fill(key);
  {
    QPainter p(&img);
    p.drawImage(0, 0, art);
  }
  for (int y = 0; y < s.h; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(art.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < s.w; ++x)
      if (qAlpha(from[x]) != 0 && (to[x] | 0xFF000000u) == (key | 0xFF000000u))
        to[x] = qRgb(qRed(key), qGreen(key), qBlue(key) - 1);
  }
  return img;
}

}  // namespace orvane::pictures
