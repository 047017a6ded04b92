// One preview tick of a busy program (preview_scene.h: eight areas with page
// transitions, scrolling single-line strips, pictures and drawn
// backgrounds) on a 1024 x 512 screen: the layout view, where every area
// draws straight onto the canvas and the frames lie on top, and the
// playlist view, where the program player composes areas over their
// backgrounds; each at 100 % (client of the screen's size) and at 800 %
// (client 1280 x 720, the visible part enlarged, with the LED dots).
// Reports the time of a tick and its share of the 30 ms frame timer; the
// TickPaint cases also run the event loop after each tick, so that the
// widget paints into its surface, and report the paint's time apart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "../tests/orvane/preview_scene.h"
#include "bench_folder.h"
#include "core/window_messages.h"
#include "model/screen_record.h"
#include "preview/preview_dialog.h"

namespace {

using namespace orvane;

constexpr int kWidth = 1024, kHeight = 512;

void EnsureApp() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "preview_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // kept for the whole run
}

struct Scene {
  BenchFolder folder{"orvane-preview-bench"};
  std::unique_ptr<Project> project;
  std::unique_ptr<CPreviewDialog> preview;

  Scene(float zoom, int clientWidth, int clientHeight, bool playlist) {
    setenv("ORVANE_HOME", folder.path().c_str(), 1);
    EnsureApp();
    project = std::make_unique<Project>();
    Project::SetCurrent(project.get());
    preview = std::make_unique<CPreviewDialog>(nullptr, project.get());
    QObject::connect(project.get(), &Project::previewCommand, preview.get(), &CPreviewDialog::OnPreviewCmd);
    QObject::connect(project.get(), &Project::screenResized, preview.get(), &CPreviewDialog::OnScreenResized);
    preview->resize(clientWidth, clientHeight);
    preview->show();
    ScreenRecord s = DefaultScreenRecord();
    s.LedWidth = kWidth;
    s.LedHeight = kHeight;
    project->screens().push_back(s);
    project->InsertScreen(project->screens().back());
    preview_scene::FillProgram(*project, kWidth, kHeight);
    project->SelectScreen(0);
    project->Select(project->screenItemAt(0)->child(0)->child(7));
    preview->SetZoom(zoom);
    preview->OnTimer(CPreviewDialog::TIMER_ZOOM_LABEL);
    preview->SetHoverIndex(2);
    if (playlist) {
      project->BuildPreviewPlaylist(1);
      preview->OnPreviewCmd(PCMD_PLAY_LIST, 0);
    }
    for (int i = 0; i < 10; ++i) preview->Tick();  // frames rendered, media open
  }
  ~Scene() {
    preview.reset();
    Project::SetCurrent(nullptr);
  }
};

void Tick(benchmark::State& state, float zoom, int clientWidth, int clientHeight, bool playlist) {
  Scene scene(zoom, clientWidth, clientHeight, playlist);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.preview->Tick();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perTick = seconds / static_cast<double>(state.iterations());
  state.counters["ms_per_tick"] = perTick * 1e3;
  state.counters["share_of_30ms"] = perTick / 0.030;
}

void BM_LayoutTick_100(benchmark::State& state) { Tick(state, 1.0f, kWidth, kHeight, false); }
void BM_LayoutTick_800(benchmark::State& state) { Tick(state, 8.0f, 1280, 720, false); }
void BM_PlaylistTick_100(benchmark::State& state) { Tick(state, 1.0f, kWidth, kHeight, true); }
void BM_PlaylistTick_800(benchmark::State& state) { Tick(state, 8.0f, 1280, 720, true); }

// The tick and then the event loop run, which paints what the tick asked to
// be shown into the widget's surface: what a frame of the preview costs.
void TickAndPaint(benchmark::State& state, float zoom, int clientWidth, int clientHeight, bool playlist) {
  Scene scene(zoom, clientWidth, clientHeight, playlist);
  QCoreApplication::processEvents();
  double tickSeconds = 0, paintSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.preview->Tick();
    const auto ticked = std::chrono::steady_clock::now();
    QCoreApplication::processEvents();
    const auto painted = std::chrono::steady_clock::now();
    tickSeconds += std::chrono::duration<double>(ticked - start).count();
    paintSeconds += std::chrono::duration<double>(painted - ticked).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_per_tick"] = tickSeconds / n * 1e3;
  state.counters["ms_per_paint"] = paintSeconds / n * 1e3;
  state.counters["share_of_30ms"] = (tickSeconds + paintSeconds) / n / 0.030;
}

void BM_LayoutTickPaint_100(benchmark::State& state) { TickAndPaint(state, 1.0f, kWidth, kHeight, false); }
void BM_LayoutTickPaint_800(benchmark::State& state) { TickAndPaint(state, 8.0f, 1280, 720, false); }
void BM_PlaylistTickPaint_100(benchmark::State& state) { TickAndPaint(state, 1.0f, kWidth, kHeight, true); }
void BM_PlaylistTickPaint_800(benchmark::State& state) { TickAndPaint(state, 8.0f, 1280, 720, true); }

BENCHMARK(BM_LayoutTick_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutTick_800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaylistTick_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaylistTick_800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutTickPaint_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutTickPaint_800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaylistTickPaint_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaylistTickPaint_800)->Unit(benchmark::kMillisecond);

}  // namespace
