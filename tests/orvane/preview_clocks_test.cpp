// The preview plays the clock kinds with their own renderers: a program with
// a dial clock and a dynamic area shows the hands and the digits.
#include <gtest/gtest.h>

#include "model/model_clock.h"
#include "preview_support.h"
#include "render/program_player.h"

namespace orvane_test {
namespace {

using namespace orvane;

int CountIn(const QImage& img, const QRect& r, QRgb rgb) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += Rgb(img, x, y) == rgb ? 1 : 0;
  return n;
}

TEST_F(PreviewTest, ThePreviewDrawsTheClockKinds) {
  SetLocalClock([] { return QDateTime(QDate(2023, 1, 1), QTime(3, 0, 0), Qt::UTC); });
  AddScreen(96, 32).LedColor = 2;  // three colours: red and green are shown as they are
  AreaRecord* text = project->selected()->data.area();
  ProgramRecord& program = *text->OwnerProgram;
  AreaRecord* dial = AddArea(AREA_TYPE_CLOCK, QRect(0, 0, 32, 32));
  auto& hands = std::get<::ClockAreaParams>(dial->Payload);
  hands.ClockType = 2;
  hands.HourPointerColor = 0x0000FF;  // red
  dial->IsUseBorder = 0;
  AreaRecord* dynamic = AddArea(AREA_TYPE_DYNAMIC, QRect(32, 0, 64, 32));
  std::get<::DynamicAreaParams>(dynamic->Payload).FontProp_FontColor = 0x00FF00;  // green
  dynamic->IsUseBorder = 0;

  QImage canvas(96, 32, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  ProgramAreas entry{&program, {dial, dynamic}};
  ProgramPlayer player(entry, canvas);
  EXPECT_EQ(player.Step(), 1);
  EXPECT_GT(CountIn(canvas, QRect(16, 12, 16, 8), 0xFF0000), 0);  // the hour hand at 3 o'clock
  EXPECT_GT(CountIn(canvas, QRect(32, 0, 64, 32), 0x00FF00), 0);
  SetLocalClock({});
}

}  // namespace
}  // namespace orvane_test
