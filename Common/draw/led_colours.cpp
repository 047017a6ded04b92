/*
 * Thresholds a picture in place, row by row, leaving each channel at 0 or 255.
 */
#include "Common/draw/led_colours.h"

namespace common {

void ReduceToColourType(QImage& picture, int colorType, const QRect& rect) {
  if (colorType < 1 || colorType > 3 || picture.depth() != 32) return;
  const QRect r = (rect.isNull() ? picture.rect() : rect) & picture.rect();
  if (r.isEmpty()) return;
  const bool green = colorType >= 2, blue = colorType >= 3;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = row[x];
      // For colour type 2, a pixel of (70, 63, 200) becomes (255, 0, 0); qRgb also sets its alpha
      // to 255.
      row[x] =
          qRgb(IsLit(qRed(p)) ? 0xFF : 0, green && IsLit(qGreen(p)) ? 0xFF : 0, blue && IsLit(qBlue(p)) ? 0xFF : 0);
    }
  }
}

}  // namespace common
