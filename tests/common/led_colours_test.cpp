// The colours a screen shows: every colour the screen has is full when its
// byte is 64 or more and off below; the colours it lacks are off; full
// colour keeps every level.
#include "Common/draw/led_colours.h"

#include <gtest/gtest.h>

namespace {

TEST(LedColours, EachTypeShowsItsOwnColoursLitFromSixtyFour) {
  const struct {
    int colorType;
    QRgb in, out;
  } cases[] = {
      {1, qRgb(64, 255, 255), qRgb(255, 0, 0)},   {1, qRgb(63, 255, 255), qRgb(0, 0, 0)},
      {2, qRgb(200, 100, 32), qRgb(255, 255, 0)}, {2, qRgb(10, 64, 255), qRgb(0, 255, 0)},
      {3, qRgb(18, 52, 86), qRgb(0, 0, 255)},     {3, qRgb(64, 64, 64), qRgb(255, 255, 255)},
      {4, qRgb(18, 52, 86), qRgb(18, 52, 86)},    {0, qRgb(18, 52, 86), qRgb(18, 52, 86)},
  };
  for (const auto& c : cases) {
    QImage img(2, 1, QImage::Format_RGB32);
    img.fill(c.in);
    common::ReduceToColourType(img, c.colorType, QRect(0, 0, 1, 1));
    EXPECT_EQ(img.pixel(0, 0), c.out) << c.colorType << " " << std::hex << c.in;
    EXPECT_EQ(img.pixel(1, 0), c.in) << "outside the rectangle";
  }
  QImage whole(3, 2, QImage::Format_RGB32);
  whole.fill(qRgb(128, 128, 128));
  common::ReduceToColourType(whole, 1);
  EXPECT_EQ(whole.pixel(2, 1), qRgb(255, 0, 0));
}

}  // namespace
