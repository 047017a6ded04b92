/*
 * A frameless callout in which the user picks a firmware or FPGA file. OnBrowse lets
 * CheckFirmwareFile work on choice_, RefreshControls copies its path and model into two read-only
 * fields, and OnUpgrade accepts the dialog once a path is there. The caller then reads choice();
 * nothing is sent from here.
 */
#include "send/update_cpu_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "core/lang.h"
#include "send/send_page_base.h"
#include "widgets/make_control.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// The callout's box is this much narrower than the window: the pointer
// takes the rest at the right.
constexpr int kPointer = 26;

}  // namespace

CUpdateCPUDialog::CUpdateCPUDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CUpdateCPUDialog"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Only what the callout paints is seen; the rest of the window is clear.
  setAttribute(Qt::WA_TranslucentBackground);
  // 196 units make 294 pixels, so the window is 320 wide with the pointer, and 78 units make it
  // 127 high.
  setFixedSize(DialogX(196) + kPointer, DialogY(78));
  pathLabel_ = MakeControl<QLabel>(this, 1543, DialogRect(8, 10, 40, 10));
  path_ = MakeControl<QLineEdit>(this, 1349, DialogRect(48, 8, 120, 13));
  path_->setReadOnly(true);
  auto* browse = MakeControl<QPushButton>(this, 1350, DialogRect(172, 7, 16, 15));
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  modelLabel_ = MakeControl<QLabel>(this, 1544, DialogRect(8, 30, 40, 10));
  model_ = MakeControl<QLineEdit>(this, 1080, DialogRect(48, 28, 120, 13));
  model_->setReadOnly(true);
  auto* upgrade = MakeControl<QPushButton>(this, 1348, DialogRect(64, 52, 50, 16));
  upgrade->setDefault(true);
  auto* cancel = MakeControl<QPushButton>(this, 1347, DialogRect(120, 52, 50, 16));
  connect(browse, &QPushButton::clicked, this, &CUpdateCPUDialog::OnBrowse);
  connect(upgrade, &QPushButton::clicked, this, &CUpdateCPUDialog::OnUpgrade);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it writes to the labels and finds the buttons by number, so all of them
  // must exist.
  LoadLangTexts();
}

QPushButton* CUpdateCPUDialog::button(int id) const {
  return findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
}

void CUpdateCPUDialog::LoadLangTexts() {
  button(1350)->setToolTip(UpdateText(u"1006"));
  pathLabel_->setText(UpdateText(u"1000"));
  modelLabel_->setText(UpdateText(u"1001"));
  button(1348)->setText(UpdateText(u"1002"));
  button(1347)->setText(LangText(u"PUBLIC", u"1001"));
}

void CUpdateCPUDialog::OnBrowse() {
  // The fields are rewritten only when the check returns true.
  if (CheckFirmwareFile(this, FirmwareFilter(false), choice_)) RefreshControls();
}

void CUpdateCPUDialog::OnUpgrade() {
  // An empty path means that no file was chosen. The dialog then stays open after the message, so
  // the user can still browse.
  if (choice_.path.isEmpty()) {
    FirmwareSeams().messageBox(UpdateText(u"1005"), MB_ICONINFORMATION);
    return;
  }
  accept();
}

void CUpdateCPUDialog::RefreshControls() {
  path_->setText(choice_.path);
  model_->setText(choice_.model);
}

void CUpdateCPUDialog::showEvent(QShowEvent* event) {
  if (QWidget* p = parentWidget()) {
    const QWidget* main = p->window();
    const QRect frame = main->geometry();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. With a main window at
    // (0, 0) of 1000 x 700 and this window at 320 x 127, the callout goes to (580, 491). Doing
    // this on each show lets it follow a main window that was moved or resized.
    move(frame.right() + 1 - 100 - width(), frame.bottom() + 1 - 82 - height());
  }
  QDialog::showEvent(event);
}

void CUpdateCPUDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  const QColor shadow(0x78, 0x78, 0x78);
  const QColor frame = SkinColor(SkinPageColor(SKIN_FRAME));
  const QColor light = SkinColor(SkinPageColor(SKIN_GRADIENT_END));
  // The shadow goes first, so that the callout painted after it, up and to the left, leaves only a
  // rim of it visible.
  p.setPen(shadow);
  p.setBrush(shadow);
  p.drawRoundedRect(QRect(1, 1, w - 25 - 1, h - 1 - 1), 12.5, 12.5);
  p.drawPolygon(QPolygon({QPoint(w - 26, h / 2 - 11), QPoint(w - 26, h / 2 + 14), QPoint(w - 1, h / 2)}));
  p.setPen(frame);
  p.setBrush(light);
  p.drawRoundedRect(QRect(0, 0, w - kPointer - 1, h - 2), 12.5, 12.5);
  p.drawPolygon(QPolygon({QPoint(w - 27, h / 2 - 12), QPoint(w - 27, h / 2 + 13), QPoint(w - 1, h / 2 - 1)}));
  // Joins the pointer to the box without a border between them.
  p.setPen(light);
  // The line stops one pixel short of the pointer's base at either end, so the corners where the
  // slanted borders meet the box keep the frame colour.
  p.drawLine(w - 27, h / 2 - 11, w - 27, h / 2 + 12);
}

}  // namespace orvane
