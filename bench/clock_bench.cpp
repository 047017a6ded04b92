// Generation of a set with twenty clock, timer and sensor areas in real
// fonts, and where its time goes: the same areas rendered with glyphs drawn;
// with glyphs measured but not drawn; and with fixed metrics and nothing
// drawn (what is left is layout, the dial faces, encoding and copying).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "generator/clock_areas.h"
#include "generator/program_set.h"
#include "generator/qt_host.h"

namespace {

// Times the same twenty areas by two routes. BM_GenerateClockSet goes through the KX_ calls and
// creates, fills, generates and deletes a whole program set in each iteration. RenderAreas calls
// the area renderers directly and takes the glyph engine as an argument, so its three benchmarks
// differ only in that engine and their differences show what drawing and measuring cost. Both
// routes get their areas from Layout, which fills them from Digital, Dial, Timer and Sensor.
template <size_t N>
void Put(kxchar (&field)[N], const char16_t* text) {
  size_t i = 0;
  // Stops one short of N to leave room for the terminator: a field of 4 takes at most 3 units, and
  // longer text is cut.
  for (; text[i] && i + 1 < N; ++i) field[i] = text[i];
  field[i] = 0;
}

DigitalClockParams Digital() {
  DigitalClockParams p{};
  Put(p.ShowStr, u"北京时间");
  Put(p.ShowStrFont_FontName, u"宋体");
  p.ShowStrFont_FontSize = 12;
  p.ShowStrFont_FontColor = 0x0000FF;
  p.DateFormat = 0;
  p.IsShowYear = p.IsShowMonth = p.IsShowDay = 1;
  p.IsShowWeek = 1;
  p.TimeFormat = 3;
  p.IsShowHour = p.IsShowMinite = p.IsShowSecond = 1;
  p.IsMutleLineShow = 1;
  p.DateColor = p.TimeColor = p.WeekColor = 0x00FF00;
  return p;
}

ClockAreaParams Dial() {
  ClockAreaParams p{};
  Put(p.ShowStr, u"LED");
  p.ShowStrFont_FontSize = 10;
  p.ShowStrFont_FontColor = 0x0000FF;
  p.HourMarkWidth = 4;
  p.HourMarkColor = 0x0000FF;
  p.MiniteMarkWidth = 2;
  p.MiniteMarkColor = 0x00FF00;
  p.IsShowDate = 1;
  p.DateFormat = 3;
  p.DateFont_FontSize = 9;
  p.IsShowWeek = 1;
  p.WeekFormat = 1;
  p.WeekFont_FontSize = 9;
  return p;
}

TimerAreaParams Timer() {
  TimerAreaParams p{};
  p.ShowType = 0;
  p.nYear = 2030;
  p.IsShowDay = p.IsShowHour = p.IsShowMinute = p.IsShowSecond = 1;
  Put(p.ShowStr, u"距离开幕");
  p.IsMutleLineShow = 1;
  p.ShowStrFont_FontSize = 12;
  p.TimeStrColor = 0x0000FF;
  return p;
}

SensorAreaParams Sensor() {
  SensorAreaParams p{};
  p.nType = 0;
  p.ShowFont_FontSize = 12;
  p.IsShowStr = 1;
  Put(p.ShowStr, u"温度");
  return p;
}

// Twenty areas on a 640 x 256 screen: eight digital clocks, four dial
// clocks, four timers, four sensors, each 128 x 64 or so.
struct Layout {
  std::vector<tivrel::AreaEntry> areas;
  Layout() {
    for (int i = 0; i < 20; ++i) {
      tivrel::AreaEntry a;
      a.number = i;
      // Five areas to a row, with inclusive edges: area 7 is in column 2 of row 1 and spans 256 to
      // 383 across and 64 to 127 down. Four rows of 64 fill the height of 256.
      a.rect = tivrel::InclusiveRect{(i % 5) * 128, (i / 5) * 64, (i % 5) * 128 + 127, (i / 5) * 64 + 63};
      if (i < 8) {
        a.kind = AREA_DIGITAL_CLOCK;
        a.params = Digital();
      } else if (i < 12) {
        a.kind = AREA_CLOCK;
        a.params = Dial();
      } else if (i < 16) {
        a.kind = AREA_TIMER;
        a.params = Timer();
      } else {
        a.kind = AREA_SENSOR;
        a.params = Sensor();
      }
      areas.push_back(std::move(a));
    }
  }
};

void AddAll(ProgramSet* set) {
  KX_AddProgram(set, 1, 10, 1);
  // The loop's reference to the member keeps the temporary Layout alive until the loop ends.
  // Building it here puts that work inside the timed part of BM_GenerateClockSet.
  for (const tivrel::AreaEntry& a : Layout().areas) {
    AreaRect r{a.rect.left, a.rect.top, a.rect.width(), a.rect.height()};
    // params holds one alternative at a time, so just one of these four tests succeeds for an
    // area.
    if (const auto* p = std::get_if<DigitalClockParams>(&a.params)) KX_AddDigitalClockArea(set, 1, a.number, &r, p);
    if (const auto* p = std::get_if<ClockAreaParams>(&a.params)) KX_AddClockArea(set, 1, a.number, &r, p);
    if (const auto* p = std::get_if<TimerAreaParams>(&a.params)) KX_AddTimeArea(set, 1, a.number, &r, p);
    if (const auto* p = std::get_if<SensorAreaParams>(&a.params)) KX_AddTemperatureArea(set, 1, a.number, &r, p);
  }
}

void BM_GenerateClockSet(benchmark::State& state) {
  const int colorType = static_cast<int>(state.range(0));
  const BenchFolder folder("tivrel-clock-bench");
  size_t bytes = 0;
  for (auto _ : state) {
    ProgramSet* set = KX_CreateProgram(640, 256, colorType, 0, nullptr, 1);
    AddAll(set);
    // SkipWithError marks the run as failed but does not leave the function, so the set is still
    // deleted below.
    if (KX_GenerateProgramData(set) != 0) state.SkipWithError("generation failed");
    // Read before the set is deleted; the counter reports the size from the last iteration.
    bytes = set->dataSize();
    KX_DeleteProgram(set);
  }
  state.counters["data_KB"] = double(bytes) / 1e3;
}
// Each Arg reaches the benchmark as state.range(0), the colorType: one run with 1, one with 4.
BENCHMARK(BM_GenerateClockSet)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Real metrics, no drawing.
class MeasureOnly : public common::GlyphEngine {
 public:
  QSize Measure(const common::GlyphFont& font, const QString& text) const override {
    return common::QtGlyphEngine().Measure(font, text);
  }
  void Draw(QPainter&, const common::GlyphFont&, int, int, const QString&, common::GlyphStyle, QRgb,
            QRgb) const override {}
};

// Metrics of a 16-pixel font without asking a font, nothing drawn.
class FixedMetrics : public common::GlyphEngine {
 public:
  QSize Measure(const common::GlyphFont&, const QString& text) const override {
    int w = 0;
    // Counts UTF-16 units: "LED" is 3 x 8 = 24 wide, "温度" 2 x 16 = 32, and a surrogate pair counts
    // as two wide units.
    for (QChar c : text) w += c.unicode() >= 0x2E80 ? 16 : 8;
    return QSize(w, 16);
  }
  void Draw(QPainter&, const common::GlyphFont&, int, int, const QString&, common::GlyphStyle, QRgb,
            QRgb) const override {}
};

void RenderAreas(benchmark::State& state, const common::GlyphEngine& engine) {
  // Qt's font classes need a running QGuiApplication, so this comes before any engine is used.
  tivrel::EnsureGuiApplication();
  // Built once, ahead of the timed loop, so filling the parameters is not measured here.
  Layout layout;
  const tivrel::GenContext ctx{640, 256, 1, false};
  std::vector<uint8_t> block;
  for (auto _ : state) {
    for (tivrel::AreaEntry& a : layout.areas) {
      switch (a.kind) {
        case AREA_DIGITAL_CLOCK: tivrel::RenderDigitalClockArea(a, ctx, block, engine); break;
        case AREA_CLOCK: tivrel::RenderAnalogClockArea(a, ctx, block, engine); break;
        case AREA_TIMER: tivrel::RenderTimerArea(a, ctx, block, engine); break;
        // Only sensor areas get here, as Layout makes no other kinds than these four.
        default: tivrel::RenderSensorArea(a, ctx, block, engine); break;
      }
      benchmark::DoNotOptimize(block.data());
    }
  }
}

void BM_RenderClockAreas(benchmark::State& state) { RenderAreas(state, common::QtGlyphEngine()); }
void BM_RenderClockAreasWithoutDrawing(benchmark::State& state) {
  static const MeasureOnly engine;
  RenderAreas(state, engine);
}
void BM_RenderClockAreasLayoutOnly(benchmark::State& state) {
  static const FixedMetrics engine;
  RenderAreas(state, engine);
}
BENCHMARK(BM_RenderClockAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderClockAreasWithoutDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderClockAreasLayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace
