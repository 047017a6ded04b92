// The Flash recording's own cost, with the scripted host standing in for a
// movie: a whole 10-second item (122 ticks of capture and frame write) at
// area sizes, and back.xml of a numbered background. Reports the time per
// recording and per tick.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "bench_folder.h"
#include "render/flash_host.h"
#include "render/swf.h"
#include "render/tick_clock.h"

namespace {

const QString kGuid = QStringLiteral("00000000-0000-4000-8000-00000000B001");

// The program folder of the benchmark, with our back.xml template.
const BenchFolder& Home() {
  static BenchFolder folder("orvane-flash-bench");
  static const bool made = [] {
    setenv("ORVANE_HOME", folder.path().c_str(), 1);
    const QString home = QString::fromStdString(folder.path().string());
    QDir().mkpath(home + "/data/flashback");
    QDir().mkpath(home + "/Temp");
    QFile t(home + "/data/flashback/0.fbk");
    if (t.open(QIODevice::WriteOnly)) t.write("<?xml version=\"1.0\"?>\n<PropertyData>\n</PropertyData>\n");
    QFile p(home + "/data/flashback/19.fbk");
    if (p.open(QIODevice::WriteOnly)) p.write("package");
    return true;
  }();
  (void)made;
  return folder;
}

void BM_RecordTenSecondItem(benchmark::State& state) {
  Home();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  orvane::ScopedFlashHostFactory scripted(orvane::ScriptedFlashHostFactory({}));
  orvane::ManualTickClock clock;
  int ticks = 0;
  for (auto _ : state) {
    orvane::CSwf swf;
    if (!swf.StartRecording(QStringLiteral("movie.swf"), kGuid, width, height, 10)) {
      state.SkipWithError("recording did not start");
      return;
    }
    while (!swf.IsStopped()) {
      clock.Advance(90);
      swf.Step();
    }
    ticks += swf.recordTicks();
  }
  // Seconds of work per recording tick.
  state.counters["tick"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordTenSecondItem)->Args({128, 32})->Args({256, 128})->Args({1024, 512})->Unit(benchmark::kMillisecond);

void BM_WriteBackXml(benchmark::State& state) {
  Home();
  for (auto _ : state) benchmark::DoNotOptimize(orvane::CBackSwfImage::WriteBackXml(17, kGuid, 256, 128, 0xFF8000, 0));
}
BENCHMARK(BM_WriteBackXml)->Unit(benchmark::kMicrosecond);

}  // namespace
