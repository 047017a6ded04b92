/*
 * Shows a frameless black window that plays an animation scaled to its area, with a caption and an
 * optional Cancel button. ShowLoading sets the place and restarts the playback state; from then on
 * the timer repaints, and paintEvent asks CurrentFrame which frame is due by the elapsed clock.
 * DestroyWindow stops the timer and hides the window, so the same object can be shown again.
 */
#include "widgets/loading_overlay.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPushButton>

#include "core/lang.h"
#include "tivrel.h"
#include "widgets/control_texts.h"
#include "widgets/pictures.h"

namespace orvane {
namespace {

// COLORREF 0x2D2D2D: the strip behind Cancel.
const QColor kCancelStrip(0x2D, 0x2D, 0x2D);
constexpr int kBusyAnimation = 475;

}  // namespace

// Shared by all overlays and replaceable; when it is null and no cancelled handler is set, Cancel
// does nothing.
void (*CLoadingDialog::cancelSend)() = &KX_CancelSend;

CLoadingDialog::CLoadingDialog() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("c474"));
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("c%1").arg(kCancelId));
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &CLoadingDialog::OnCancel);
  connect(&timer_, &QTimer::timeout, this, &CLoadingDialog::OnTimer);
}

CLoadingDialog::~CLoadingDialog() { timer_.stop(); }

void CLoadingDialog::ShowLoading(const QString& caption, bool withCancel, QWidget* parent, const QRect* rect) {
  caption_ = caption;
  // Cancel (and the strip behind it) only where the overlay has room for it:
  // an overlay in a given rectangle shows none.
  withCancel_ = withCancel && !rect ? 1 : 0;
  if (rect) {
    width_ = rect->width();
    height_ = rect->height();
  }
  // setParent hides the window and replaces its flags, so the flags are passed again here and
  // show() comes last.
  setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
  SetDlgItemLangText(cancel_, u"PUBLIC", u"1001");
  // The clock, the frame index and the frame's start time are reset together, since CurrentFrame
  // compares them with each other.
  playing_.start();
  frameIndex_ = 0;
  frameStart_ = 0;
  // No frame has index -1, so the first paint scales anew, to a size that may have changed.
  scaledIndex_ = -1;
  timer_.start(kTickMs);
  setWindowOpacity(kAlpha / 255.0);

  if (rect) {
    setGeometry(*rect);
    cancel_->hide();
  } else {
    QRect area(QPoint(0, 0), QSize(200, 200));
    if (parent) area.moveCenter(parent->mapToGlobal(parent->rect().center()));
    if (withCancel_) {
      // The square grows about its centre to 200 x 230, which leaves 30 pixels under the animation
      // for the strip and the button.
      area.adjust(0, -15, 0, 15);
      cancel_->setGeometry(60, 202, 80, 26);
      cancel_->show();
    }
    setGeometry(area);
  }
  show();
}

void CLoadingDialog::DestroyWindow() {
  timer_.stop();
  hide();
}

QImage CLoadingDialog::CurrentFrame() {
  const Animation& busy = ResourceAnimation(kBusyAnimation);
  if (busy.frames.empty()) return {};
  // The frames follow their delays for as long as the overlay lives.
  const qint64 now = playing_.isValid() ? playing_.elapsed() : 0;
  // Catches up by as many frames as have run out: with delays of 100 each and 250 ms elapsed,
  // frameStart_ goes to 200 and the index to 2. Adding the delay instead of taking the current
  // time keeps late ticks from slowing the animation.
  while (now - frameStart_ >= busy.delays[frameIndex_]) {
    frameStart_ += busy.delays[frameIndex_];
    frameIndex_ = (frameIndex_ + 1) % int(busy.frames.size());
  }
  // Scaling is done once per frame change; repaints within one frame reuse the image.
  if (scaledIndex_ != frameIndex_) {
    scaled_ = busy.frames[frameIndex_].scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaledIndex_ = frameIndex_;
  }
  return scaled_;
}

void CLoadingDialog::OnTimer() {
  // repaint draws at once, without waiting for the event loop. With Cancel, only the animation
  // square is redrawn, not the strip below it.
  if (withCancel_)
    repaint(QRect(0, 0, 200, 200));
  else
    repaint();
}

void CLoadingDialog::OnCancel() {
  if (cancelled)
    cancelled();
  else if (cancelSend)
    cancelSend();
}

void CLoadingDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QImage frame = CurrentFrame();
  if (!frame.isNull()) p.drawImage(0, 0, frame);
  if (!caption_.isEmpty()) {
    p.setPen(Qt::white);
    p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    p.drawText(QRect(0, height_ - 20, width_, 20), Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
  if (withCancel_) p.fillRect(QRect(0, 200, 200, 30), kCancelStrip);
}

}  // namespace orvane
