// Clock-like areas through the SDK's interface with real fonts, read back by
// the simulator's decoder, and the limits of their records.
#include <gtest/gtest.h>

#include <thread>

#include "fixture.h"
#include "glyph_support.h"
#include "program_decoder.h"

using namespace glyph_test;
using namespace tivrel_test;

namespace {

// Generates on a thread of its own, which takes the font caches that Qt
// keeps per thread with it when it ends.
int GenerateOnAThread(ProgramSet* set) {
  int rc = 0;
  std::thread([&] { rc = KX_GenerateProgramData(set); }).join();
  return rc;
}

class ClockGenerateTest : public TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    ReadyGui();
  }
};

// One area of every kind in one program; every block comes back with its
// type, its rectangle and a size that the decoder accepts.
TEST_F(ClockGenerateTest, EveryAreaKindWithRealFonts) {
  for (bool vp : {false, true}) {
    SCOPED_TRACE(vp ? "virtual pixels" : "normal");
    ProgramSet* set = KX_CreateProgramEx(256, 128, 3, 0, nullptr, 1, vp ? 1 : 0);
    ASSERT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
    AreaRect r0{0, 0, 64, 32}, r1{64, 0, 96, 32}, r2{160, 0, 96, 96}, r3{0, 32, 64, 32}, r4{64, 32, 96, 32},
        r5{0, 64, 64, 32}, r6{64, 64, 96, 32}, rAll{0, 0, 256, 128};
    ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &r0, 1), 0);
    ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 1, 0, 0, 1, 1), 0);

    DigitalClockParams digital{};
    SetField(digital.ShowStr, u"北京时间");
    SetField(digital.ShowStrFont_FontName, u"宋体");
    digital.ShowStrFont_FontSize = 9;
    digital.ShowStrFont_FontColor = 0x0000FF;
    digital.DateFormat = 0;
    digital.IsShowYear = digital.IsShowMonth = digital.IsShowDay = 1;
    digital.IsShowWeek = 1;
    digital.TimeFormat = 4;
    digital.IsShowHour = digital.IsShowMinite = digital.IsShowSecond = 1;
    digital.IsMutleLineShow = 1;
    digital.TimeColor = digital.DateColor = digital.WeekColor = 0x00FF00;
    ASSERT_EQ(KX_AddDigitalClockArea(set, 1, 2, &r1, &digital), 0);

    ClockAreaParams dial{};
    SetField(dial.ShowStr, u"LED");
    SetField(dial.ShowStrFont_FontName, u"Arial");
    dial.ShowStrFont_FontSize = 9;
    dial.ShowStrFont_FontColor = 0x00FFFF;
    dial.HourMarkColor = 0x0000FF;
    dial.HourMarkWidth = 4;
    dial.MiniteMarkColor = 0x00FF00;
    dial.MiniteMarkWidth = 2;
    dial.MiniteMarkType = 1;
    dial.HourPointerColor = dial.MinitePointerColor = dial.SecondPointerColor = 0x0000FF;
    dial.IsShowDate = 1;
    dial.DateFormat = 3;
    dial.DateFont_FontSize = 8;
    dial.DateFont_FontColor = 0x0000FF;
    dial.IsShowWeek = 1;
    dial.WeekFormat = 0;
    SetField(dial.WeekFont_FontName, u"宋体");
    dial.WeekFont_FontSize = 8;
    ASSERT_EQ(KX_AddClockArea(set, 1, 3, &r2, &dial), 0);

    TimerAreaParams timer{};
    timer.ShowType = 0;
    timer.nYear = 2030;
    timer.nMonth = 1;
    timer.nDay = 1;
    timer.IsShowDay = timer.IsShowHour = 1;
    timer.TimeStrColor = 0x0000FF;
    timer.ShowStrFont_FontSize = 10;
    ASSERT_EQ(KX_AddTimeArea(set, 1, 4, &r3, &timer), 0);

    SensorAreaParams sensor{};
    sensor.nType = 0;
    sensor.ShowFont_FontSize = 10;
    sensor.ShowFont_FontColor = 0x0000FF;
    sensor.IsShowStr = 1;
    SetField(sensor.ShowStr, u"温度");
    ASSERT_EQ(KX_AddTemperatureArea(set, 1, 5, &r4, &sensor), 0);

    DynamicAreaParams dynamic{};
    SetField(dynamic.FontProp_FontName, u"Arial");
    dynamic.FontProp_FontSize = 9;
    dynamic.Id = 1;
    ASSERT_EQ(KX_AddDynamicArea(set, 1, 6, &r5, &dynamic), 0);

    WaterBorderParams border{};
    border.BorderType = 0;
    border.BorderValue = 3;
    border.BorderColor = 0x0000FF;
    ASSERT_EQ(KX_AddWaterBorder(set, 1, 7, &rAll, &border), 0);
    VoiceAreaParams voice{u"你好", 2, 1};
    ASSERT_EQ(KX_AddVoiceArea(set, 1, 8, &voice), 0);
    NeiMaParams neima{1, 0, 2, 3};
    ASSERT_EQ(KX_AddNeiMaArea(set, 1, 9, &r6, u"内码", 16, 0x0000FF, &neima), 0);

    ASSERT_EQ(GenerateOnAThread(set), 0);
    sim::ProgramData d;
    std::string why;
    ASSERT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), d, &why, vp)) << why;
    ASSERT_EQ(d.programs.size(), 1u);
    const auto& areas = d.programs[0].areas;
    const int types[9] = {1, 5, 10, 7, 12, 11, 15, 177, 14};
    ASSERT_EQ(areas.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(areas[i].type, types[i]) << i;
      EXPECT_EQ(areas[i].size, areas[i].bytes.size()) << i;
    }
    // Digital clock: the date's six segments, the time's five, the weekday,
    // the AM/PM and the text, each inside the descriptor table.
    const auto& dc = areas[1].bytes;
    EXPECT_EQ(U16(dc, 16), 14 * 14);
    const auto segs = Descriptors(dc, 18, 14);
    const int kinds[14] = {20, 255, 10, 255, 6, 255, 8, 255, 11, 255, 13, 127, 9, 255};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(segs[i].kind, kinds[i]) << i;
    const size_t glyphs = 18 + 14 * 14;
    for (const Descriptor& s : segs) {
      EXPECT_LT(glyphs + s.offset, dc.size());
      if (vp) {
        EXPECT_EQ(s.x % 2, 0);
        EXPECT_EQ(s.y % 2, 0);
      }
    }
    // The digit strip shows something, and not everything.
    const size_t digits = segs[1].offset;
    size_t lit = 0;
    for (size_t i = glyphs; i < glyphs + digits; ++i) lit += static_cast<size_t>(__builtin_popcount(~dc[i] & 0xFF));
    EXPECT_GT(lit, 0u);
    EXPECT_LT(lit, digits * 8 / 2);
    // The timer's count and the sensor's title, value and unit.
    EXPECT_EQ(U16(areas[3].bytes, 24), 4);
    EXPECT_EQ(U16(areas[3].bytes, 17), 2030);
    EXPECT_EQ(U16(areas[4].bytes, 26), 3);
    EXPECT_EQ(areas[5].bytes[21], '1');
    KX_DeleteProgram(set);
  }
}

// Fixed text fields are read to their size whether or not the caller ended
// them: a 128-character text without a terminator, followed by a face name
// without one, measures 128 characters.
template <typename P, size_t N, size_t F>
int UnterminatedTextWidth(P p, kxchar (P::*text)[N], kxchar (P::*face)[F], Renderer render, size_t table) {
  std::fill(std::begin(p.*text), std::end(p.*text), u'A');
  std::fill(std::begin(p.*face), std::end(p.*face), u'B');
  const auto b = RenderBox(render, p, 0, 0, 256, 16);
  return Descriptors(b, table, 1)[0].width;
}

TEST(ClockLimits, FixedFieldsAreReadToTheirSize) {
  DigitalClockParams digital{};
  digital.ShowStrFont_FontSize = 12;
  digital.DateFormat = 8;
  digital.TimeFormat = 7;
  EXPECT_EQ(UnterminatedTextWidth(digital, &DigitalClockParams::ShowStr, &DigitalClockParams::ShowStrFont_FontName,
                                  tivrel::RenderDigitalClockArea, 18),
            128 * 8);
  TimerAreaParams timer{};
  timer.ShowStrFont_FontSize = 12;
  EXPECT_EQ(UnterminatedTextWidth(timer, &TimerAreaParams::ShowStr, &TimerAreaParams::ShowStrFont_FontName,
                                  tivrel::RenderTimerArea, 26),
            128 * 8);
  SensorAreaParams sensor{};
  sensor.ShowFont_FontSize = 12;
  sensor.IsShowStr = 1;
  EXPECT_EQ(UnterminatedTextWidth(sensor, &SensorAreaParams::ShowStr, &SensorAreaParams::ShowFont_FontName,
                                  tivrel::RenderSensorArea, 28),
            128 * 8);
}

// Strip offsets are 16 bits: a clock whose glyph area would put a strip past
// 65535 bytes is refused, a smaller one is not.
TEST_F(ClockGenerateTest, GlyphAreaPast65535IsRefused) {
  DigitalClockParams p{};
  p.ShowStrFont_FontSize = 96;  // 128-pixel box font: D 64
  p.DateFormat = 8;
  p.TimeFormat = 3;  // AM/PM alone, after the weekday strip
  p.IsShowWeek = 1;
  p.WeekFormat = 2;  // cells 4 * 64 + 24 = 280 wide: 7 * 128 * 280 / 8 bytes
  int rc = 0;
  auto b = RenderBox(tivrel::RenderDigitalClockArea, p, 0, 0, 512, 128, 1, false, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Descriptors(b, 18, 2)[1].offset, 7 * 128 * 280 / 8);
  p.WeekFormat = 8;  // "يوم الأربعاء": 11 * 64 + 32 wide, 82432 bytes of cells
  b = RenderBox(tivrel::RenderDigitalClockArea, p, 0, 0, 512, 128, 1, false, &rc);
  EXPECT_EQ(rc, KX_ERR_OUT_OF_RANGE);

  // Through the interface the refusal is the generation's result.
  ProgramSet* set = KX_CreateProgram(512, 128, 1, 0, u"big", 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  AreaRect r{0, 0, 512, 128};
  SetField(p.ShowStrFont_FontName, u"Arial");
  p.ShowStrFont_FontSize = 200;
  p.WeekFormat = 1;  // "Wednesday" some 1500 pixels wide and 260 high
  ASSERT_EQ(KX_AddDigitalClockArea(set, 1, 1, &r, &p), 0);
  EXPECT_EQ(GenerateOnAThread(set), KX_ERR_OUT_OF_RANGE);
  EXPECT_FALSE(std::filesystem::exists(DataFile("big")));
  KX_DeleteProgram(set);
}

TEST_F(ClockGenerateTest, SensorKindOutsideTheThreeFailsTheGeneration) {
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, nullptr, 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  AreaRect r{0, 0, 64, 32};
  SensorAreaParams p{};
  p.nType = 5;
  p.ShowFont_FontSize = 9;
  ASSERT_EQ(KX_AddTemperatureArea(set, 1, 1, &r, &p), 0);
  EXPECT_EQ(KX_GenerateProgramData(set), KX_ERR_INVALID_ARGUMENT);
  KX_DeleteProgram(set);
}

}  // namespace
