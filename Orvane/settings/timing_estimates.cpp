/*
 * Turns a screen's stored indexes into drive times counted in units of 8 nanoseconds, 1.25e8 of
 * them to the second. Both estimates start from Common(), which gives the time to shift the data
 * out and the blanking time, then weigh these with the gray steps and shift. The functions keep no
 * state.
 */
#include "settings/timing_estimates.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr int kClockFrequencyTable[kClockRates] = {
    200000,  500000,  1000000, 2000000,  3000000,  4000000,  5000000,  6600000,  6900000, 7300000,
    7800000, 8300000, 8900000, 9600000, 10400000, 11300000, 12500000, 13800000, 15600000};

int Level(int grayLevel) { return std::clamp(grayLevel, 0, 15); }
int Mode(int grayMode) { return std::clamp(grayMode, 0, 2); }

// The inputs and the first two steps shared by both estimates.
struct Timing {
  float t;
  int blanking;  // (HS + 3 OE) x S
};

Timing Common(const ScreenRecord& s) {
  // DataHeight and ScanType are stored one below the count they stand for.
  const int d = s.DataHeight + 1;
  const int scan = s.ScanType + 1;
  const float a = static_cast<float>(s.LedWidth * d);
  const double f = ClockFrequency(s.ClockRate);
  // 1.25e8 / f is the length of one clock in units, and 4 more units go to each whole group of 8
  // pixels. At 12.5 MHz and 1024 pixels: 10 x 1024 + 4 x 128 = 10752.
  const float t = static_cast<float>((1.25e8 / f) * a + 4.0 * static_cast<int>(a * 0.125));
  return {t, (BlankingUnits(s.HSXiaoYin) + 3 * BlankingUnits(s.OEXiaoYin)) * scan};
}

}  // namespace

int ClockFrequency(int clockRate) { return kClockFrequencyTable[std::clamp(clockRate, 0, kClockRates - 1)]; }

// Steps of 500 ns with the fraction cut off: index 0 gives 62, index 1 gives 125. The index is not
// clamped here.
int BlankingUnits(int index) { return (index + 1) * 500 / 8; }

int GraySteps(int grayLevel, int grayMode) {
  const int g = Level(grayLevel);
  // Levels 0 to 3 give 1, 3, 7 and 15 steps. Above that, level 7 in mode 1 gives 7 + 12 = 19.
  if (g < 4) return (1 << (g + 1)) - 1;
  const int add[3] = {5, 12, 27};
  return g + add[Mode(grayMode)];
}

int GrayShift(int grayLevel, int grayMode) {
  const int g = Level(grayLevel);
  // Cannot go negative: the smallest case, level 4 in mode 2, gives 0.
  return g < 4 ? 0 : g - 2 - Mode(grayMode);
}

double EstimateRefreshRate(const ScreenRecord& s) {
  const Timing c = Common(s);
  const float u = static_cast<float>(double(c.t) + c.blanking);
  const float v = static_cast<float>(double(u) * GraySteps(s.GrayLevel, s.GrayMode));
  if (!(v > 0)) return 0;  // a screen of no width or scan lines has no rate
  const float w = static_cast<float>(1.25e8 / v);
  // The refresh index doubles the rate at each step: 1, 2, 4 or 8 times.
  const int k = 1 << std::clamp(s.RefreshRate, 0, 3);
  return static_cast<float>(double(w) * k / 1.5);
}

double EstimateBrightnessEfficiency(const ScreenRecord& s) {
  const Timing c = Common(s);
  const int g = Level(s.GrayLevel);
  const double levels = double(1 << (g + 1));
  // Level 7 in mode 1 gives 255 / 16 = 15.94, and over 19 steps 0.839. Below level 4 the ratio is
  // exactly 1, so only blanking lowers the result.
  const float b = static_cast<float>((levels - 1) / double(1 << GrayShift(s.GrayLevel, s.GrayMode)));
  const float cc = static_cast<float>(double(b) / GraySteps(s.GrayLevel, s.GrayMode));
  const float d = static_cast<float>(double(cc) * c.t);
  const float e = static_cast<float>(double(c.t) + c.blanking);
  if (!(e > 0)) return 0;
  const float f = static_cast<float>(double(d) / e);
  return static_cast<float>(double(f) * 100);
}

}  // namespace orvane
