// Turning drawn pictures into the controller's pixel data.
//
// Colour types 1 to 3 take one bit per LED and colour, in bit planes whose
// bytes follow the screen's absolute 8-pixel columns (leftmost pixel in the
// lowest bit, a lit LED is a 0 bit); full colour takes raw blue-green-red rows.
// In virtual-pixel mode a half-size picture is spread over 2 x 2 LED blocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tivrel {

// An area's inclusive rectangle in screen pixels.
struct InclusiveRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Bytes of one row of a bit plane: the screen's 8-pixel columns the area touches.
inline size_t RowBytes(const InclusiveRect& r) {
  return static_cast<size_t>((r.right + 1 + 7) / 8 - r.left / 8);
}
inline int BitOffset(const InclusiveRect& r) { return r.left % 8; }

// Row stride of a 24-bit device-independent bitmap.
inline int DibStride(int width) { return ((width * 24 + 31) / 32) * 4; }

// Byte size of an item's page buffer (page headers plus pages); planeBytes
// receives the size of one plane (the whole page for full colour).
size_t FrameDataSize(const InclusiveRect& rect, int colorType, int pageCount, size_t* planeBytes);

// A 24-bit blue-green-red picture seen from its top row down: top points at
// the first byte of the top row and step is the (possibly negative) distance
// in bytes from one row to the next row below it.
struct PixelRows {
  const uint8_t* top;
  ptrdiff_t step;
  static PixelRows FromBottomUpDib(const uint8_t* bits, int stride, int height) {
    return {bits + static_cast<ptrdiff_t>(height - 1) * stride, -static_cast<ptrdiff_t>(stride)};
  }
};

// One page from a picture of the area's full size. The page must start
// filled with 0xFF; only lit bits are cleared.
void EncodeBitPlanes(const PixelRows& src, int width, int height, uint8_t* page, size_t planeBytes, int bitOffset,
                     int colorType);
// One virtual-pixel page from a picture of columns x rows (half the area).
void EncodeBitPlanesHalf(const PixelRows& src, int columns, int rows, uint8_t* page, size_t rowBytes, int bitOffset);

// The same on bottom-up 24-bit bitmaps, as the renderers draw them.
inline void EncodeBitPlanes(const uint8_t* bits, int stride, int width, int height, uint8_t* page,
                            size_t planeBytes, int bitOffset, int colorType) {
  EncodeBitPlanes(PixelRows::FromBottomUpDib(bits, stride, height), width, height, page, planeBytes, bitOffset,
                  colorType);
}
inline void EncodeBitPlanesHalf(const uint8_t* bits, int stride, int columns, int rows, uint8_t* page,
                                size_t rowBytes, int bitOffset) {
  EncodeBitPlanesHalf(PixelRows::FromBottomUpDib(bits, stride, rows), columns, rows, page, rowBytes, bitOffset);
}

// Encodes an area's picture: in virtual-pixel mode bits is the half-size
// picture (width / 2 by height / 2, its own stride), else the full one.
void EncodeAreaBitmap(size_t planeBytes, int bitOffset, int width, int height, const uint8_t* bits, uint8_t* page,
                      int stride, int colorType, bool virtualPixel);

}  // namespace tivrel
