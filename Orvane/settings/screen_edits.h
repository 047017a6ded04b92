// The edits of a screen that the screen-parameter pages make, without
// widgets: new screens (a copy of the selected one, or one made from a
// controller the search found), the corrections made when a screen is
// shown, the module tables and the size arithmetic, the scaling of a
// screen's areas and the clean-up after a change of colour type.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <list>
#include <span>

#include "core/result_texts.h"
#include "model/project.h"
#include "model/screen_record.h"
#include "tivrel.h"

namespace orvane {

// One standard module of a colour type's list.
struct StandardModuleRow {
  int32_t width, height, oe, da, hanXu, routeValue, scanType, dataHeight;
};
// The table of colour type 0..3; empty for any other.
std::span<const StandardModuleRow> StandardModuleTable(int colorType);
// "1. " + text, "2. " + text, ... in the table's order.
QStringList ModuleNameList(int colorType);

// The custom module sizes: the 17 presets, then 48 x 24 and 40 x 20.
inline constexpr int kModuleSizeCount = 19;
ModuleSize ModuleSizeAt(int index);  // 32 x 16 outside 0..18

// Baud rate <-> the index of the baud combos: 9600 0, 57600 1, 115200 2.
int BaudIndex(int bps);  // -1 for any other rate
int BaudOfIndex(int index);  // 9600 for any other index

// A screen is shown: a Bps outside the three rates becomes 9600, and the
// advanced values outside their tables get their defaults (ClockRate
// 0..18 else 14, RefreshRate 0..3 else 0, OEXiaoYin and HSXiaoYin 0..31
// else 3, GrayLevel 0..15 else 7, GrayMode 0..2 else 1).
void CorrectShownScreen(ScreenRecord& screen);

// "LED%d" with (number of screens + 1).
QString NewScreenName(const std::list<ScreenRecord>& screens);
// The largest LedNo plus one.
int32_t NextScreenNumber(const std::list<ScreenRecord>& screens);

// The new screen of Add: a partial copy of the selected screen with a new
// name, number and card address, the default schedules and logo, a new GUID.
ScreenRecord NewScreenFrom(const std::list<ScreenRecord>& screens, const ScreenRecord& selected);

// Why a found controller's record cannot make a screen.
enum class FoundFault { None, ColorType, Size, CardAddress, Address, ModuleCount };
// The fault of the record (the checks run before any value indexes a table
// or divides): colour type 1..4, width and height 1..65535, card address
// 1..255, an IP address of four numbers 0..255, at least one module across
// and down.
FoundFault CheckFoundController(const LedSettingInfo& found);
// The screen made from a found controller that passed the check.
ScreenRecord ScreenFromFound(const std::list<ScreenRecord>& screens, const LedSettingInfo& found);

// The module a controller's reported scan mode stands for: the standard rows
// of the modes 50..52, 105 and 124..126 (RouteValue 0), 254 and 253 (which
// keep RouteValue until the standard row is applied; 253 also halves the
// size and means colour type 2), 250 a custom module with a user route, any
// other mode a custom module with that RouteValue.
void ApplyReportedScanMode(ScreenRecord& screen, int mode);

// The values a controller reports about itself (a checked record): size,
// colour type, card address, polarities, scan values, model text, baud,
// the module of its module size (the first preset when none is) and the
// module of its scan mode; the brightness becomes 15.
void ApplyReportedValues(ScreenRecord& screen, const LedSettingInfo& reported);

// The found-controller list's columns of a model text: part 0 before the
// first "-", part 1 after it, trimmed; a text without "-" is part 0 whole.
QString ModelColumn(const QString& model, int part);
// The information pane's model: the first part, trimmed, of a text of
// exactly two parts around "-"; empty otherwise.
QString InfoModel(const QString& model);

// Modules for a size typed in pixels: rounded up, at least 1, at most 999.
int ModulesForPixels(int pixels, int moduleSize);
// Module counts typed: below 1 gives 1, 1000 and more 999.
int ClampModuleCount(int count);

// The selected standard row (index into the table of LedColor) or the
// custom size: module values, then LedWidth and LedHeight from the counts.
// Out-of-range indexes take row 0.
void ApplyStandardModule(ScreenRecord& screen, int index);
void ApplyCustomModule(ScreenRecord& screen, int index);
void RecalcScreenSize(ScreenRecord& screen);

// Scales every area of every program of the screen by the ratios (nothing
// when both are 1), kept inside the program border and at least one pixel
// wide and high, and the logo rectangle; marks the screen modified.
void RescaleScreenAreas(ScreenRecord& screen, float rx, float ry);
// RescaleScreenAreas with the ratios of the screen's size to the old one
// (an old size of 0 counts as the new one).
void RescaleFrom(ScreenRecord& screen, int oldWidth, int oldHeight);

// After a change of colour type to LedColor: the frame files of single-line
// areas and picture-and-text items go (colour effects reset for colour
// types 0 and 1), file areas lose video and audio items on colour type 3,
// every area loses its backgrounds; the screen is marked modified.
void CleanUpForColorType(ScreenRecord& screen);

// The screen's link as the information pane shows it; empty for an unknown
// SendType.
QString LinkText(const ScreenRecord& screen);
// "%d.%d.%d.%d", first number from the highest byte.
QString IpText(int32_t ip);
// Four numbers 0..255 joined by "."; false otherwise.
bool ParseIp(const QString& text, int32_t* ip);

}  // namespace orvane
