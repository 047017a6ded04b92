#include "widgets/style_message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/lang.h"
#include "core/settings_file.h"
#include "widgets/control_texts.h"
#include "widgets/pictures.h"

namespace orvane {
namespace {

constexpr int kWidth = 500, kHeight = 260;
constexpr int kHiddenMs = 1800, kShownMs = 200;
const QRect kTextRect(240, 115, 230, 100);
const QPoint kIconPos(200, 110);

// The overlays of looks 0..4 (look 4 has none); any other look shows look
// 0's background and no overlay.
constexpr int kOverlays[5] = {507, 646, 641, 645, 0};

bool HasOverlay(int look) { return look >= 0 && look <= 3; }

QStyle::StandardPixmap IconFor(unsigned type) {
  if (type >= 16 && type <= 31) return QStyle::SP_MessageBoxCritical;
  if (type >= 48 && type <= 63) return QStyle::SP_MessageBoxWarning;
  return QStyle::SP_MessageBoxInformation;
}

// The text's room in a box of the usual size, and how far the box grows for
// a longer text: first wider, then taller (800 x 600 at the most); a text
// that needs more than that scrolls.
constexpr int kRoomWidth = 230, kRoomHeight = 100;
constexpr int kMaxRoomWidth = kRoomWidth + 300, kMaxRoomHeight = kRoomHeight + 340;
constexpr int kWidenStep = 20;

// The message, wrapped at words (a word longer than a line is broken where
// the line ends), top-aligned, each line as high as its own font needs.
class MessageText : public QWidget {
 public:
  MessageText(QString text, const QFont& font, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageText"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QChar::LineSeparator);
    text_ = text;
    setFont(font);
  }
  // The height of the text laid out at the width.
  int HeightFor(int width) const {
    QTextLayout layout;
    return LayOut(layout, width);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QTextLayout layout;
    LayOut(layout, width());
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    layout.draw(&p, QPointF(0, 0));
  }

 private:
  int LayOut(QTextLayout& layout, int width) const {
    layout.setText(text_);
    layout.setFont(font());
    // A text that reads from the right starts at the right edge.
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    return int(std::ceil(y));
  }

  QString text_;
};

// The part of the picture that is not the colour key, row by row.
QRegion OutlineOf(const QImage& picture) {
  const QRgb key = MsgBoxColorKeyRgb() | 0xFF000000u;
  QRegion region;
  for (int y = 0; y < picture.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int x = 0;
    while (x < picture.width()) {
      while (x < picture.width() && (line[x] | 0xFF000000u) == key) ++x;
      const int from = x;
      while (x < picture.width() && (line[x] | 0xFF000000u) != key) ++x;
      if (x > from) region += QRect(from, y, x - from, 1);
    }
  }
  return region;
}

}  // namespace

QRect CStyleMessageDialog::OverlayRect(int look) {
  switch (look) {
    case 0:
      return {37, 26, 55, 33};
    case 1:
      return {59, 36, 39, 12};
    case 2:
      return {80, 50, 24, 16};
    case 3:
      return {102, 102, 69, 26};
    default:
      return {};
  }
}

CStyleMessageDialog::CStyleMessageDialog(const QString& text, unsigned type, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), type_(type), text_(text) {
  setObjectName(QStringLiteral("c504"));
  setModal(true);

  // The room the text needs: the box grows for it rather than leave any of
  // it out.
  QFont font = QApplication::font();
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  auto* area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("messageArea"));
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->viewport()->setAutoFillBackground(false);
  auto* message = new MessageText(text_, font, area);
  int roomWidth = kRoomWidth;
  while (roomWidth < kMaxRoomWidth && message->HeightFor(roomWidth) > kRoomHeight)
    roomWidth = std::min(roomWidth + kWidenStep, kMaxRoomWidth);
  const int need = message->HeightFor(roomWidth);
  const int roomHeight = std::clamp(need, kRoomHeight, kMaxRoomHeight);
  const bool scrolls = need > roomHeight;
  area->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int textWidth = scrolls ? roomWidth - area->verticalScrollBar()->sizeHint().width() : roomWidth;
  message->resize(textWidth, scrolls ? message->HeightFor(textWidth) : roomHeight);
  area->setWidget(message);
  message->setAutoFillBackground(false);  // the text stands on the picture
  area->setGeometry(QRect(kTextRect.topLeft(), QSize(roomWidth, roomHeight)));
  setFixedSize(kWidth + roomWidth - kRoomWidth, kHeight + roomHeight - kRoomHeight);

  look_ = ReadMsgBoxType();
  LoadLook();

  QPushButton* ok = MakeButton(kOkId);
  QPushButton* cancel = MakeButton(kCancelId);
  QPushButton* yes = MakeButton(kYesId);
  QPushButton* no = MakeButton(kNoId);
  // The buttons keep their places from the box's bottom right corner.
  auto place = [this](QPushButton* b, int x) {
    b->setGeometry(x + width() - kWidth, 220 + height() - kHeight, 64, 24);
    b->show();
  };
  switch (type_ & 0x0F) {
    case MB_OKCANCEL:
      place(ok, 340);
      place(cancel, 410);
      break;
    case MB_YESNOCANCEL:
      place(yes, 260);
      place(no, 340);
      place(cancel, 410);
      break;
    case MB_YESNO:
      place(yes, 340);
      place(no, 410);
      break;
    default:
      place(ok, 410);
      break;
  }
  SetDlgItemLangText(ok, u"PUBLIC", u"1000");
  SetDlgItemLangText(cancel, u"PUBLIC", u"1001");
  SetDlgItemLangText(yes, u"PUBLIC", u"1002");
  SetDlgItemLangText(no, u"PUBLIC", u"1003");

  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CStyleMessageDialog::OnTimer);
  timer_.start(kHiddenMs);
}

QPushButton* CStyleMessageDialog::MakeButton(int id) {
  auto* b = new QPushButton(this);
  b->setObjectName(QStringLiteral("c%1").arg(id));
  b->setAutoDefault(false);
  b->setDefault(false);
  b->hide();
  connect(b, &QPushButton::clicked, this, [this, id] { OnButton(id); });
  return b;
}

void CStyleMessageDialog::LoadLook() {
  const int overlay = kOverlays[look_ >= 0 && look_ <= 4 ? look_ : 0];
  background_ = MsgBoxBackground(look_, size()).convertToFormat(QImage::Format_RGB32);
  overlay_ = overlay ? ResourcePicture(overlay) : QImage();
  if (background_.isNull()) {
    background_ = QImage(size(), QImage::Format_RGB32);
    background_.fill(Qt::white);
  }
  QPainter p(&background_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QIcon icon = style()->standardIcon(IconFor(type_), nullptr, this);
  icon.paint(&p, QRect(kIconPos, QSize(32, 32)));
  p.end();

  // The window takes the outline of the picture: the key colour is cut out.
  setMask(OutlineOf(background_));
}

void CStyleMessageDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(MsgBoxColorKeyRgb()));
  p.drawImage(0, 0, background_);
  if (blink_ == 1 && HasOverlay(look_) && !overlay_.isNull()) p.drawImage(OverlayRect(look_).topLeft(), overlay_);
}

void CStyleMessageDialog::OnTimer() {
  if (blink_ == 1) {
    blink_ = 0;
    timer_.start(kHiddenMs);
  } else {
    blink_ = 1;
    timer_.start(kShownMs);
  }
  if (HasOverlay(look_)) repaint(OverlayRect(look_));
}

void CStyleMessageDialog::NextLook() {
  look_ = look_ >= 4 ? 0 : look_ + 1;
  WriteMsgBoxType(look_);
  LoadLook();
  repaint();
}

void CStyleMessageDialog::OnButton(int id) {
  switch (id) {
    case kOkId:
      result_ = IDOK;
      break;
    case kCancelId:
      result_ = IDCANCEL;
      break;
    case kYesId:
      result_ = IDYES;
      break;
    case kNoId:
      result_ = IDNO;
      break;
    default:
      return;
  }
  done(result_ == IDOK || result_ == IDYES ? QDialog::Accepted : QDialog::Rejected);
}

void CStyleMessageDialog::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
      e->accept();  // only the buttons close the box
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

void CStyleMessageDialog::closeEvent(QCloseEvent* e) { e->ignore(); }

// A press outside the buttons moves the box as a press on a caption would:
// once the pointer has moved, the window system moves it, or the box follows
// the pointer itself where the window system does not.
void CStyleMessageDialog::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    pressed_ = true;
    moving_ = false;
    pressGlobal_ = e->globalPosition().toPoint();
    pressWindow_ = pos();
  }
  QDialog::mousePressEvent(e);
}

void CStyleMessageDialog::mouseMoveEvent(QMouseEvent* e) {
  if (pressed_ && (e->buttons() & Qt::LeftButton)) {
    const QPoint delta = e->globalPosition().toPoint() - pressGlobal_;
    if (!moving_ && delta.manhattanLength() >= QApplication::startDragDistance()) {
      moving_ = true;
      if (windowHandle() && windowHandle()->startSystemMove()) {
        pressed_ = false;
        return;
      }
    }
    if (moving_) move(pressWindow_ + delta);
  }
  QDialog::mouseMoveEvent(e);
}

void CStyleMessageDialog::mouseReleaseEvent(QMouseEvent* e) {
  pressed_ = moving_ = false;
  QDialog::mouseReleaseEvent(e);
}

void CStyleMessageDialog::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) NextLook();
}

QWidget* DialogOwner() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

int ShowStyleMessageBox(const QString& text, unsigned type) {
  QWidget* owner = DialogOwner();
  CStyleMessageDialog box(text, type, owner);
  const QRect area = owner ? owner->frameGeometry()
                           : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                               : QRect(0, 0, kWidth, kHeight));
  box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
  box.exec();
  return box.Result();
}

}  // namespace orvane
