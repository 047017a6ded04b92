#include "generator/encode.h"

#include <cstring>

#include "Common/draw/led_colours.h"

namespace tivrel {

namespace {
// A colour byte that lights its LED: the rule the editor's preview shows too.
constexpr uint8_t kLit = common::kLitLevel;
}

size_t FrameDataSize(const InclusiveRect& rect, int colorType, int pageCount, size_t* planeBytes) {
  const size_t w = static_cast<size_t>(rect.width() > 0 ? rect.width() : 0);
  const size_t h = static_cast<size_t>(rect.height() > 0 ? rect.height() : 0);
  const size_t pages = static_cast<size_t>(pageCount > 0 ? pageCount : 0);
  size_t plane;
  size_t size;
  if (colorType >= 4) {
    plane = w * h * 3;
    size = (plane + 8) * pages;
  } else {
    plane = (w && h) ? RowBytes(rect) * h : 0;
    size = (plane * static_cast<size_t>(colorType > 0 ? colorType : 0) + 8) * pages;
  }
  if (planeBytes) *planeBytes = plane;
  return size;
}

void EncodeBitPlanes(const PixelRows& src, int width, int height, uint8_t* page, size_t planeBytes, int bitOffset,
                     int colorType) {
  if (width <= 0 || height <= 0) return;
  if (colorType == 4) {
    const size_t rowLen = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) std::memcpy(page + rowLen * y, src.top + src.step * y, rowLen);
    return;
  }
  if (colorType < 1 || colorType > 3) return;
  // Channel of each plane in a blue-green-red pixel: red, green, blue.
  static const int kChannel[3] = {2, 1, 0};
  const size_t rowLen = static_cast<size_t>((bitOffset + width - 1) / 8 + 1);
  for (int plane = 0; plane < colorType; ++plane) {
    uint8_t* rowOut = page + planeBytes * static_cast<size_t>(plane);
    for (int y = 0; y < height; ++y, rowOut += rowLen) {
      const uint8_t* px = src.top + src.step * y + kChannel[plane];
      uint8_t* out = rowOut;
      int bit = bitOffset;
      int x = 0;
      // Leading partial byte.
      if (bit != 0) {
        uint8_t b = *out;
        for (; x < width && bit < 8; ++x, ++bit, px += 3)
          if (*px >= kLit) b = static_cast<uint8_t>(b & ~(1u << bit));
        *out = b;
        if (bit == 8) {
          ++out;
          bit = 0;
        }
      }
      // Whole bytes, eight pixels at a time.
      for (; x + 8 <= width; x += 8, px += 24, ++out) {
        unsigned lit = 0;
        lit |= (px[0] >= kLit) << 0;
        lit |= (px[3] >= kLit) << 1;
        lit |= (px[6] >= kLit) << 2;
        lit |= (px[9] >= kLit) << 3;
        lit |= (px[12] >= kLit) << 4;
        lit |= (px[15] >= kLit) << 5;
        lit |= (px[18] >= kLit) << 6;
        lit |= (px[21] >= kLit) << 7;
        *out = static_cast<uint8_t>(*out & ~lit);
      }
      // Trailing partial byte.
      if (x < width) {
        uint8_t b = *out;
        for (; x < width; ++x, ++bit, px += 3)
          if (*px >= kLit) b = static_cast<uint8_t>(b & ~(1u << bit));
        *out = b;
      }
    }
  }
}

void EncodeBitPlanesHalf(const PixelRows& src, int columns, int rows, uint8_t* page, size_t rowBytes, int bitOffset) {
  for (int y = 0; y < rows; ++y) {
    const uint8_t* px = src.top + src.step * y;
    uint8_t* row0 = page + rowBytes * static_cast<size_t>(2 * y);
    uint8_t* row1 = row0 + rowBytes;
    for (int x = 0; x < columns; ++x, px += 3) {
      const int p = bitOffset + 2 * x;
      const size_t byte = static_cast<size_t>(p / 8);
      const int b0 = p % 8;
      const bool second = b0 < 7;  // p + 1 still in the same byte
      const unsigned m0 = 1u << b0;
      const unsigned m1 = second ? (1u << (b0 + 1)) : 0u;
      unsigned clear0 = 0, clear1 = 0;
      if (px[2] >= kLit) {  // red: top-left and bottom-right
        clear0 |= m0;
        clear1 |= m1;
      }
      if (px[1] >= kLit) clear0 |= m1;  // green: top-right
      if (px[0] >= kLit) clear1 |= m0;  // blue: bottom-left
      row0[byte] = static_cast<uint8_t>(row0[byte] & ~clear0);
      row1[byte] = static_cast<uint8_t>(row1[byte] & ~clear1);
    }
  }
}

void EncodeAreaBitmap(size_t planeBytes, int bitOffset, int width, int height, const uint8_t* bits, uint8_t* page,
                      int stride, int colorType, bool virtualPixel) {
  if (virtualPixel) {
    if (height <= 0) return;
    const int columns = width / 2;
    const int rows = height / 2;
    EncodeBitPlanesHalf(bits, DibStride(columns), columns, rows, page, planeBytes / static_cast<size_t>(height),
                        bitOffset);
  } else {
    EncodeBitPlanes(bits, stride, width, height, page, planeBytes, bitOffset, colorType);
  }
}

}  // namespace tivrel
