#include <gtest/gtest.h>

#include <vector>

#include "generator/encode.h"

using tivrel::InclusiveRect;

namespace {

// A bottom-up 24-bit picture, as the renderers draw.
struct Dib {
  int width, height, stride;
  std::vector<uint8_t> bits;
  Dib(int w, int h) : width(w), height(h), stride(tivrel::DibStride(w)), bits(size_t(stride) * h, 0) {}
  // (x, y) with y = 0 the top row.
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = bits.data() + size_t(height - 1 - y) * stride + x * 3;
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
};

std::vector<uint8_t> Encode(const Dib& d, const InclusiveRect& rect, int colorType) {
  size_t plane = 0;
  const size_t size = tivrel::FrameDataSize(rect, colorType, 1, &plane);
  std::vector<uint8_t> page(size - 8, 0xFF);
  tivrel::EncodeBitPlanes(d.bits.data(), d.stride, d.width, d.height, page.data(), plane, tivrel::BitOffset(rect),
                          colorType);
  return page;
}

TEST(Encode, OddLeftEdgeAlignsToScreenColumns) {
  const InclusiveRect rect{13, 0, 17, 0};  // left 13, width 5
  EXPECT_EQ(tivrel::BitOffset(rect), 5);
  EXPECT_EQ(tivrel::RowBytes(rect), 2u);
  Dib d(5, 1);
  for (int x = 0; x < 5; ++x) d.Set(x, 0, 255, 0, 0);
  const auto page = Encode(d, rect, 1);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0], 0x1F);  // pixels 0-2 are bits 5-7; bits 0-4 stay dark
  EXPECT_EQ(page[1], 0xFC);  // pixels 3-4 are bits 0-1; bits 2-7 stay dark
}

TEST(Encode, ThresholdAndPlanesPerColourType) {
  const InclusiveRect rect{0, 0, 7, 0};
  Dib d(8, 1);
  d.Set(0, 0, 63, 0, 0);      // just below: dark
  d.Set(1, 0, 64, 0, 0);      // lit red
  d.Set(2, 0, 255, 255, 0);   // yellow
  d.Set(3, 0, 0, 0, 255);     // blue
  d.Set(4, 0, 0, 200, 0);     // green
  auto one = Encode(d, rect, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], uint8_t(~0b00000110));
  auto two = Encode(d, rect, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], uint8_t(~0b00000110));  // red plane
  EXPECT_EQ(two[1], uint8_t(~0b00010100));  // green plane: yellow and green; blue lights nothing
  auto three = Encode(d, rect, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2], uint8_t(~0b00001000));  // blue plane
}

TEST(Encode, RowsRunFromTheTopAndPlanesFollowEachOther) {
  const InclusiveRect rect{8, 4, 17, 6};  // 10 x 3 at left 8: two bytes a row
  Dib d(10, 3);
  d.Set(0, 0, 255, 0, 0);  // top-left
  d.Set(9, 2, 0, 255, 0);  // bottom-right, green
  auto page = Encode(d, rect, 2);
  ASSERT_EQ(page.size(), 12u);
  EXPECT_EQ(page[0], 0xFE);          // red plane, top row, first pixel
  EXPECT_EQ(page[6 + 4 + 1], 0xFD);  // green plane, bottom row, pixel 9 = byte 1 bit 1
  for (size_t i = 1; i <= 10; ++i) EXPECT_EQ(page[i], 0xFF) << i;
}

// Every left edge, width and colour value, against the rule pixel by pixel:
// pixel x of a row is bit (left % 8 + x) of the row's bytes, cleared in the
// plane of each colour (red, green, blue) whose byte is 64 or more.
TEST(Encode, EveryEdgeWidthAndValueFollowsThePixelRule) {
  uint32_t seed = 7;
  for (int colorType = 1; colorType <= 3; ++colorType)
    for (int left = 0; left < 8; ++left)
      for (int width : {1, 2, 7, 8, 9, 15, 16, 17, 24, 31, 33, 64, 71}) {
        const InclusiveRect rect{left, 0, left + width - 1, 2};
        Dib d(width, 3);
        for (uint8_t& b : d.bits) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
        const auto page = Encode(d, rect, colorType);
        const size_t rowBytes = tivrel::RowBytes(rect);
        std::vector<uint8_t> want(page.size(), 0xFF);
        for (int plane = 0; plane < colorType; ++plane)
          for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
              const uint8_t* px = d.bits.data() + size_t(2 - y) * d.stride + size_t(x) * 3;
              if (px[2 - plane] < 64) continue;
              const int bit = left + x;
              want[rowBytes * size_t(3 * plane + y) + size_t(bit / 8)] &= uint8_t(~(1u << (bit % 8)));
            }
        ASSERT_EQ(page, want) << "colour type " << colorType << ", left " << left << ", width " << width;
      }
}

TEST(Encode, FullColourCopiesBlueGreenRedRows) {
  const InclusiveRect rect{3, 0, 4, 1};
  Dib d(2, 2);
  d.Set(0, 0, 255, 0, 0);
  d.Set(1, 1, 1, 2, 3);
  auto page = Encode(d, rect, 4);
  ASSERT_EQ(page.size(), 12u);
  EXPECT_EQ(page[0], 0x00);
  EXPECT_EQ(page[1], 0x00);
  EXPECT_EQ(page[2], 0xFF);
  EXPECT_EQ(page[9], 3);
  EXPECT_EQ(page[10], 2);
  EXPECT_EQ(page[11], 1);
}

TEST(Encode, FrameDataSizes) {
  size_t plane = 0;
  EXPECT_EQ(tivrel::FrameDataSize(InclusiveRect{0, 0, 63, 31}, 3, 2, &plane), 1552u);
  EXPECT_EQ(plane, 256u);
  EXPECT_EQ(tivrel::FrameDataSize(InclusiveRect{0, 0, 63, 31}, 4, 1, &plane), 6152u);
  EXPECT_EQ(plane, 6144u);
  EXPECT_EQ(tivrel::FrameDataSize(InclusiveRect{13, 0, 17, 9}, 1, 3, &plane), (20u + 8u) * 3);
  EXPECT_EQ(tivrel::FrameDataSize(InclusiveRect{0, 0, 7, 0}, 5, 1, &plane), 3u * 8 + 8);
}

// Virtual pixels: each source pixel is a 2 x 2 block of one plane.
struct VirtualCase {
  uint8_t r, g, b;
  uint8_t row0, row1;  // expected bits 0-1 of the block rows (lit = 0)
};

TEST(Encode, VirtualPixelBlocks) {
  const VirtualCase cases[] = {
      {255, 255, 255, 0b00, 0b00},  // white: all four
      {255, 0, 0, 0b10, 0b01},      // red: top-left and bottom-right
      {0, 255, 0, 0b01, 0b11},      // green: top-right only
      {0, 0, 255, 0b11, 0b10},      // blue: bottom-left only
      {0, 0, 0, 0b11, 0b11},
  };
  for (const auto& c : cases) {
    Dib half(1, 1);
    half.Set(0, 0, c.r, c.g, c.b);
    std::vector<uint8_t> page(2, 0xFF);  // area 2 x 2 at left 0: one byte a row
    tivrel::EncodeAreaBitmap(2, 0, 2, 2, half.bits.data(), page.data(), half.stride, 1, true);
    EXPECT_EQ(page[0] & 3, c.row0) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(page[1] & 3, c.row1);
    EXPECT_EQ(page[0] | 3, 0xFF);
  }
}

TEST(Encode, VirtualPixelOddLeftEdgeDropsTheBitPastTheByte) {
  // Area at left 7, width 4: bitOffset 7, two bytes a row. Source pixel 0
  // lands on bit 7; its right half would be past the byte and is not written.
  const InclusiveRect rect{7, 0, 10, 1};
  Dib half(2, 1);
  half.Set(0, 0, 255, 255, 255);
  half.Set(1, 0, 255, 255, 255);
  std::vector<uint8_t> page(tivrel::RowBytes(rect) * 2, 0xFF);
  tivrel::EncodeAreaBitmap(page.size(), 7, 4, 2, half.bits.data(), page.data(), half.stride, 1, true);
  EXPECT_EQ(page[0], 0x7F);  // bit 7 only
  EXPECT_EQ(page[1], 0xF9);  // pixel 1: p = 9 -> byte 1 bits 1 and 2; bit 0 never written
  EXPECT_EQ(page[2], 0x7F);
  EXPECT_EQ(page[3], 0xF9);
}

TEST(Encode, VirtualPixelOddHeightLeavesTheLastRowDark) {
  Dib half(1, 1);
  half.Set(0, 0, 255, 255, 255);
  std::vector<uint8_t> page(3, 0xFF);  // 2 x 3 area
  tivrel::EncodeAreaBitmap(3, 0, 2, 3, half.bits.data(), page.data(), half.stride, 1, true);
  EXPECT_EQ(page[0], 0xFC);
  EXPECT_EQ(page[1], 0xFC);
  EXPECT_EQ(page[2], 0xFF);
}

}  // namespace
