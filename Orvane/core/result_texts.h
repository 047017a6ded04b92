// Result codes as texts in the user's language, and the small code tables
// that the screen-setting, search and USB pages share.
#pragma once

#include <QString>

namespace orvane {

// The program's own result codes: a Set refused because the screen's route
// has no data-line map, and a controller's answer that cannot become a
// screen.
inline constexpr int kResultNoDataLineMap = -301;
inline constexpr int kResultBadReadBack = -302;

// "(" + the code's language text + ")"; for a code without a text of its own
// (or whose text the language file lacks), the text of key "3001" and the
// code as "(%s:%d)". Callers append it directly to a text of their own.
QString GetResultText(int code);

// The scan and routing code (ZouXianType) of a scan mode that a controller
// reports; 4000 for any mode without one (0 included).
int ScanModeToZouXianType(unsigned int scanMode);

// The language text that names a scan mode (a screen's RouteValue).
QString GetScanTypeText(int scanMode);

// Writes the RouteValue, DataHeight and ScanType that a scan and routing
// code stands for. A code outside the table but within a scan kind's range
// sets only ScanType (below 1000: 0; 1000s: 1; 2000s: 3; 3000s: 7; 4000s:
// 15; 5000 to 6999: 3); from 7000 on (user routes) nothing is written.
void ZouXianTypeToRoute(int zouXianType, int& routeValue, int& dataHeight, int& scanType);

// Preset module sizes, in pixels, by index.
struct ModuleSize {
  int width;
  int height;
};
extern const ModuleSize ModuleSizePresets[17];

// The index of the first preset of exactly this size; 0 when none is.
int FindModuleSizeIndex(int width, int height);

}  // namespace orvane
