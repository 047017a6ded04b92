/*
 * Each paint first copies the owner's colour members into the palette, so plain assignments to
 * them need no setter, only a repaint.
 */
#include "widgets/edit_ex.h"

#include <QFontDatabase>
#include <cmath>

namespace orvane {

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {}

void CEditEx::SetFontSize(int points) {
  QFont f = font();
  const bool hasSongTi =
      QFontDatabase::hasFamily(QStringLiteral("宋体")) || QFontDatabase::hasFamily(QStringLiteral("SimSun"));
  const QString fallback = QStringLiteral("Microsoft Sans Serif");
  f.setFamilies(hasSongTi ? QStringList{QStringLiteral("宋体"), QStringLiteral("SimSun")}
                          : QStringList{fallback, font().family()});
  // At 96 dots per inch, 9 points give 9 * 96 / 72 = 12 pixels; Qt rejects a pixel size below 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * logicalDpiY() / 72.0))));
  setFont(f);
  update();
}

const QBrush& CEditEx::CtlColor() {
  QPalette p = palette();
  const QColor text = QColor::fromRgb(common::RgbFromColorRef(m_crText));
  const QColor back = QColor::fromRgb(common::RgbFromColorRef(m_crBack));
  // A disabled box keeps its palette's own disabled colours.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Window, back);
    // The field is filled from Base, so a new background needs m_brBack set, not just m_crBack.
    p.setBrush(group, QPalette::Base, m_brBack);
  }
  setPalette(p);  // no change when the colours are the same
  return m_brBack;
}

void CEditEx::paintEvent(QPaintEvent* e) {
  CtlColor();
  QLineEdit::paintEvent(e);
}

}  // namespace orvane
