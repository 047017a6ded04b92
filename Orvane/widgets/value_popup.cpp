/*
 * Runs a slider pop-up on two single-shot timers. Each slider change restarts the report timer, so
 * a drag yields one valueChanged after it pauses, while changeEvent follows the activation and
 * starts the close timer, whose close() also deletes the object.
 */
#include "widgets/value_popup.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>

namespace orvane {

CValueDialog::CValueDialog() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("c852"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* frame = new QHBoxLayout(this);
  frame->setContentsMargins(3, 3, 3, 3);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("c%1").arg(kSliderId));
  slider_->setFixedSize(177, 26);
  frame->addWidget(slider_);
  report_.setSingleShot(true);
  close_.setSingleShot(true);
  connect(&report_, &QTimer::timeout, this, &CValueDialog::OnReport);
  connect(&close_, &QTimer::timeout, this, &QWidget::close);
}

void CValueDialog::ShowPopup(QWidget* owner, int id, int value, int x, int y) {
  owner_ = owner;
  id_ = id;
  if (owner) {
    // Passing the window flags again keeps the pop-up a separate window; without them it would
    // become a child inside the owner.
    setParent(owner, windowFlags());
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  slider_->setRange(0, 99);
  // A value out of range becomes 0, not the nearer end: 150 gives 0, not 99.
  slider_->setValue(value < 0 || value > 99 ? 0 : value);
  // Only the operator's moves count, from here on.
  connect(slider_, &QSlider::valueChanged, this, [this] { report_.start(kReportMs); });
  adjustSize();
  move(x, y);
  show();
}

void CValueDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(QPen(palette().color(QPalette::Dark), 0));
  // The outline is drawn one pixel past a rectangle's width and height, so both shrink by one to
  // keep it inside.
  p.drawRect(rect().adjusted(0, 0, -1, -1));  // the thin border
}

void CValueDialog::OnReport() { emit valueChanged(slider_->value(), id_); }

void CValueDialog::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::ActivationChange) return;
  if (QApplication::activeWindow() == this) {
    // Losing the activation counts only after it was once held; closing_ then keeps later changes
    // from restarting the timer.
    activated_ = true;
  } else if (activated_ && !closing_) {
    closing_ = true;
    close_.start(kCloseMs);
  }
}

}  // namespace orvane
