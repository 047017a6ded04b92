// The built-in water-border patterns that the library sends and the editor
// offers: three groups by colour kind (BorderType 0 single colour, 1 dazzle
// colour, 2 full colour), each pattern a strip 32 pixels long whose height is
// its thickness in pixels. The pictures are one Qt resource (":/waterborder",
// drawn by Common/res/waterborder/make_patterns.py) that both link.
#pragma once

#include <QImage>

namespace common {

struct WaterBorderGroup {
  int base;   // resource number of the group's first pattern: ":/waterborder/wb<base + index>.bmp"
  int count;  // patterns in the group
};
inline constexpr WaterBorderGroup kWaterBorderGroups[3] = {{1000, 40}, {1050, 35}, {1100, 99}};
inline constexpr int kWaterBorderPatternLength = 32;
inline constexpr int kWaterBorderMaxThickness = 8;

// True when index is a pattern of the group.
bool IsWaterBorderPattern(int borderType, int index);
// The thickness of a pattern in pixels; 1, the thinnest, for an index that
// is no pattern (a damaged project file), so that no table is read past its
// end.
int WaterBorderThickness(int borderType, int index);
// The pattern's picture; null for an index that is no pattern.
QImage WaterBorderPattern(int borderType, int index);

}  // namespace common
