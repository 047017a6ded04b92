// The boot logo's rules: the clamps of its rectangle and dwell time, and the
// size of its program data on a USB disk.
#include <gtest/gtest.h>

#include "model/screen_record.h"
#include "settings/logo_items.h"

namespace orvane_test {
namespace {

using namespace orvane;

// ---------------------------------------------------------------- the rules alone

TEST(LogoRules, OriginAndExtentStayOnTheScreen) {
  const struct {
    int origin, extent, screen, wantOrigin;
  } origins[] = {
      {10, 64, 128, 10}, {100, 64, 128, 64}, {64, 64, 128, 64}, {-5, 64, 128, 0}, {3, 200, 128, 0},
  };
  for (const auto& c : origins) EXPECT_EQ(ClampLogoOrigin(c.origin, c.extent, c.screen), c.wantOrigin) << c.origin;
  const struct {
    int origin, extent, screen;
    LogoSpan want;
  } extents[] = {
      {10, 20, 128, {10, 20}},  {10, 0, 128, {10, 1}},    {10, -4, 128, {10, 1}},
      {100, 64, 128, {64, 64}}, {10, 500, 128, {0, 128}}, {0, 128, 128, {0, 128}},
  };
  for (const auto& c : extents) EXPECT_EQ(ClampLogoExtent(c.origin, c.extent, c.screen), c.want) << c.extent;
}

TEST(LogoRules, AStoredRectangleIsPulledInsideTheScreen) {
  const struct {
    int l, t, r, b;
    int want[4];
  } cases[] = {
      {448, 0, 512, 32, {64, 0, 128, 32}},  // the default screen's logo on a smaller screen
      {10, 2, 30, 12, {10, 2, 30, 12}},     // inside: kept
      {-20, -5, 10, 8, {0, 0, 30, 13}},    {500, 40, 700, 90, {0, 0, 128, 32}},
      {50, 10, 50, 10, {50, 10, 51, 11}},  // no size at all: one pixel
  };
  for (const auto& c : cases) {
    ScreenRecord s;
    s.LedWidth = 128, s.LedHeight = 32;
    s.LogoLeft = c.l, s.LogoTop = c.t, s.LogoRight = c.r, s.LogoBottom = c.b;
    FitLogoRect(s);
    EXPECT_EQ((std::vector<int>{s.LogoLeft, s.LogoTop, s.LogoRight, s.LogoBottom}),
              std::vector<int>(std::begin(c.want), std::end(c.want)))
        << c.l << "," << c.t;
  }
}

TEST(LogoRules, DwellArrowsAndKilobytes) {
  EXPECT_EQ(StepLogoDwell(5, 1), 4);  // the up arrow shortens
  EXPECT_EQ(StepLogoDwell(5, -1), 6);
  EXPECT_EQ(StepLogoDwell(1, 1), 1);
  EXPECT_EQ(StepLogoDwell(255, -1), 255);
  const std::pair<int64_t, int> sizes[] = {{-1, 1}, {0, 1}, {1023, 1}, {1024, 2}, {5000, 5}};
  for (const auto& [bytes, kb] : sizes) EXPECT_EQ(LogoDataKilobytes(bytes), kb) << bytes;
  EXPECT_EQ(LogoDataFile(0), "zelmar/KX-M/kx_disp_dat.usb");
  EXPECT_EQ(LogoDataFile(1), "zelmar/KX-N/kx_dat.usb");
  EXPECT_EQ(LogoDataFile(2), "zelmar/KX-P/kx_dat.usb");
}

}  // namespace
}  // namespace orvane_test
