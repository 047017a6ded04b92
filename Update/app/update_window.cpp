/*
 * Paints the updater's two windows by hand on a shared ground and turns clicks, closing and
 * activation into calls on the state machine. Refresh carries the result back: it copies the
 * machine's view into the widgets, the tray icon and the window's visibility, and paintEvent reads
 * the status text from the same view. The machine has to be set first, since without one Refresh
 * returns at once and the buttons do nothing. The notice stands apart: it runs modally and hands
 * back only accepted or not.
 */
#include "app/update_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextEdit>

#include "core/update_files.h"
#include "core/lang.h"
#include "widgets/style_message_box.h"

namespace update {

using orvane::LangText;

namespace {

// The status and headline colour (red 107, green 173, blue 246) on the
// windows' own dark ground.
const QColor kStatusColor(107, 173, 246);
const QColor kGround(34, 48, 74);
const QColor kBand(24, 34, 54);

QFont TextFont() {
  QFont font = QApplication::font();
  font.setPixelSize(16);
  return font;
}

// The band starts at the window's origin whatever r says, so r is expected to be the whole window.
// The icon and title of both windows are drawn inside its 28 pixels.
void PaintGround(QPainter& p, const QRect& r) {
  p.fillRect(r, kGround);
  p.fillRect(QRect(0, 0, r.width(), 28), kBand);
}

// The menu entry and a double click on the icon run the same callback. The owner is the context of
// both connections, so they end when it is destroyed. setContextMenu does not take ownership, so
// the menu is kept here as a member.
class SystemTray : public TrayIcon {
 public:
  SystemTray(QWidget* owner, std::function<void()> onDoubleClick) : owner_(owner) {
    icon_.setIcon(QIcon(UpdateIcon(32)));
    menu_.addAction(QString::fromUtf16(u"显示升级界面(&S)"), owner, [onDoubleClick] { onDoubleClick(); });
    icon_.setContextMenu(&menu_);
    QObject::connect(&icon_, &QSystemTrayIcon::activated, owner, [onDoubleClick](QSystemTrayIcon::ActivationReason r) {
      if (r == QSystemTrayIcon::DoubleClick) onDoubleClick();
    });
  }
  bool Add(const QString& tip, const QString& balloonTitle, const QString& balloonText) override {
    // Asked on each call, so a tray that appears later is used the next time the icon is wanted.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    icon_.setToolTip(tip);
    icon_.show();
    icon_.showMessage(balloonTitle, balloonText, QSystemTrayIcon::Information, 3000);
    return true;
  }
  void Remove() override { icon_.hide(); }

 private:
  QWidget* owner_;
  QSystemTrayIcon icon_;
  QMenu menu_;
};

}  // namespace

std::unique_ptr<TrayIcon> MakeSystemTrayIcon(QWidget* owner, std::function<void()> onDoubleClick) {
  return std::make_unique<SystemTray>(owner, std::move(onDoubleClick));
}

// The shapes are laid out on a 16 by 16 grid and scaled by size / 16, so one drawing serves every
// size asked for. At 32 the scale is 2, and the arrow's tip at (8, 11) lands on (16, 22).
QPixmap UpdateIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(40, 140, 230));
  p.setPen(Qt::NoPen);
  // The half pixel inset keeps the smoothed edge of the circle inside the pixmap.
  p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
  // A white arrow pointing down onto a bar: a download.
  const qreal s = size / 16.0;
  QPainterPath arrow;
  arrow.moveTo(6.5 * s, 3 * s);
  arrow.lineTo(9.5 * s, 3 * s);
  arrow.lineTo(9.5 * s, 7.5 * s);
  arrow.lineTo(12 * s, 7.5 * s);
  arrow.lineTo(8 * s, 11 * s);
  arrow.lineTo(4 * s, 7.5 * s);
  arrow.lineTo(6.5 * s, 7.5 * s);
  arrow.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  p.drawRect(QRectF(4 * s, 12 * s, 8 * s, 1.2 * s));
  return pixmap;
}

// ---- The notice

CNoticeDialog::CNoticeDialog(const QString& headline, const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      headline_(headline),
      extraLine_(LangText(u"UPDATE", u"1001")) {
  setObjectName(QStringLiteral("notice"));
  setFixedSize(360, 330);
  setWindowTitle(QStringLiteral("Orvane - ") + LangText(u"UPDATE", u"1028"));

  auto* text = new QTextEdit(this);
  text->setObjectName(QStringLiteral("c1006"));
  text->setReadOnly(true);
  text->setGeometry(6, 200, 348, 80);
  QFont font = text->font();
  font.setPointSize(10);
  text->setFont(font);
  text->setPlainText(message);

  auto* accept = new QPushButton(LangText(u"UPDATE", u"1026"), this);
  accept->setObjectName(QStringLiteral("c1"));
  accept->setGeometry(60, 292, 110, 28);
  accept->setDefault(true);
  accept->setAutoDefault(true);
  connect(accept, &QPushButton::clicked, this, &QDialog::accept);
  auto* later = new QPushButton(LangText(u"UPDATE", u"1027"), this);
  later->setObjectName(QStringLiteral("c2"));
  later->setGeometry(190, 292, 110, 28);
  connect(later, &QPushButton::clicked, this, &QDialog::reject);
  auto* close = new QPushButton(QStringLiteral("X"), this);
  close->setObjectName(QStringLiteral("c1004"));
  close->setGeometry(330, 3, 24, 22);
  // Push buttons in a dialog are auto-default, so this one would take over Enter when focused; it
  // is left out of that.
  close->setAutoDefault(false);
  close->setStyleSheet(QStringLiteral("QPushButton{color:white;background:#C75050;border:none}"
                                      "QPushButton:hover{background:#E32C22}"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  accept->setFocus();

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(Placement(screen->availableGeometry(), size()));
}

// The far edges are x + width and y + height because QRect::right() and bottom() are one pixel
// less. An available area of 1920 by 1040 at the origin and a notice of 360 by 330 give (1557,
// 707).
QPoint CNoticeDialog::Placement(const QRect& available, const QSize& size) {
  return {available.x() + available.width() - size.width() - 3, available.y() + available.height() - size.height() - 3};
}

void CNoticeDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintGround(p, rect());
  p.drawPixmap(4, 5, UpdateIcon(16));
  p.setFont(TextFont());
  p.setPen(Qt::white);
  p.drawText(QPoint(22, 20), QStringLiteral("Orvane - ") + LangText(u"UPDATE", u"1028"));
  p.drawPixmap(width() / 2 - 40, 50, UpdateIcon(80));
  if (orvane::g_langIndex == 1) p.drawText(QRect(200, 140, 150, 20), Qt::AlignLeft, extraLine_);
  p.setPen(kStatusColor);
  p.drawText(QRect(20, 165, 320, 30), Qt::AlignCenter | Qt::TextWordWrap, headline_);
}

void CNoticeDialog::mousePressEvent(QMouseEvent* e) {
  // A frameless window has no title bar to drag, so a left press near the top starts a move. Any
  // other press clears the flag.
  dragging_ = e->button() == Qt::LeftButton && e->position().y() <= 25;
  // The pointer's offset from the window's corner: a press at (1600, 720) on a window at (1557,
  // 707) keeps (43, 13), and moving to (1500, 600) then puts the window at (1457, 587).
  dragFrom_ = e->globalPosition().toPoint() - pos();
}

void CNoticeDialog::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_ && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - dragFrom_);
}

// ---- The window

CUpdateDlg::CUpdateDlg(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("c102"));
  setFixedSize(600, 340);
  setWindowIcon(QIcon(UpdateIcon(32)));
  auto makeButton = [this](int id, const QRect& where) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("c%1").arg(id));
    b->setGeometry(where);
    return b;
  };
  // The main button spans x 230 to 370 and overlaps the other two, at 140 to 290 and 310 to 460,
  // so the view should not show it together with them.
  button1000_ = makeButton(kMainButton, QRect(230, 296, 140, 30));
  button1001_ = makeButton(kForceCloseButton, QRect(140, 296, 150, 30));
  button1003_ = makeButton(kConfirmCloseButton, QRect(310, 296, 150, 30));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("c%1").arg(kProgressBar));
  progress_->setRange(0, 100);
  progress_->setGeometry(50, 215, 500, 22);
  // machine_ is read at each click, not when connecting, so the buttons can be wired before
  // SetMachine is called.
  connect(button1000_, &QPushButton::clicked, this, [this] { if (machine_) machine_->OnUpdateButton(); });
  connect(button1001_, &QPushButton::clicked, this, [this] { if (machine_) machine_->OnForceCloseButton(); });
  connect(button1003_, &QPushButton::clicked, this, [this] { if (machine_) machine_->OnConfirmCloseButton(); });
}

CUpdateDlg::~CUpdateDlg() = default;

// The tray is settled before the visibility, because whether the window is hidden or minimised
// depends on the icon really being up.
void CUpdateDlg::Refresh() {
  if (!machine_) return;
  const UpdateView& v = machine_->view();
  setWindowTitle(v.title);
  button1000_->setText(v.button1000);
  button1001_->setText(v.button1001);
  button1003_->setText(v.button1003);
  button1000_->setVisible(v.button1000Visible);
  button1001_->setVisible(v.button1001Visible);
  button1003_->setVisible(v.button1003Visible);
  progress_->setValue(v.progress);
  progress_->setVisible(v.progressVisible);

  bool minimisedInPlace = false;
  if (v.trayIcon && !trayShown_) {
    // trayShown_ records that Add succeeded, not that the icon was wanted. After a failure it
    // stays false, so the next Refresh tries again.
    trayShown_ = tray_ && tray_->Add(QStringLiteral("Orvane - ") + LangText(u"UPDATE", u"1002"),
                                     QStringLiteral("Orvane"), LangText(u"UPDATE", u"1003"));
    minimisedInPlace = !trayShown_;
  } else if (!v.trayIcon && trayShown_) {
    tray_->Remove();
    trayShown_ = false;
  }
  if (v.shown) {
    // A window already on the screen is left as it is, so a mere progress change does not show it
    // anew.
    if (isHidden() || isMinimized()) showNormal();
  } else if (v.trayIcon && !trayShown_) {
    if (minimisedInPlace || !isMinimized()) showMinimized();
  } else {
    hide();
  }
  // The title and status are painted by hand, so new text appears only after a repaint.
  update();
}

// Setting the stay-on-top flag lifts the window above the others, and clearing it lets them cover
// it again later. Qt hides a window whose flags change, so showNormal must follow each change.
void CUpdateDlg::BringToFront() {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  showNormal();
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  showNormal();
  raise();
  activateWindow();
}

// Blocks until the notice is answered. The later button, the X and Escape all count as false.
bool CUpdateDlg::RunNotice(const QString& headline, const QString& message) {
  if (runNotice) return runNotice(headline, message);
  CNoticeDialog notice(headline, message);
  return notice.exec() == QDialog::Accepted;
}

// The caption reaches only a replacement function; the style message box is not given it.
void CUpdateDlg::ShowMessage(const QString& text, const QString& caption) {
  if (showMessage) return showMessage(text, caption);
  Q_UNUSED(caption);
  orvane::ShowStyleMessageBox(text, orvane::MB_OK | orvane::MB_ICONHAND);
}

void CUpdateDlg::paintEvent(QPaintEvent*) {
  // Comes before the language index and the texts are read for this paint.
  SelectLanguage();
  QPainter p(this);
  PaintGround(p, rect());
  p.drawPixmap(6, 6, UpdateIcon(16));
  p.setFont(TextFont());
  p.setPen(Qt::white);
  p.drawText(QPoint(28, 20), windowTitle());
  p.drawPixmap(width() / 2 - 48, 70, UpdateIcon(96));
  if (orvane::g_langIndex == 1) p.drawText(QRect(420, 40, 170, 20), Qt::AlignLeft, LangText(u"UPDATE", u"1001"));
  if (machine_) {
    p.setPen(kStatusColor);
    p.drawText(QRect(0, 245, 600, 45), Qt::AlignCenter | Qt::TextWordWrap, machine_->view().status);
  }
}

void CUpdateDlg::closeEvent(QCloseEvent* e) {
  // The window is never destroyed by closing; it only hides.
  e->ignore();
  if (machine_) machine_->OnClose();
}

void CUpdateDlg::changeEvent(QEvent* e) {
  // This event comes both when the window becomes active and when it stops being so;
  // isActiveWindow keeps only the first case.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && machine_) machine_->OnActivate();
  QWidget::changeEvent(e);
}

}  // namespace update
