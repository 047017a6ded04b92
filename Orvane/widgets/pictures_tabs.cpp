// The screen-parameter window's tab pictures: a symbol of the tab over its
// name in one of the first four languages.
#include <QPainter>
#include <QPainterPath>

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

QImage SettingsTabPicture(int index) {
  if (index < 0 || index > 15) return {};
  static const char16_t* names[4][4] = {
      {u"通讯设置", u"基本设置", u"扫描设置", u"高级设置"},
      {u"Link", u"Basic", u"Scan", u"Advanced"},
      {u"通訊設置", u"基本設置", u"掃描設置", u"高級設置"},
      {u"Связь", u"Основные", u"Развёртка", u"Расширен."},
  };
  QImage image(72, 56, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawSymbol(p, index % 4);
  QFont font = p.font();
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(QColor(0x20, 0x20, 0x20));
  p.drawText(QRect(0, 32, 72, 22), Qt::AlignCenter, QString::fromUtf16(names[index / 4][index % 4]));
  return image;
}

}  // namespace orvane
