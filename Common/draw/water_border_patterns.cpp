/*
 * Checks a pattern index against its group, then either reads the thickness from a short table or
 * loads the picture from the Qt resource, which is registered once on first use.
 */
#include "Common/draw/water_border_patterns.h"

#include <QString>
#include <mutex>

// Outside any namespace: the resource's initialiser is a global function.
static void InitWaterBorderResources() { Q_INIT_RESOURCE(waterborder); }

namespace common {

namespace {

// The thickness by index within each group, as runs: (last index, thickness).
struct Run {
  int last;
  int thickness;
};
constexpr Run kSingle[] = {{2, 1}, {5, 2}, {11, 3}, {15, 4}, {33, 7}, {39, 8}};
constexpr Run kDazzle[] = {{0, 1}, {4, 2}, {11, 3}, {17, 4}, {33, 7}, {34, 8}};
constexpr Run kFull[] = {{9, 1}, {20, 2}, {29, 3}, {50, 4}, {65, 5}, {78, 6}, {88, 7}, {98, 8}};

template <size_t N>
int ThicknessIn(const Run (&runs)[N], int index) {
  // Runs are in rising order, so the first that reaches index applies: index 12 of kSingle passes
  // 2, 5 and 11 and stops at 15, giving 4.
  for (const Run& r : runs)
    if (index <= r.last) return r.thickness;
  return 1;
}

}  // namespace

bool IsWaterBorderPattern(int borderType, int index) {
  // borderType is checked before it indexes the group table.
  return borderType >= 0 && borderType <= 2 && index >= 0 && index < kWaterBorderGroups[borderType].count;
}

int WaterBorderThickness(int borderType, int index) {
  if (!IsWaterBorderPattern(borderType, index)) return 1;
  switch (borderType) {
    case 0: return ThicknessIn(kSingle, index);
    case 1: return ThicknessIn(kDazzle, index);
    default: return ThicknessIn(kFull, index);
  }
}

QImage WaterBorderPattern(int borderType, int index) {
  static std::once_flag once;
  std::call_once(once, InitWaterBorderResources);
  if (!IsWaterBorderPattern(borderType, index)) return QImage();
  // Type 1 with index 3 loads wb1053.bmp.
  return QImage(QStringLiteral(":/waterborder/wb%1.bmp").arg(kWaterBorderGroups[borderType].base + index));
}

}  // namespace common
