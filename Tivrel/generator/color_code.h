// Colours in layout records: screens of colour types 1 to 3 take a 3-bit
// colour code, full-colour screens the red, green and blue bytes.
#pragma once

#include <cstdint>

namespace tivrel {

// COLORREF (red in the low byte) to the controller's colour code: bit 0 red,
// bit 1 green, bit 2 blue, each set when its byte is above 128.
inline int ColorCode(int colorref) {
  const int r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
  return (r > 128 ? 1 : 0) | (g > 128 ? 2 : 0) | (b > 128 ? 4 : 0);
}

// Three colour bytes: red, green, blue from colour type 4 on, else the colour
// code followed by two zero bytes.
inline void PutColour3(uint8_t* at, int colorref, int colorType) {
  if (colorType >= 4) {
    at[0] = static_cast<uint8_t>(colorref);
    at[1] = static_cast<uint8_t>(colorref >> 8);
    at[2] = static_cast<uint8_t>(colorref >> 16);
  } else {
    at[0] = static_cast<uint8_t>(ColorCode(colorref));
    at[1] = 0;
    at[2] = 0;
  }
}

}  // namespace tivrel
