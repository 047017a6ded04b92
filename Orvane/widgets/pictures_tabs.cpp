// The screen-parameter window's tab pictures: a symbol of the tab over its
// caption in the current language.
#include <QPainter>
#include <QPainterPath>

#include "widgets/fit_texts.h"
#include "widgets/pictures.h"

namespace orvane {

namespace {

void DrawSymbol(QPainter& p, int tab) {
  p.setPen(QPen(QColor(0x2f, 0x6f, 0xb0), 2));
  p.setBrush(Qt::NoBrush);
  switch (tab) {
    case 0:  // communication: a plug and its cable
      p.drawRect(28, 6, 16, 12);
      p.drawLine(32, 6, 32, 2);
      p.drawLine(40, 6, 40, 2);
      p.drawLine(36, 18, 36, 28);
      break;
    case 1:  // basic: a screen of modules
      p.drawRect(22, 6, 28, 20);
      p.drawLine(36, 6, 36, 26);
      p.drawLine(22, 16, 50, 16);
      break;
    case 2:  // scan: rows swept in turn
      for (int y = 6; y <= 24; y += 6) p.drawLine(24, y, 48, y);
      p.drawLine(48, 6, 24, 12);
      break;
    default: {  // advanced: a gear
      p.drawEllipse(QPointF(36, 16), 8, 8);
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(36, 16);
        p.rotate(45 * i);
        p.drawLine(0, -8, 0, -12);
        p.restore();
      }
      break;
    }
  }
}

}  // namespace

QImage SettingsTabPicture(int tab, const QString& caption) {
  if (tab < 0 || tab > 3) return {};
  constexpr int kWidth = 72, kHeight = 56;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawSymbol(p, tab);
  QFont font = p.font();
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(QColor(0x20, 0x20, 0x20));
  const QString text = TwoLineCaption(caption, QFontMetrics(font), kWidth - 2);
  // Two lines move up into the room the symbol leaves under it.
  const int top = text.contains(u'\n') ? 28 : 32;
  p.drawText(QRect(0, top, kWidth, kHeight - top), Qt::AlignHCenter | Qt::AlignTop, text);
  return image;
}

}  // namespace orvane
