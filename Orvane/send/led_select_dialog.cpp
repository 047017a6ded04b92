#include "send/led_select_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "core/lang.h"
#include "model/project.h"
#include "model/text_field.h"
#include "send/send_icons.h"
#include "send/send_page_base.h"
#include "widgets/make_control.h"

namespace orvane {

namespace {

constexpr QRgb kShadow = 0x787878;
constexpr QRgb kOutline = 0xD5A554;
constexpr int kRadius = 25;
constexpr int kShadowOffset = 4;
constexpr int kTail = 22;

QString Entry(const ScreenRecord& s) {
  return QStringLiteral("%1 (%2:%3,%4:%5,%6:%7)")
      .arg(TextOf(s.LedName), LangText(u"IDD_LEDSELECT_DIALOG", u"1001"), ColorTypeText(s.LedColor),
           LangText(u"IDD_LEDSELECT_DIALOG", u"1002"))
      .arg(s.LedWidth)
      .arg(LangText(u"IDD_LEDSELECT_DIALOG", u"1003"))
      .arg(s.LedHeight);
}

QPainterPath BubblePath(const QRectF& body) {
  QPainterPath path;
  path.addRoundedRect(body, kRadius, kRadius);
  QPainterPath tail;
  const QPointF a(body.right() - 2 * kRadius - kTail, body.bottom() - 1);
  tail.moveTo(a);
  tail.lineTo(body.right() - 2 * kRadius, body.bottom() - 1);
  tail.lineTo(body.right() - kRadius / 2.0, body.bottom() + kTail);
  tail.closeSubpath();
  return path.united(tail);
}

}  // namespace

QString ColorTypeText(int ledColor) {
  static const char16_t* keys[4] = {u"1017", u"1018", u"1019", u"1020"};
  return ledColor >= 0 && ledColor <= 3 ? LangText(u"IDD_BASICSET_DIALOG", keys[ledColor]) : QString();
}

BuiltShape BuiltShapeOf(const ScreenRecord& s) {
  if (s.RouteValue == 253) return {1, s.LedWidth * 2, s.LedHeight * 2};
  return {s.LedColor + 1, s.LedWidth, s.LedHeight};
}

void DrawSpeechBubble(QPainter& p, const QRect& body) {
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath path = BubblePath(body);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(kShadow));
  p.drawPath(path.translated(kShadowOffset, kShadowOffset));
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(kOutline), 1.5));
  p.drawPath(path);
}

CLedSelectDialog::CLedSelectDialog(const BuiltShape& shape, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CLedSelectDialog"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  const QSize body = DialogRect(0, 0, 219, 98).size();
  setFixedSize(body.width() + kShadowOffset + 2, body.height() + kTail + kShadowOffset + 2);
  MakeControl<QLabel>(this, 1512, DialogRect(16, 12, 178, 9))->setText(LangText(u"IDD_LEDSELECT_DIALOG", u"1000"));
  combo_ = MakeControl<QComboBox>(this, 1298, DialogRect(16, 25, 187, 14));
  combo_->setIconSize(QSize(32, 32));
  for (ScreenRecord& s : g_screenList()) {
    if (!(BuiltShapeOf(s) == shape)) continue;
    screens_.push_back(&s);
    combo_->addItem(SendIcon(412), Entry(s));
  }
  if (combo_->count() > 0) combo_->setCurrentIndex(0);
  auto* ok = MakeControl<QPushButton>(this, 1513, DialogRect(100, 60, 50, 14));
  ok->setText(LangText(u"PUBLIC", u"1000"));
  ok->setDefault(true);
  auto* cancel = MakeControl<QPushButton>(this, 1514, DialogRect(154, 60, 50, 14));
  cancel->setText(LangText(u"PUBLIC", u"1001"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ScreenRecord* CLedSelectDialog::chosen() const {
  const int k = combo_->currentIndex();
  return k >= 0 && k < static_cast<int>(screens_.size()) ? screens_[k] : nullptr;
}

void CLedSelectDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSpeechBubble(p, DialogRect(0, 0, 219, 98).adjusted(1, 1, -1, -1));
}

ScreenRecord* RunLedSelectDialog(QWidget* parent, const BuiltShape& shape) {
  CLedSelectDialog dialog(shape, parent);
  if (QWidget* main = parent ? parent->window() : nullptr) {
    const QRect g = main->geometry();
    dialog.move(g.right() - 200 - dialog.width(), g.bottom() - 75 - dialog.height());
  }
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return dialog.chosen();
}

}  // namespace orvane
