// Word art: laying an item's text out into lines and building its addText
// request with real fonts, for short and long texts at a narrow and a wide
// area. The layout measures the text of each line again at every character,
// so its cost grows with the characters times the line length.
// Through the real Flash runtime (skipped without it): one item of one line
// and ten seconds recorded at 512 x 64 with the program's own template,
// the movie's load included, with a helper started for it (no spare: its
// start included) and with the spare helper ready (as the program has it
// after its first movie); and one frame of a background package on its
// 1150 x 525 stage, read back whole.
//
// Figures (RelWithDebInfo, 8 cores shared with other builds and tests; the
// load averages as `uptime` gave them, one run right after the other).
// Before: every capture read back the whole 1000 x 500 stage and every
// movie started its own helper. After: a capture reads back only the area,
// and a spare helper is kept ready.
//
//   benchmark                    before                 after
//                                (load 20.6/24.7/23.9)  (load 17.2/21.7/22.9)
//   BM_WordArtRecording/0/0      33921 ms               15982 ms (no spare)
//   BM_WordArtRecording/0/1                             13002 ms (spare ready)
//   BM_WordArtRecording/36/1     26355 ms (no spare)    11667 ms (spare ready)
//   BM_BackgroundFrame           212 ms                 166 ms
//
// Of a recording, the movie's own work in the page (the runtime's frames
// drawn on its canvas) now takes most: about 40 ms per 66-ms frame at a
// load of 15, against 5 ms for reading the 512 x 64 area back; the helper's
// start took 1.4 to 3 s and the movie's load 2 to 5 s at these loads.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <filesystem>

#include "Common/draw/glyph_engine.h"
#include "bench_folder.h"
#include "core/app_paths.h"
#include "generator/qt_host.h"
#include "model/text_field.h"
#include "render/ruffle_flash_host.h"
#include "render/swf.h"
#include "render/swf_dialog.h"

namespace {

QString Text(int chars) {
  static const QString words[] = {QStringLiteral("Welcome "), QStringLiteral(u"欢迎光临 "), QStringLiteral("LED ")};
  QString s;
  for (int i = 0; s.size() < chars; ++i) s += words[i % 3];
  s.truncate(chars);
  return s;
}

void BM_WordArtRequest(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  common::InstallFontSubstitutions();
  orvane::FlashWordItem item;
  item.ShowStr = Text(static_cast<int>(state.range(0)));
  orvane::SetText(item.FontProp_FontName, u"宋体");
  item.FontProp_FontSize = 12;
  const int width = static_cast<int>(state.range(1));
  int lines = 0;
  for (auto _ : state) {
    orvane::CSwfDialog dialog;
    benchmark::DoNotOptimize(dialog.BuildAddTextRequest(item, width, 64, 3));
    lines = dialog.lineCount();
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_WordArtRequest)
    ->Args({20, 128})
    ->Args({20, 1000})
    ->Args({200, 128})
    ->Args({200, 1000})
    ->Args({2000, 1000})
    ->Unit(benchmark::kMicrosecond);

// A program folder of its own whose "data" is the build's, with the movies.
class MovieHome {
 public:
  MovieHome() : folder_("orvane-movies-bench") {
    std::error_code ignored;
    std::filesystem::create_directory_symlink(
        std::filesystem::path(orvane::AppDirPath(orvane::AppDir::Data).toStdString()), folder_.path() / "data",
        ignored);
    setenv("ORVANE_HOME", folder_.path().c_str(), 1);
    QDir().mkpath(QString::fromStdString((folder_.path() / "Temp").string()));
  }
  ~MovieHome() { unsetenv("ORVANE_HOME"); }

 private:
  BenchFolder folder_;
};

// Arguments: the effect, and whether a spare helper is ready.
void BM_WordArtRecording(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  common::InstallFontSubstitutions();
  const MovieHome home;
  if (!QFileInfo(orvane::WordArtTemplatePath(0)).isFile() || !orvane::FlashRuntimeAvailable()) {
    state.SkipWithError("no movies or no Flash runtime");
    return;
  }
  orvane::ScopedFlashHostFactory ruffle(orvane::RuffleFlashHostFactory());
  orvane::FlashWordItem item;
  item.ShowStr = QStringLiteral(u"Welcome 欢迎");
  orvane::SetText(item.guid, u"00000000-0000-4000-8000-0000000000B1");
  orvane::SetText(item.FontProp_FontName, u"宋体");
  item.FontProp_FontSize = 12;
  item.FontProp_FontColor = 255;
  item.DelayTime = 9;  // ten seconds
  item.PlayStyle = static_cast<int>(state.range(0));
  const bool spare = state.range(1) != 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!spare) {
      orvane::EndSpareFlashHelper();
    } else {
      // The spare started after the last movie's load has greeted by now.
      if (orvane::SpareFlashHelperPid() == 0) {
        state.SkipWithError("no spare helper");
        return;
      }
      QThread::sleep(3);
    }
    state.ResumeTiming();
    orvane::CSwfDialog dialog;
    if (!dialog.RenderFlashWord(item, 512, 64, 0, true)) {
      state.SkipWithError("the recording did not start");
      return;
    }
    while (!dialog.IsStopped()) {
      if (dialog.host()->IsLoading()) QThread::msleep(2);
      dialog.Step();
    }
    if (!dialog.IsRecordDone()) {
      state.SkipWithError("the recording failed");
      return;
    }
    frames = static_cast<int>(QFileInfo(orvane::AppDirPath(orvane::AppDir::Temp) +
                                        QStringLiteral("/00000000-0000-4000-8000-0000000000B1.pak"))
                                  .size() /
                              (512 * 64 * 3));
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WordArtRecording)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({36, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_BackgroundFrame(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  const MovieHome home;
  const QString package = orvane::AppFilePath(orvane::AppDir::Data, {u"flashback", u"11.fbk"});
  if (!QFileInfo(package).isFile() || !orvane::FlashRuntimeAvailable()) {
    state.SkipWithError("no movies or no Flash runtime");
    return;
  }
  orvane::RuffleFlashHost host;
  host.SetScaleMode(2);
  host.SetFrameStep(90);
  if (!host.Open(package, QSize(1150, 525)) || !host.Play()) {
    state.SkipWithError("the package did not open");
    return;
  }
  QImage picture(1150, 525, QImage::Format_RGB32);
  for (auto _ : state) {
    while (!host.failed() && (host.IsLoading() || !host.FrameReady())) QThread::usleep(200);
    if (!host.Capture(picture)) {
      state.SkipWithError("the capture failed");
      return;
    }
  }
}
BENCHMARK(BM_BackgroundFrame)->Unit(benchmark::kMillisecond);

}  // namespace
