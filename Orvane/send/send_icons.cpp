/*
 * Paints the small pictures of the send pages with QPainter instead of loading image files.
 * SendIcon looks a number up in a table that lives as long as the program and calls Draw only on
 * the first request for it. Draw picks the side in pixels from the number, clears a pixmap to
 * transparent and hands it to one of the shape helpers. The helpers take their measures as
 * fractions of the side, so one shape serves several sizes.
 */
#include "send/send_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvane {

namespace {

// A screen: a dark frame with a grid of lit dots, in a square of side s at
// (x, y).
void DrawScreen(QPainter& p, qreal x, qreal y, qreal s, QColor lit) {
  // The frame ends at 0.75 of the side, where the neck starts, and the foot ends at 0.92. With s =
  // 48 the frame is 43.2 wide and 26.4 high.
  const QRectF frame(x + s * 0.05, y + s * 0.2, s * 0.9, s * 0.55);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawRoundedRect(frame, s * 0.06, s * 0.06);
  p.setBrush(QColor(0x50, 0x50, 0x50));
  p.drawRect(QRectF(x + s * 0.42, y + s * 0.75, s * 0.16, s * 0.12));
  p.drawRect(QRectF(x + s * 0.28, y + s * 0.85, s * 0.44, s * 0.07));
  p.setBrush(lit);
  const int cols = 6, rows = 3;
  // The dots fill 84% of the frame's width and 70% of its height, which leaves margins of 0.08 and
  // 0.15 on either side. The + 0.5 below centres each dot in its cell.
  const qreal dx = frame.width() * 0.84 / cols, dy = frame.height() * 0.7 / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      p.drawEllipse(QPointF(frame.left() + frame.width() * 0.08 + dx * (c + 0.5),
                            frame.top() + frame.height() * 0.15 + dy * (r + 0.5)),
                    dx * 0.32, dy * 0.32);
}

void DrawSign(QPainter& p, int s, QChar sign, QColor colour) {
  p.setPen(QPen(colour, s * 0.14, Qt::SolidLine, Qt::RoundCap));
  const qreal c = s / 2.0, a = s * 0.28;
  // The minus is the plus without its upright, so both signs share this line.
  if (sign == u'+' || sign == u'-') p.drawLine(QPointF(c - a, c), QPointF(c + a, c));
  if (sign == u'+') p.drawLine(QPointF(c, c - a), QPointF(c, c + a));
  if (sign == u'e') {
    p.drawLine(QPointF(s * 0.25, s * 0.75), QPointF(s * 0.72, s * 0.28));
    p.setPen(QPen(colour, s * 0.06));
    p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.32, s * 0.8));
  }
}

// A USB stick: a body with its plug and a lit lamp.
void DrawUsbDisk(QPainter& p, int s) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xA0, 0xA8, 0xB0));
  p.drawRect(QRectF(s * 0.36, s * 0.05, s * 0.28, s * 0.22));
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawRect(QRectF(s * 0.42, s * 0.1, s * 0.05, s * 0.06));
  p.drawRect(QRectF(s * 0.53, s * 0.1, s * 0.05, s * 0.06));
  p.setBrush(QColor(0x20, 0x60, 0xC0));
  p.drawRoundedRect(QRectF(s * 0.26, s * 0.27, s * 0.48, s * 0.68), s * 0.08, s * 0.08);
  p.setBrush(QColor(0x40, 0xE0, 0x60));
  p.drawEllipse(QPointF(s * 0.5, s * 0.8), s * 0.06, s * 0.06);
}

// Two arrows chasing each other round a circle.
void DrawRefresh(QPainter& p, int s) {
  const QColor colour(0x20, 0x80, 0x30);
  p.setPen(QPen(colour, s * 0.12, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  const QRectF ring(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arcs
  // run from 30 to 150 and from 210 to 330 degrees, leaving a gap at the right and at the left for
  // the arrow heads.
  p.drawArc(ring, 30 * 16, 120 * 16);
  p.drawArc(ring, 210 * 16, 120 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (qreal sign : {1.0, -1.0}) {
    // The middle of the head's base, on the ring at 30 degrees for sign 1 and at 210 for -1: 0.866
    // is the cosine, and 0.15 is the radius 0.3 times the sine 0.5. With s = 16 and sign 1 this is
    // about (12.2, 5.6).
    const QPointF tip(s * 0.5 + sign * s * 0.3 * 0.866, s * 0.5 - sign * s * 0.15);
    QPainterPath head;
    head.moveTo(tip + QPointF(-sign * s * 0.16, 0));
    head.lineTo(tip + QPointF(sign * s * 0.16, 0));
    head.lineTo(tip + QPointF(0, sign * s * 0.18));
    head.closeSubpath();
    p.drawPath(head);
  }
}

QIcon Draw(int id) {
  int s = 32;
  if (id == 183 || id == 184) s = 48;
  if (id == 412 || id == 414 || id == 847 || id == 849 || id == 850) s = 16;
  if (id == 413) s = 24;
  if (id == 468) s = 16;
  QPixmap pm(s, s);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (id) {
    case 155:
    case 412:
    case 413:
      DrawScreen(p, 0, 0, s, QColor(0xFF, 0x60, 0x30));
      break;
    case 154:
    case 414:
      DrawScreen(p, 0, 0, s, QColor(0x30, 0xA0, 0xE0));
      break;
    case 183:
      DrawScreen(p, 0, 0, s, QColor(0x40, 0xD0, 0x60));
      break;
    case 184:
      // The second screen is drawn over the first and so stands in front. The negative y only
      // takes up the empty space above the frame, whose top still lies at 0.06 of the side.
      DrawScreen(p, s * 0.2, -s * 0.1, s * 0.8, QColor(0x40, 0x90, 0xF0));
      DrawScreen(p, 0, s * 0.15, s * 0.8, QColor(0x40, 0x90, 0xF0));
      break;
    case 847:
      DrawSign(p, s, u'+', QColor(0x20, 0x90, 0x30));
      break;
    case 849:
      DrawSign(p, s, u'e', QColor(0x30, 0x60, 0xB0));
      break;
    case 850:
      DrawSign(p, s, u'-', QColor(0xC0, 0x30, 0x30));
      break;
    case 418:
      DrawUsbDisk(p, s);
      break;
    case 468:
      DrawRefresh(p, s);
      break;
    default:
      return QIcon();
  }
  return QIcon(pm);
}

}  // namespace

QIcon SendIcon(int id) {
  static QHash<int, QIcon> made;
  auto it = made.find(id);
  // A number Draw does not know is stored too, as a null icon.
  if (it == made.end()) it = made.insert(id, Draw(id));
  return *it;
}

}  // namespace orvane
