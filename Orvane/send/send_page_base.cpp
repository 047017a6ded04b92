/*
 * Turns dialog units into pixels and gives the transfer pages their common frame: title band, skin
 * panel, back button and tooltips. The constructor connects the back button to the virtual
 * OnReturn, so a page's own override decides whether showPage is emitted. Tooltips are kept with
 * their text keys, which lets ReloadTips fetch them again after a change of language.
 */
#include "send/send_page_base.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
#include <cmath>

#include "core/lang.h"
#include "widgets/make_control.h"
#include "widgets/skin_draw.h"

namespace orvane {

int DialogX(int x) { return static_cast<int>(std::lround(x * 1.5)); }
int DialogY(int y) { return static_cast<int>(std::lround(y * 1.625)); }

QRect DialogRect(int x, int y, int width, int height) {
  // The width is the distance between two rounded edges, not a rounded width. A control at x = 1
  // of width 1 gets left 2 and width 1, and so ends where a neighbour at x = 2 starts, at pixel 3.
  const int left = DialogX(x), top = DialogY(y);
  return QRect(left, top, DialogX(x + width) - left, DialogY(y + height) - top);
}

SendPageBase::SendPageBase(int pageCode, int backId, QPoint backAt, QWidget* parent)
    : QWidget(parent), pageCode_(pageCode) {
  back_ = MakeControl<QPushButton>(this, backId, QRect(DialogX(backAt.x()), DialogY(backAt.y()), 48, 32));
  back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  back_->setFlat(true);
  connect(back_, &QPushButton::clicked, this, &SendPageBase::OnReturn);
  AddTip(back_, QStringLiteral("PUBLIC"), QStringLiteral("1004"));
}

void SendPageBase::SetTitle(const QString& text, const QPixmap& icon) {
  title_ = text;
  icon_ = icon;
  update(0, 0, width(), kTitleBandHeight);
}

void SendPageBase::AddTip(QWidget* w, const QString& section, const QString& key) {
  // The widget is kept as a plain pointer, so it must still exist whenever ReloadTips runs.
  tips_.push_back({w, section, key});
  w->setToolTip(LangText(section, key));
}

void SendPageBase::ReloadTips() {
  for (const Tip& t : tips_) t.widget->setToolTip(LangText(t.section, t.key));
}

void SendPageBase::OnReturn() {
  // Covers calls that do not come from a click, which a disabled button would not stop.
  if (back_->isEnabled()) emit showPage(pageCode_, 0);
}

void SendPageBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinPanel(QString(), false, true, p, QRect(0, kTitleBandHeight, width(), height() - kTitleBandHeight));
  DrawSkinTitleBar(title_, this, icon_.isNull() ? nullptr : &icon_, p);
}

void SendPageBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->position().y() < kTitleBandDrag) {
    QWindow* handle = window()->windowHandle();
    // Once the window system has taken over the move, the press is used up; otherwise it goes on
    // to QWidget.
    if (handle && handle->startSystemMove()) return;
  }
  QWidget::mousePressEvent(event);
}

// Null when the page has no such button.
QPushButton* SendPageBase::button(int id) const { return findChild<QPushButton*>(QStringLiteral("c%1").arg(id)); }

QPushButton* SendPageBase::MakeButton(int id, const QRect& r) {
  auto* b = MakeControl<QPushButton>(this, id, r);
  // The buttons keep the template's sizes; the skin's side padding is meant
  // for buttons a layout sizes and cut longer words ("Timed on/off").
  b->setStyleSheet(QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; }"));
  return b;
}

}  // namespace orvane
