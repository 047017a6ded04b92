// The project files: saving and loading a project of 10 screens x 20
// programs x 10 areas (each single-line and picture-and-text area with a
// small rich text to embed), the same loaded by Project::Load into a
// project that a project tree shows, and a one-screen document that carries a
// 200 MB video, written and read back. peak_rss_mb is the growth of the
// process's peak resident memory during the runs (so several copies of the
// video in memory would show as several hundred MB each).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "big_project.h"
#include "core/gui_routines.h"
#include "editors/project_tree.h"
#include "model/program_records.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/screen_document.h"
#include "model/text_field.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

// A program folder of its own for the whole run, removed at exit.
const fs::path& Home() {
  static const fs::path home = [] {
    char tmpl[] = "/tmp/project-bench-XXXXXX";
    const fs::path p = mkdtemp(tmpl);
    setenv("ORVANE_HOME", p.c_str(), 1);
    fs::create_directories(p / "UserData");
    std::atexit([] { fs::remove_all(Home()); });
    return p;
  }();
  return home;
}
QString Path(const char* name) { return QString::fromStdString((Home() / name).string()); }

// The peak resident memory of the process in KB (VmHWM), after resetting
// it to the current resident size when reset is set.
long PeakRssKb(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void MakeProject(ProjectNodes& nodes) { MakeBigProject(nodes, Home() / "UserData"); }
void ClearLoaded(ProjectNodes& nodes) { ClearBigProject(nodes); }

void BM_SaveProject(benchmark::State& state) {
  Home();
  ProjectNodes nodes;
  MakeProject(nodes);
  for (auto _ : state) {
    if (SaveProject(nodes, Path("bench.kxprj")) != 1) state.SkipWithError("save failed");
  }
  state.counters["file_kb"] = static_cast<double>(fs::file_size(Home() / "bench.kxprj")) / 1024;
  state.counters["areas"] = 10 * 20 * 10;
  ClearLoaded(nodes);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  Home();
  {
    ProjectNodes nodes;
    MakeProject(nodes);
    SaveProject(nodes, Path("bench.kxprj"));
    ClearLoaded(nodes);
  }
  for (auto _ : state) {
    ProjectNodes nodes;
    if (LoadProject(Path("bench.kxprj"), nodes) != 1) state.SkipWithError("load failed");
    state.PauseTiming();
    ClearLoaded(nodes);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// What opening the project costs the operator: Project::Load into a project
// that a project tree shows, the tree's nodes built from the load's signals
// and the events they post handled. The area files of the project are
// already there from an earlier load (as when the program starts again).
void BM_ProjectLoadWithTree(benchmark::State& state) {
  Home();
  if (!QApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "project_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // kept for the whole run
  }
  {
    ProjectNodes nodes;
    MakeProject(nodes);
    SaveProject(nodes, Path("tree.kxprj"));
    ClearLoaded(nodes);
  }
  const auto loadOnce = [] {
    Project project;
    ProjectTree tree(nullptr, &project);
    tree.show();
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    const int ok = project.Load(Path("tree.kxprj"));
    QCoreApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok == 1 && tree.topLevelItemCount() == 10 ? seconds : -1.0;
  };
  if (loadOnce() < 0) return state.SkipWithError("load failed");
  for (auto _ : state) {
    const double seconds = loadOnce();
    if (seconds < 0) return state.SkipWithError("load failed");
    state.SetIterationTime(seconds);
  }
  state.counters["areas"] = 10 * 20 * 10;
}
BENCHMARK(BM_ProjectLoadWithTree)->UseManualTime()->Unit(benchmark::kMillisecond);

// One screen, one program, one file area holding a 200 MB video.
constexpr size_t kVideoBytes = 200u << 20;

struct VideoDocument {
  ScreenPrograms programs;
  VideoDocument() {
    const fs::path video = Home() / "video.mp4";
    if (!fs::exists(video) || fs::file_size(video) != kVideoBytes) {
      std::vector<char> block(1 << 20);
      uint64_t x = 88172645463325252ull;
      std::ofstream out(video, std::ios::binary);
      for (size_t done = 0; done < kVideoBytes; done += block.size()) {
        for (size_t i = 0; i < block.size(); i += 8) {  // xorshift: bytes that do not compress
          x ^= x << 13, x ^= x >> 7, x ^= x << 17;
          std::memcpy(&block[i], &x, 8);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
      }
    }
    programs.screen = new ScreenRecord(DefaultScreenRecord());
    auto* program = new ProgramRecord(NewProgramRecord(*programs.screen, 1, "P1"));
    program->ProgramCheck = 1;
    auto* area = new AreaRecord(NewAreaRecord(*program, AREA_TYPE_FILE, 1, 1, "Files1"));
    FileItem& item = std::get<std::list<FileItem>>(area->Payload).emplace_back();
    item.FileType = MEDIA_VIDEO;
    SetText(item.FilePath, QString::fromStdString(video.string()));
    programs.programs.push_back({program, {area}});
  }
  ~VideoDocument() { DeleteRecords(programs); }
};

void BM_WriteDocument200MB(benchmark::State& state) {
  Home();
  VideoDocument doc;
  const long before = PeakRssKb(true);
  for (auto _ : state) {
    if (WriteScreenDocument(doc.programs, Path("kx_disp_pgm.usb")) != 1) state.SkipWithError("write failed");
  }
  state.counters["peak_rss_mb"] = static_cast<double>(PeakRssKb(false) - before) / 1024;
  state.counters["document_mb"] = static_cast<double>(fs::file_size(Home() / "kx_disp_pgm.usb")) / (1 << 20);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kVideoBytes));
}
BENCHMARK(BM_WriteDocument200MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadDocument200MB(benchmark::State& state) {
  Home();
  {
    VideoDocument doc;
    if (!fs::exists(Home() / "kx_disp_pgm.usb")) WriteScreenDocument(doc.programs, Path("kx_disp_pgm.usb"));
  }
  const long before = PeakRssKb(true);
  for (auto _ : state) {
    ScreenPrograms read;
    if (!ReadScreenDocument(read, Path("kx_disp_pgm.usb"))) state.SkipWithError("read failed");
    state.PauseTiming();
    for (const ProgramAreas& p : read.programs)  // each read stores the video under a new GUID
      for (const AreaRecord* a : p.areas)
        if (const auto* items = std::get_if<std::list<FileItem>>(&a->Payload))
          for (const FileItem& item : *items) QFile::remove(TextOf(item.FilePath));
    DeleteRecords(read);
    state.ResumeTiming();
  }
  state.counters["peak_rss_mb"] = static_cast<double>(PeakRssKb(false) - before) / 1024;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kVideoBytes));
}
BENCHMARK(BM_ReadDocument200MB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
