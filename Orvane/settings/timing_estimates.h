// The advanced tab's two estimates of a full-colour screen's drive timing:
// the visual refresh rate in hertz and the brightness efficiency in percent.
// Pure functions of the screen's values; each intermediate step is kept as
// a float, as the controller's own calculation does, so the figures shown
// match what operators compare against. Table indexes outside their tables
// (a project file or a read-back can hold any value) take the nearest entry.
#pragma once

#include "model/screen_record.h"

namespace orvane {

inline constexpr int kClockRates = 19;
// The shift clock of a ClockRate index, in hertz.
int ClockFrequency(int clockRate);
// The blanking of a HSXiaoYin/OEXiaoYin index in 8-nanosecond units.
int BlankingUnits(int index);
// The gray steps and shift of a GrayLevel and GrayMode.
int GraySteps(int grayLevel, int grayMode);
int GrayShift(int grayLevel, int grayMode);

double EstimateRefreshRate(const ScreenRecord& screen);
double EstimateBrightnessEfficiency(const ScreenRecord& screen);

}  // namespace orvane
