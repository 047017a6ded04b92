/*
 * Builds a fixed-size dialog with a rippling picture above and centred text lines below. The
 * constructor sets up the ripple and the texts, then starts a timer; the timer and pointer moves
 * both feed drops into the ripple, and painting copies the ripple's current output. The ripple is
 * initialised before the first drop and freed in the destructor.
 */
#include "widgets/about_box.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "core/lang.h"
#include "widgets/control_texts.h"
#include "widgets/pictures.h"

namespace orvane {
namespace {

constexpr int kWidth = 341, kHeight = 354;
constexpr int kPictureHeight = 225;
const QPoint kDropPoint(170, 90);

// The label spans the dialog's width less 10 pixels on either side, and the parent owns it.
QLabel* Static(QWidget* parent, const QString& text, int y, int height) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(10, y, kWidth - 20, height);
  return label;
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("c492"));
  setFixedSize(kWidth, kHeight);
  setWindowIcon(ProgramIcon());
  // Without tracking, moves would arrive only while a mouse button is held, and the pointer would
  // leave no ripples.
  setMouseTracking(true);

  QLabel* name = Static(this, QStringLiteral("Orvane V6.0"), kPictureHeight + 10, 22);
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPixelSize(15);
  name->setFont(bold);
  QLabel* maker = Static(this, QStringLiteral("Orvane"), kPictureHeight + 34, 18);
  maker->hide();
  Static(this, QStringLiteral("Copyright (C) Orvane. All rights reserved."), kPictureHeight + 36, 18);
  link_ = Static(this, QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kMakerWebAddress)),
                 kPictureHeight + 58, 18);
  link_->setObjectName(QStringLiteral("c%1").arg(kLinkId));
  link_->setTextFormat(Qt::RichText);
  link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The label is not set to open links itself; it emits linkActivated, and the address goes to the
  // desktop's browser from here.
  connect(link_, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });

  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("c%1").arg(kOkId));
  ok_->setGeometry((kWidth - 80) / 2, kHeight - 38, 80, 26);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  ripple_.Init(this, ResourcePicture(533));
  // Needs ok_ to exist already, as it sets that button's text too.
  LoadLangTexts();
  connect(&timer_, &QTimer::timeout, this, &CAboutDialog::OnTimer);
  timer_.start(kDropMs);
  // The timer first fires after kDropMs, so this drop gives the picture movement from the start.
  ripple_.Drop(kDropPoint.x(), kDropPoint.y(), 600);
}

CAboutDialog::~CAboutDialog() { ripple_.Free(); }

void CAboutDialog::LoadLangTexts() {
  SetDlgItemLangText(this, u"IDD_ABOUT_DIALOG", u"1000");
  SetDlgItemLangText(ok_, u"PUBLIC", u"1000");
}

void CAboutDialog::OnTimer() { ripple_.Drop(kDropPoint.x(), kDropPoint.y(), 600); }

void CAboutDialog::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // Pointer drops pass 256 where the timed ones pass 600. The position is not limited to the
  // picture, so moves over the area below it are passed on too.
  ripple_.Drop(at.x(), at.y(), 256);
  QDialog::mouseMoveEvent(e);
}

void CAboutDialog::paintEvent(QPaintEvent*) {
  // The picture comes from the ripple, which repaints it every step.
  QPainter p(this);
  if (!ripple_.Output().isNull()) p.drawImage(0, 0, ripple_.Output());
}

}  // namespace orvane
