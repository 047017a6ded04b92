#include "generator/encode.h"

#include <algorithm>
#include <bit>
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

namespace {

// Eight pixels are 24 colour bytes, read as three little-endian words. A
// byte of 64 or more has bit 7 or bit 6 set; w | w << 1 puts that into bit 7
// of each byte. The bytes of one colour lie in different byte lanes of the
// three words (lane L of word k is byte 8k + L), so masking each word to its
// lanes of that colour and or-ing gives one word with one flag per lane;
// a product then moves the flag of each lane to the bit of its pixel (no two
// partial products meet, so nothing carries).
struct ColourGather {
  uint64_t lanes[3] = {};  // per word: bit 7 of the lanes that hold the colour
  uint64_t product = 0;
  explicit constexpr ColourGather(int colour) {  // byte of the colour in a pixel: 0 blue, 1 green, 2 red
    for (int word = 0; word < 3; ++word)
      for (int lane = 0; lane < 8; ++lane) {
        const int byte = 8 * word + lane;
        if (byte % 3 != colour) continue;
        lanes[word] |= uint64_t{0x80} << (8 * lane);
        product |= uint64_t{1} << (56 + byte / 3 - 8 * lane);
      }
  }
  uint8_t Lit(uint64_t u0, uint64_t u1, uint64_t u2) const {
    const uint64_t flags = ((u0 & lanes[0]) | (u1 & lanes[1]) | (u2 & lanes[2])) >> 7;
    return static_cast<uint8_t>((flags * product) >> 56);
  }
};
constexpr ColourGather kRed(2), kGreen(1), kBlue(0);

inline uint64_t TopBits(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w | (w << 1);
}

// Whole output bytes of one row: eight pixels for each byte of each plane.
template <int kPlanes>
void EncodeWholeBytes(const uint8_t* px, int count, uint8_t* const* out) {
  uint8_t* red = out[0];
  uint8_t* green = out[kPlanes > 1 ? 1 : 0];
  uint8_t* blue = out[kPlanes > 2 ? 2 : 0];
  for (int i = 0; i < count; ++i, px += 24) {
    const uint64_t u0 = TopBits(px), u1 = TopBits(px + 8), u2 = TopBits(px + 16);
    red[i] = static_cast<uint8_t>(red[i] & ~kRed.Lit(u0, u1, u2));
    if constexpr (kPlanes > 1) green[i] = static_cast<uint8_t>(green[i] & ~kGreen.Lit(u0, u1, u2));
    if constexpr (kPlanes > 2) blue[i] = static_cast<uint8_t>(blue[i] & ~kBlue.Lit(u0, u1, u2));
  }
}

// The planes' bytes of pixels x0..x1 (fewer than eight, all in one output
// byte starting at bit) of one row, pixel by pixel.
inline void EncodePartialByte(const uint8_t* px, int count, int bit, uint8_t* const* out, int planes) {
  static const int kChannel[3] = {2, 1, 0};  // red, green, blue in a blue-green-red pixel
  for (int plane = 0; plane < planes; ++plane) {
    uint8_t b = *out[plane];
    const uint8_t* p = px + kChannel[plane];
    for (int i = 0; i < count; ++i, p += 3)
      if (*p >= kLit) b = static_cast<uint8_t>(b & ~(1u << (bit + i)));
    *out[plane] = b;
  }
}

}  // namespace

void EncodeBitPlanes(const PixelRows& src, int width, int height, uint8_t* page, size_t planeBytes, int bitOffset,
                     int colorType) {
  if (width <= 0 || height <= 0) return;
  if (colorType == 4) {
    const size_t rowLen = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) std::memcpy(page + rowLen * y, src.top + src.step * y, rowLen);
    return;
  }
  if (colorType < 1 || colorType > 3) return;
  // All planes in one pass over the picture: each group of eight pixels is
  // read once, its lit flags worked out for the three colours at once, and
  // one byte written to each plane (red, green, blue).
  const int planes = colorType;
  const size_t rowLen = static_cast<size_t>((bitOffset + width - 1) / 8 + 1);
  for (int y = 0; y < height; ++y) {
    const uint8_t* px = src.top + src.step * y;
    uint8_t* out[3];
    for (int plane = 0; plane < planes; ++plane)
      out[plane] = page + planeBytes * static_cast<size_t>(plane) + rowLen * static_cast<size_t>(y);
    int x = 0;
    // Leading partial byte.
    if (bitOffset != 0) {
      x = std::min(width, 8 - bitOffset);
      EncodePartialByte(px, x, bitOffset, out, planes);
      px += 3 * x;
      if (bitOffset + x == 8)
        for (int plane = 0; plane < planes; ++plane) ++out[plane];
    }
    // Whole bytes, eight pixels (24 colour bytes) at a time.
    const int whole = (width - x) / 8;
    if (planes == 1)
      EncodeWholeBytes<1>(px, whole, out);
    else if (planes == 2)
      EncodeWholeBytes<2>(px, whole, out);
    else
      EncodeWholeBytes<3>(px, whole, out);
    px += 24 * whole;
    x += 8 * whole;
    // Trailing partial byte.
    if (x < width) {
      for (int plane = 0; plane < planes; ++plane) out[plane] += whole;
      EncodePartialByte(px, width - x, 0, out, planes);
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
