// How a screen shows a colour. Screens of colour types 1 to 3 light each LED
// colour on or off, with no levels between: a colour byte of kLitLevel or
// more lights its LED. Single-colour screens (1) have red LEDs only,
// dual-colour screens (2) red and green, three-colour screens (3) red, green
// and blue; full-colour screens (4) show every level. The library encodes
// its bit planes by this rule and the editor's preview reduces what it plays
// by it, so both show the same pixels.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

namespace common {

inline constexpr unsigned kLitLevel = 64;

inline bool IsLit(unsigned level) { return level >= kLitLevel; }

// The picture (32-bit) within rect (the whole picture when rect is null) as a
// screen of colorType shows it: each colour the screen has is full when lit
// and off otherwise; the colours it lacks are off. Colour type 4 and unknown
// types leave the picture as it is.
void ReduceToColourType(QImage& picture, int colorType, const QRect& rect = QRect());

}  // namespace common
