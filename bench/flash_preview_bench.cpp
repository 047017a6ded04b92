// Flash as the operator meets it, measured:
//  - BM_OrvaneStartMemory: the summed resident memory of Orvane's processes
//    (the program and whatever it started) ten seconds after its start on a
//    new folder, a project without Flash;
//  - BM_PreviewMemory/n: the summed resident memory of this process and its
//    helpers while the layout view plays n file areas, each with a Flash
//    file (the generated two-second movie), for twelve seconds (several
//    loops of each one-second item); the most seen and at the end;
//  - BM_PreviewLoopGap/kind: over three loops of an item after its first
//    frame (kind 0: a Flash file, one-second item of the two-second movie;
//    kind 1: word art of one line, one second a line), the longest time the
//    area's picture stood still, and (for the file) the ticks that showed
//    something else than the movie's stage (black or the area's empty
//    picture), and the time to the first frame;
//  - BM_WindowGapWithAStoppedHelper/point: the longest time the window's
//    thread was held (between two turns of a 5-ms timer) while a host plays
//    on a stand-in helper that stops answering at that point (0 the
//    greeting, 1 the load with a call before it, 2 a call, 3 a frame, 4 the
//    write of a 4 MiB movie into a pipe nobody reads), until the movie fails.
// Skipped where the helper or the movies were not built.
//
// Figures (RelWithDebInfo, 8 cores shared with other builds and tests, load
// averages 24 to 28). Before: a helper started with the program (the
// start-up check's, kept as the spare), each loop of an item started a new
// helper and load, and the host waited for its helper's answers, writes and
// end on the window's thread. After: no helper before Flash is asked for,
// a loop plays on in its movie's helper, and nothing waits.
//
//   benchmark                                  before               after
//   BM_OrvaneStartMemory summed                444 MB               85 MB
//   BM_PreviewMemory/0 summed                  46 MB                46 MB
//   BM_PreviewMemory/1 most (at the end)       987 MB (511 MB)      1027 MB (1026 MB)
//   BM_PreviewMemory/4 most (at the end)       2663 MB (1116 MB)    2829 MB (2762 MB)
//   BM_PreviewLoopGap/0 longest still          4098 ms              142 ms
//   BM_PreviewLoopGap/1 longest still          5580 ms              473 ms
//   BM_WindowGapWithAStoppedHelper/0 (greeting)  54 ms              13 ms
//   BM_WindowGapWithAStoppedHelper/1 (load)    3138 ms              17 ms
//   BM_WindowGapWithAStoppedHelper/2 (call)    3116 ms              13 ms
//   BM_WindowGapWithAStoppedHelper/3 (frame)   3009 ms              8 ms
//   BM_WindowGapWithAStoppedHelper/4 (write)   10183 ms             234 ms
//
// A helper's processes sum to about 610 MB resident while it plays (its
// engine's browser, zygotes, renderer with the runtime's memory, audio
// service and the helper's folder watcher, the shared libraries counted in
// each) and about 370 MB as the spare, so each previewed movie keeps its
// own helper's cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "../tests/orvane/flash_standin.h"
#include "bench_folder.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/project.h"
#include "model/text_field.h"
#include "preview/preview_dialog.h"
#include "render/player_media.h"
#include "render/ruffle_flash_host.h"
#include "render/swf.h"
#include "render/swf_dialog.h"

namespace {

using namespace orvane;

void EnsureApp() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "flash_preview_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // kept for the whole run
}

double Mb(int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// A program folder of its own whose "data" is the build's (the movies), with
// the generated test movies.
struct Home {
  BenchFolder folder{"orvane-flash-preview-bench"};
  QString path;
  bool movies = false;
  Home() {
    EnsureApp();
    const std::filesystem::path data(AppDirPath(AppDir::Data).toStdString());
    std::error_code ignored;
    std::filesystem::create_directory_symlink(data, folder.path() / "data", ignored);
    setenv("ORVANE_HOME", folder.path().c_str(), 1);
    path = QString::fromStdString(folder.path().string()) + "/";
    QDir().mkpath(path + "Temp");
    QDir().mkpath(path + "UserData");
    QProcess python;
    python.start("python3", {ORVANE_SOURCE_DIR "/scripts/swf/test_movies.py", path + "movies"});
    movies = python.waitForFinished(30000) && python.exitCode() == 0;
  }
  ~Home() { unsetenv("ORVANE_HOME"); }
};

bool RuntimeThere() {
  return QFileInfo(FlashHelperPath()).isExecutable() && QFileInfo::exists(FlashRuntimePath() + "/ruffle.js");
}

// The layout view of a screen whose areas one call fills.
struct Preview {
  std::unique_ptr<Project> project;
  std::unique_ptr<CPreviewDialog> preview;
  Preview(int width, int height) {
    project = std::make_unique<Project>();
    Project::SetCurrent(project.get());
    preview = std::make_unique<CPreviewDialog>(nullptr, project.get());
    QObject::connect(project.get(), &Project::previewCommand, preview.get(), &CPreviewDialog::OnPreviewCmd);
    QObject::connect(project.get(), &Project::screenResized, preview.get(), &CPreviewDialog::OnScreenResized);
    preview->resize(width, height);
    preview->show();
    ScreenRecord s = DefaultScreenRecord();
    s.LedWidth = width;
    s.LedHeight = height;
    s.LedColor = 3;
    project->screens().push_back(s);
    project->InsertScreen(project->screens().back());
    project->SelectScreen(0);
    project->Select(project->screenItemAt(0)->child(0)->child(0));
  }
  ~Preview() {
    preview.reset();
    Project::SetCurrent(nullptr);
    project.reset();
  }
  AreaRecord* Area(int kind, const QRect& r, bool first) {
    if (!first) project->AddArea(kind);
    AreaRecord* area = project->selected()->data.area();
    area->AreaRect_Left = r.left();
    area->AreaRect_Top = r.top();
    area->AreaRect_Right = r.left() + r.width();
    area->AreaRect_Bottom = r.top() + r.height();
    return area;
  }
  void FlashFile(const QRect& r, const QString& movie, bool first) {
    AreaRecord* area = Area(AREA_TYPE_FILE, r, first);
    if (first) {
      // The screen's first area is a single-line one: a file area beside it.
      area->AreaRect_Right = area->AreaRect_Left + 1;
      area->AreaRect_Bottom = area->AreaRect_Top + 1;
      area = Area(AREA_TYPE_FILE, r, false);
    }
    auto* files = std::get_if<std::list<FileItem>>(&area->Payload);
    files->clear();
    FileItem flash;
    flash.FileType = MEDIA_FLASH;
    SetText(flash.FilePath, movie);
    flash.DelayTime = 1;
    files->push_back(flash);
  }
  // The screen shown again with its last area selected, as the tree does.
  void Show() {
    project->SelectScreen(0);
    ProjectItem* program = project->screenItemAt(0)->child(0);
    project->Select(program->child(program->childCount() - 1));
  }
  void Turn() {
    preview->Tick();
    QApplication::processEvents();
    QThread::msleep(10);
  }
};

void BM_OrvaneStartMemory(benchmark::State& state) {
  for (auto _ : state) {
    BenchFolder folder("orvane-start-memory-bench");
    QProcess orvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", QString::fromStdString(folder.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    orvane.setProcessEnvironment(env);
    orvane.start(ORVANE_EXECUTABLE, {});
    if (!orvane.waitForStarted(10000)) return state.SkipWithError("Orvane did not start");
    int64_t most = 0;
    for (int i = 0; i < 100; ++i) {
      QThread::msleep(100);
      most = std::max(most, ProcessTreeMemory(orvane.processId()));
    }
    state.counters["summed_MB"] = Mb(ProcessTreeMemory(orvane.processId()));
    state.counters["most_MB"] = Mb(most);
    orvane.kill();
    orvane.waitForFinished(10000);
  }
}
BENCHMARK(BM_OrvaneStartMemory)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PreviewMemory(benchmark::State& state) {
  Home home;
  if (!RuntimeThere() || !home.movies) return state.SkipWithError("the Flash runtime is not built");
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  InstallFlashPlayers();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    EndSpareFlashHelper();
    Preview p(256, 64);
    for (int i = 0; i < n; ++i) p.FlashFile(QRect(64 * i, 0, 64, 32), home.path + "movies/moving.swf", i == 0);
    p.Show();
    int64_t most = 0;
    for (const QDeadlineTimer limit(12000); !limit.hasExpired();) {
      p.Turn();
      most = std::max(most, ProcessTreeMemory(QCoreApplication::applicationPid()));
    }
    state.counters["summed_MB"] = Mb(ProcessTreeMemory(QCoreApplication::applicationPid()));
    state.counters["most_MB"] = Mb(most);
  }
  SetMediumOpener(MEDIA_FLASH, {});
  EndSpareFlashHelper();
}
BENCHMARK(BM_PreviewMemory)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PreviewLoopGap(benchmark::State& state) {
  Home home;
  if (!RuntimeThere() || !home.movies) return state.SkipWithError("the Flash runtime is not built");
  const bool wordArt = state.range(0) == 1;
  if (wordArt && !QFileInfo(WordArtTemplatePath(0)).isFile()) return state.SkipWithError("no word-art movies");
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  InstallFlashPlayers();
  InstallWordArt();
  constexpr int kW = 64, kH = 32;
  for (auto _ : state) {
    Preview p(kW, kH);
    if (wordArt) {
      AreaRecord* area = p.Area(AREA_TYPE_FLASH_WORD, QRect(0, 0, 1, 1), true);
      area = p.Area(AREA_TYPE_FLASH_WORD, QRect(0, 0, kW, kH), false);
      auto* items = std::get_if<std::list<FlashWordItem>>(&area->Payload);
      items->clear();
      FlashWordItem item;
      item.ShowStr = QStringLiteral("Hi");
      SetText(item.guid, u"00000000-0000-4000-8000-0000000000C1");
      SetText(item.FontProp_FontName, u"宋体");
      item.FontProp_FontSize = 12;
      item.FontProp_FontColor = 255;
      item.DelayTime = 0;  // one second a line
      items->push_back(item);
    } else {
      p.FlashFile(QRect(0, 0, kW, kH), home.path + "movies/moving.swf", true);
    }
    p.Show();
    // Three loops: of the item's time (two seconds for the file; for the
    // word art, its line's second and the movie's own time around it).
    const qint64 span = wordArt ? 3 * 3000 : 3 * 2000;
    QElapsedTimer real;
    real.start();
    qint64 shownAt = -1, lastChange = 0, longest = 0;
    int off = 0;
    QImage before;
    // The file's stage is dark blue above the square's path; the word art
    // draws red letters on black.
    const auto shows = [wordArt](const QImage& img) {
      if (!wordArt) return (img.pixel(kW / 2, 4) & 0xFFFFFF) == 0x000040;
      for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
          if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF0000) return true;
      return false;
    };
    for (const QDeadlineTimer limit(90000); !limit.hasExpired() && (shownAt < 0 || real.elapsed() - shownAt < span);) {
      p.Turn();
      const QImage now = p.preview->canvas().copy(0, 0, kW, kH);
      if (shownAt < 0) {
        if (!shows(now)) continue;
        shownAt = lastChange = real.elapsed();
        before = now;
        continue;
      }
      if (!wordArt && !shows(now)) ++off;
      if (now != before) {
        longest = std::max(longest, real.elapsed() - lastChange);
        lastChange = real.elapsed();
        before = now;
      }
    }
    longest = std::max(longest, real.elapsed() - lastChange);
    if (shownAt < 0) return state.SkipWithError("the movie never showed");
    state.counters["longest_still_ms"] = static_cast<double>(longest);
    state.counters["dark_ticks"] = off;
    state.counters["first_frame_ms"] = static_cast<double>(shownAt);
  }
  SetMediumOpener(MEDIA_FLASH, {});
  SetWordArtOpener({});
}
BENCHMARK(BM_PreviewLoopGap)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WindowGapWithAStoppedHelper(benchmark::State& state) {
  Home home;
  static const char* const kModes[] = {"mute", "mute-open", "mute-call", "mute-step", "deaf"};
  const int point = static_cast<int>(state.range(0));
  const FlashHelperLimits limits = orvane_test::FlashStandIn(home.path + "helper", kModes[point], 3000);
  QFile movie(home.path + (point == 4 ? "large.swf" : "movie.swf"));
  movie.open(QIODevice::WriteOnly);
  movie.write(orvane_test::StandInMovie(point == 4 ? (4 << 20) + 8 : 68));
  movie.close();
  const QString call = QStringLiteral("<invoke name=\"addText\"><arguments/></invoke>");
  for (auto _ : state) {
    RuffleFlashHost host(limits);
    QImage picture(32, 16, QImage::Format_RGB32);
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      longest = std::max(longest, clock.elapsed() - last);
      last = clock.elapsed();
    });
    sampler.start(5);
    bool opened = false;
    for (const QDeadlineTimer limit(30000); !host.failed() && !limit.hasExpired();) {
      if (!opened) {
        opened = true;
        host.Open(movie.fileName(), QSize(32, 16));
        host.Play();
      }
      host.IsLoading();
      if (point == 1 || point == 2) host.CallFunction(call);
      host.Capture(picture);
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    longest = std::max(longest, clock.elapsed() - last);
    state.counters["longest_gap_ms"] = static_cast<double>(longest);
    state.counters["failed_after_ms"] = static_cast<double>(clock.elapsed());
  }
}
BENCHMARK(BM_WindowGapWithAStoppedHelper)->DenseRange(0, 4)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
