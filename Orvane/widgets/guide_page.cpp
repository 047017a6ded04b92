/*
 * Builds a fixed page of two pictures, a greeting, two radio buttons and wizard-style buttons,
 * with no signal of the buttons or choices connected. The constructor creates the children and
 * sets a starting size; resizeEvent then places them by hand from the current width and height.
 * paintEvent draws the titled panel behind them, down to the strip that holds the buttons.
 */
#include "widgets/guide_page.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/pictures.h"
#include "widgets/skin_draw.h"

namespace orvane {
namespace {

// Height kept free of the panel at the bottom; resizeEvent and paintEvent must use the same value
// so that the buttons stay below the panel.
constexpr int kBottomStrip = 40;

QLabel* PictureLabel(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("c%1").arg(id));
  label->setPixmap(QPixmap::fromImage(ResourcePicture(id)));
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QStringLiteral("c%1").arg(id));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CGuideDialog::CGuideDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("c176"));
  setAutoFillBackground(true);
  picture179_ = PictureLabel(this, 179);
  picture178_ = PictureLabel(this, 178);
  greeting_ = new QLabel(QStringLiteral("您好，有什么可以为您效劳的!"), this);
  QFont big = greeting_->font();
  big.setPixelSize(18);
  greeting_->setFont(big);
  group_ = new QGroupBox(this);
  // Both choices have the group box as parent, which makes them exclusive: checking one clears the
  // other.
  screens_ = new QRadioButton(QStringLiteral("我不知道怎样添加屏和配置屏参信息"), group_);
  screens_->setObjectName(QStringLiteral("c1048"));
  programs_ = new QRadioButton(QStringLiteral("我不知道怎么编辑节目"), group_);
  programs_->setObjectName(QStringLiteral("c1049"));
  auto* choices = new QVBoxLayout(group_);
  choices->setContentsMargins(18, 18, 18, 18);
  choices->setSpacing(14);
  choices->addWidget(screens_);
  choices->addWidget(programs_);
  choices->addStretch();
  back_ = Button(this, 1001, QStringLiteral("上一步"));
  back_->hide();
  next_ = Button(this, 1002, QStringLiteral("下一步"));
  finish_ = Button(this, 1004, QStringLiteral("完成"));
  resize(798, 461);
}

void CGuideDialog::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  picture178_->setGeometry(57, 57, 200, 94);
  picture179_->setGeometry(5, 156, 220, 258);
  greeting_->setGeometry(290, 70, std::max(0, w - 310), 40);
  group_->setGeometry(280, 124, std::max(0, w - 310), std::max(0, h - kBottomStrip - 150));
  // The buttons hang from the right edge, 10 pixels apart: at 798 x 461 they stand at x 698, 602
  // and 506, y 429. The hidden back button is placed too, so it would be right if shown.
  const int y = h - kBottomStrip + 8;
  finish_->setGeometry(w - 100, y, 86, 26);
  next_->setGeometry(w - 196, y, 86, 26);
  back_->setGeometry(w - 292, y, 86, 26);
}

void CGuideDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSkinPanel(QStringLiteral("向导"), true, false, p, QRect(0, 0, width(), std::max(0, height() - kBottomStrip)));
}

// Accepting Escape and Enter stops them here; unhandled, they would travel on to the parent
// widget.
void CGuideDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();  // the page's OK and Cancel do nothing
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace orvane
