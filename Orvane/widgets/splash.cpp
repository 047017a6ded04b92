/*
 * Shows a frameless, translucent splash in the middle of the primary screen, then fades it out and
 * closes. The constructor draws the picture once into a buffer; each later alpha change only
 * repaints that buffer with another opacity.
 */
#include "widgets/splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "core/gui_routines.h"
#include "widgets/pictures.h"

namespace orvane {

int DrawSplashPicture(QImage& target) {
  const QImage picture = ResourcePicture(495);
  if (picture.isNull()) return 0;
  QPainter p(&target);
  p.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
  return 1;
}

int UpdateLayeredAlpha(CStartDialog& window, const QImage& picture, int alpha) {
  // The window often passes its own picture back, which then needs no assignment.
  if (&picture != &window.picture_) window.picture_ = picture;
  window.alpha_ = std::clamp(alpha, 0, 255);
  window.repaint();
  return 1;
}

CStartDialog::CStartDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("c496"));
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kWidth, kHeight);
  picture_ = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  picture_.fill(Qt::transparent);  // a missing picture leaves it empty
  DrawSplashPicture(picture_);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
  UpdateLayeredAlpha(*this, picture_, 255);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CStartDialog::OnTimer);
  timer_.start(kShowMs);
}

void CStartDialog::OnTimer() {
  // OnTimer can also be called directly; stopping the timer keeps it from starting a second fade.
  timer_.stop();
  // 252 down to 4 in steps of 4 makes 63 repaints.
  for (int alpha = 252; alpha >= 4; alpha -= 4) {
    UpdateLayeredAlpha(*this, picture_, alpha);
    PumpMessagesFor(1);
  }
  done(QDialog::Rejected);
}

void CStartDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode replaces the old pixels with transparency; blending would leave the previous,
  // stronger frame visible.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(alpha_ / 255.0);
  p.drawImage(0, 0, picture_);
}

}  // namespace orvane
