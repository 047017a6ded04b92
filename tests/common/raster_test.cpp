// The display's copies: nearest-pixel stretch, black-keyed copy and the
// constant-alpha blend, pixel for pixel, with their clipping.
#include <gtest/gtest.h>

#include "Common/draw/raster.h"

namespace {

namespace raster = common::raster;

uint32_t Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// A picture whose pixel (x, y) is 0x00xxyy01 (never black).
QImage Numbered(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x, y, 1));
  return img;
}

QImage Filled(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

TEST(Raster, StretchTakesTheNearestSourcePixelByIntegerQuotient) {
  struct Case {
    QRect dst, src;
  } cases[] = {
      {{0, 0, 7, 3}, {0, 0, 3, 2}},    // enlarge by uneven factors
      {{0, 0, 3, 2}, {1, 1, 7, 5}},    // reduce from an offset
      {{2, 1, 5, 1}, {4, 0, 1, 6}},    // one column over a row
      {{0, 0, 8, 6}, {0, 0, 8, 6}},    // same size: a copy
  };
  const QImage from = Numbered(8, 6);
  for (const Case& c : cases) {
    QImage to = Filled(10, 8, qRgb(9, 9, 9));
    raster::StretchNearest(to, c.dst, from, c.src);
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) {
        uint32_t want = 0x090909;
        if (c.dst.contains(x, y)) {
          const int sx = c.src.left() + (x - c.dst.left()) * c.src.width() / c.dst.width();
          const int sy = c.src.top() + (y - c.dst.top()) * c.src.height() / c.dst.height();
          want = Px(from, sx, sy);
        }
        ASSERT_EQ(Px(to, x, y), want) << x << "," << y << " dst " << c.dst.x() << "," << c.dst.width();
      }
  }
}

TEST(Raster, CopiesClipToBothPictures) {
  const QImage from = Numbered(4, 4);
  QImage to = Filled(4, 4, qRgb(9, 9, 9));
  // Half the destination lies left of the picture, half the source below it.
  raster::StretchNearest(to, QRect(-2, 0, 4, 4), from, QRect(0, 2, 4, 4));
  EXPECT_EQ(Px(to, 0, 0), Px(from, 2, 2));
  EXPECT_EQ(Px(to, 1, 1), Px(from, 3, 3));
  EXPECT_EQ(Px(to, 0, 2), 0x090909u);  // its source row 4 is outside
  EXPECT_EQ(Px(to, 2, 0), 0x090909u);  // outside the destination rectangle
  raster::StretchNearest(to, QRect(0, 0, 0, 4), from, QRect(0, 0, 4, 4));
  raster::KeyBlit(to, QRect(0, 0, 4, 4), QImage(), QRect(0, 0, 4, 4));
  EXPECT_EQ(Px(to, 3, 3), 0x090909u);
}

TEST(Raster, KeyBlitLeavesBlackSourcePixelsOut) {
  QImage from = Numbered(2, 2);
  from.setPixel(1, 0, qRgb(0, 0, 0));
  from.setPixel(0, 1, qRgba(0, 0, 0, 0x80));  // alpha alone does not count
  QImage to = Filled(4, 4, qRgb(9, 9, 9));
  raster::KeyBlit(to, QRect(0, 0, 4, 4), from, QRect(0, 0, 2, 2));
  EXPECT_EQ(Px(to, 0, 0), Px(from, 0, 0));
  EXPECT_EQ(Px(to, 3, 3), Px(from, 1, 1));
  for (QPoint kept : {QPoint(2, 0), QPoint(3, 1), QPoint(0, 2), QPoint(1, 3)}) EXPECT_EQ(Px(to, kept.x(), kept.y()), 0x090909u);
}

TEST(Raster, ConstantAlphaBlendRoundsEachChannel) {
  const QImage blue = Filled(1, 1, qRgb(0, 0, 255));
  struct Case {
    int alpha;
    QRgb under;
    uint32_t want;
  } cases[] = {
      {120, qRgb(0, 0, 0), 0x000078},        // 255*120/255
      {120, qRgb(200, 100, 0), 0x6A3578},    // (200*135+127)/255 = 106, (100*135+127)/255 = 53
      {100, qRgb(255, 255, 255), 0x9B9BFF},  // (255*155+127)/255 = 155
      {0, qRgb(10, 20, 30), 0x0A141E},
      {300, qRgb(10, 20, 30), 0x0000FF},     // clamped to 255
  };
  for (const Case& c : cases) {
    QImage to = Filled(3, 2, c.under);
    raster::AlphaBlend(to, QRect(1, 0, 2, 2), blue, QRect(0, 0, 1, 1), c.alpha);
    EXPECT_EQ(Px(to, 1, 0), c.want) << c.alpha;
    EXPECT_EQ(Px(to, 2, 1), c.want) << c.alpha;
    EXPECT_EQ(Px(to, 0, 0), c.under & 0xFFFFFFu);
  }
}

TEST(Raster, FillStaysInsideThePicture) {
  QImage to = Filled(3, 3, qRgb(0, 0, 0));
  raster::Fill(to, QRect(1, -5, 10, 7), qRgb(1, 2, 3));
  EXPECT_EQ(Px(to, 0, 0), 0u);
  EXPECT_EQ(Px(to, 2, 0), 0x010203u);
  EXPECT_EQ(Px(to, 2, 1), 0x010203u);
  EXPECT_EQ(Px(to, 2, 2), 0u);
}

}  // namespace
