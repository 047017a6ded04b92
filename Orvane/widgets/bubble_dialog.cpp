/*
 * Paints the bubble once into an image and uses that image both as the window's picture and as the
 * source of its shape. The constructor fixes size, picture and mask together, so none of them
 * changes later; only the position is worked out again, each time the dialog is shown. Derived
 * dialogs add their buttons through AddButton.
 */
#include "widgets/bubble_dialog.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "widgets/make_control.h"
#include "widgets/skin_draw.h"

namespace orvane {

CBubbleDialog::CBubbleDialog(QWidget* parent, int width, int height, int rightGap, int bottomGap,
                             BubbleColors colors)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), rightGap_(rightGap), bottomGap_(bottomGap) {
  setFixedSize(width, height);
  bubble_ = DrawBubble(width, height, colors);
  // Pixels are matched exactly against the key. The cut area also takes no pointer input, so a
  // click there does not reach the dialog.
  const QImage cut = bubble_.createMaskFromColor(common::RgbFromColorRef(kBubbleColorKey), Qt::MaskInColor);
  setMask(QBitmap::fromImage(cut));
}

QImage CBubbleDialog::DrawBubble(int w, int h, BubbleColors colors) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(common::RgbFromColorRef(kBubbleColorKey));
  // Drawn without smoothing: the key must stay exact where the bubble is not.
  QPainter p(&image);
  // Takes edges, not a width and height, followed by the two ends of the tail's base and its
  // point.
  const auto bubble = [](qreal x, qreal y, qreal right, qreal bottom, qreal tipX0, qreal tipX1, qreal tipX,
                         qreal tipY) {
    // Corner ellipses of 25 pixels across.
    QPainterPath body;
    body.addRoundedRect(QRectF(x, y, right - x, bottom - y), 12.5, 12.5);
    QPainterPath tip;
    // The base starts one pixel inside the body so that the shapes overlap and united() gives one
    // outline, with no line across the tail.
    tip.moveTo(tipX0, bottom - 1);
    tip.lineTo(tipX1, bottom - 1);
    tip.lineTo(tipX, tipY);
    tip.closeSubpath();
    return body.united(tip);
  };
  const QColor shadow(0x78, 0x78, 0x78);
  p.setPen(shadow);
  p.setBrush(shadow);
  // The shadow goes first and one pixel further right and down than the body. For 200 x 100 its
  // tail points to (163, 99) and the body's to (162, 98).
  p.drawPath(bubble(1, 1, w - 1, h - 25, w - 50, w - 25, w - 37, h - 1));
  const auto colour = [](int c, SkinPageColorIndex skin) {
    return c < 0 ? SkinColor(SkinPageColor(skin)) : SkinColor(static_cast<ColorRef>(c));
  };
  p.setPen(colour(colors.outline, SKIN_FRAME));
  p.setBrush(colour(colors.fill, SKIN_GRADIENT_END));
  p.drawPath(bubble(0, 0, w - 2, h - 26, w - 51, w - 26, w - 38, h - 2));
  return image;
}

QPoint CBubbleDialog::BubblePlace(const QRect& mainWindow, const QSize& size, int rightGap, int bottomGap) {
  // QRect::right() is one less than x + width, so the edges are added up by hand. A 1000 x 700
  // window at the origin, a 200 x 100 bubble and gaps of 20 and 135 give (780, 465).
  const int right = mainWindow.x() + mainWindow.width();
  const int bottom = mainWindow.y() + mainWindow.height();
  return {right - size.width() - rightGap, bottom - size.height() - bottomGap};
}

void CBubbleDialog::showEvent(QShowEvent* e) {
  // Uses the top-level window's frame, title bar included. Without a parent the dialog is not
  // moved.
  if (parentWidget()) move(BubblePlace(parentWidget()->window()->frameGeometry(), size(), rightGap_, bottomGap_));
  QDialog::showEvent(e);
}

void CBubbleDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, bubble_);
}

// The dialog owns the button; the caller connects it.
QPushButton* CBubbleDialog::AddButton(int id, const QString& text, const QRect& r) {
  auto* b = MakeControl<QPushButton>(this, id, r);
  b->setText(text);
  return b;
}

}  // namespace orvane
