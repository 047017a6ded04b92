// The real Flash host (orvane_flashhost with the Ruffle runtime) on the
// generated test movies: the helper's start to the first frame, one step
// and grab at 256x64 and 1024x256, a whole 10-second recording at 512x64
// (helper start and load included), and the memory of the helper's process
// tree. Skipped when the runtime is not built.
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "render/ruffle_flash_host.h"
#include "render/swf.h"

namespace {

const QString kGuid = QStringLiteral("00000000-0000-4000-8000-00000000B042");

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "ruffle_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

// The program folder and the movies; empty when the runtime is not there.
QString Movies() {
  static BenchFolder folder("orvane-ruffle-bench");
  static const QString movies = [] {
    App();
    setenv("ORVANE_HOME", folder.path().c_str(), 1);
    const QString home = QString::fromStdString(folder.path().string());
    QDir().mkpath(home + "/Temp");
    if (!QFileInfo(orvane::FlashHelperPath()).isExecutable()) return QString();
    QProcess python;
    python.start("python3", {ORVANE_SOURCE_DIR "/scripts/swf/test_movies.py", home + "/movies"});
    return python.waitForFinished(30000) && python.exitCode() == 0 ? home + "/movies/" : QString();
  }();
  return movies;
}

// The next frame, once it has come.
bool NextFrame(orvane::RuffleFlashHost& host, QImage& picture) {
  while (!host.failed() && (host.IsLoading() || !host.FrameReady())) QThread::usleep(200);
  return host.Capture(picture);
}

bool OpenLoaded(orvane::RuffleFlashHost& host, QSize stage, QImage& picture) {
  host.SetFrameStep(90);
  if (!host.Open(Movies() + "moving.swf", stage) || !host.Play()) return false;
  return NextFrame(host, picture);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  if (Movies().isEmpty()) return state.SkipWithError("the Flash runtime is not built");
  for (auto _ : state) {
    orvane::RuffleFlashHost host;
    QImage picture(256, 64, QImage::Format_RGB32);
    if (!OpenLoaded(host, QSize(256, 64), picture)) return state.SkipWithError("the movie did not play");
    state.counters["helper_MB"] = static_cast<double>(host.memoryBytes()) / (1 << 20);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StepAndGrab(benchmark::State& state) {
  if (Movies().isEmpty()) return state.SkipWithError("the Flash runtime is not built");
  const QSize stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  orvane::RuffleFlashHost host;
  QImage picture(stage, QImage::Format_RGB32);
  if (!OpenLoaded(host, stage, picture)) return state.SkipWithError("the movie did not play");
  for (auto _ : state)
    if (!NextFrame(host, picture)) return state.SkipWithError("capture failed");
  state.counters["helper_MB"] = static_cast<double>(host.memoryBytes()) / (1 << 20);
}
BENCHMARK(BM_StepAndGrab)->Args({256, 64})->Args({1024, 256})->Unit(benchmark::kMillisecond);

void BM_RecordTenSeconds(benchmark::State& state) {
  if (Movies().isEmpty()) return state.SkipWithError("the Flash runtime is not built");
  orvane::ScopedFlashHostFactory ruffle(orvane::RuffleFlashHostFactory());
  for (auto _ : state) {
    orvane::CSwf swf;
    if (!swf.StartRecording(Movies() + "moving.swf", kGuid, 512, 64, 9)) return state.SkipWithError("no start");
    while (!swf.IsStopped()) swf.Step();
    if (!swf.IsRecordDone()) return state.SkipWithError("the recording failed");
    state.counters["frames"] = swf.recordedFrames();
  }
}
BENCHMARK(BM_RecordTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
