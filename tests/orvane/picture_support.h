// A check that a rectangle of a picture is all one colour (the one-colour
// pictures and the colours themselves are in render_support.h).
#pragma once

#include <QImage>
#include <QRect>

#include "render_support.h"  // Filled and the test colours

namespace orvane_test {

// True when every pixel of rect is colour.
inline bool All(const QImage& img, const QRect& rect, QRgb colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (img.pixel(x, y) != colour) return false;
  return true;
}

}  // namespace orvane_test
