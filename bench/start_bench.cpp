// Orvane's start as the operator waits for it: the program started as its
// own process (offscreen) on a program folder whose saved project has 2,000
// areas, or on a new folder. A preloaded recorder (start_recorder.cpp) notes
// when the splash's event loop first runs, when the splash has ended and when
// the main window's event loop first runs. Reports, per start and as the
// median of the iterations: splash_s (the start to the splash; goal <= 0.5 s
// on a quiet machine), after_splash_s (the splash's end to the main window)
// and window_over_splash_s (the main window's time beyond the splash's own
// three seconds; goal <= 0.5 s), with the process's CPU time to the window.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "big_project.h"
#include "bench_folder.h"
#include "core/settings_file.h"
#include "model/project_file.h"

extern char** environ;

namespace {

using namespace orvane;
namespace fs = std::filesystem;

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Start {
  std::map<std::string, long long> at;  // what the recorder noted, ns
  long long begun = 0;
  double cpuS = 0;
  bool ok = false;
};

// Starts Orvane on home and waits for it to end (the recorder ends it when
// its main window runs).
Start RunOnce(const fs::path& home) {
  const fs::path record = home / "start-record.txt";
  fs::remove(record);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    if (kv.rfind("ORVANE_HOME=", 0) && kv.rfind("LD_PRELOAD=", 0) && kv.rfind("QT_QPA_PLATFORM=", 0)) env.push_back(kv);
  }
  env.push_back("ORVANE_HOME=" + home.string());
  env.push_back("LD_PRELOAD=" + std::string(ORVANE_START_RECORDER));
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("ORVANE_START_RECORD=" + record.string());
  std::vector<char*> envp;
  for (std::string& kv : env) envp.push_back(kv.data());
  envp.push_back(nullptr);
  std::string exe = ORVANE_EXECUTABLE;
  char* argv[] = {exe.data(), nullptr};

  Start s;
  pid_t pid = 0;
  s.begun = MonotonicNs();
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return s;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return s;
  s.cpuS = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::ifstream in(record);
  std::string what;
  long long ns = 0;
  while (in >> what >> ns) s.at.emplace(what, ns);
  s.ok = WIFEXITED(status) && s.at.count("splash") && s.at.count("splash-end") && s.at.count("window");
  return s;
}

// Argument: the areas of the saved project (0: a new program folder).
void BM_Start(benchmark::State& state) {
  static BenchFolder folder("start-bench");
  const fs::path home = folder.path() / ("home" + std::to_string(state.range(0)));
  fs::create_directories(home / "UserData");
  fs::create_directories(home / "project");
  fs::copy(fs::path(ORVANE_SOURCE_DIR) / "Orvane" / "res" / "language", home / "language",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  if (state.range(0) > 0) {
    // The saved project is written in the program folder's own settings.
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char arg0[] = "start_bench";
      static char* argv[] = {arg0, nullptr};
      qputenv("QT_QPA_PLATFORM", "offscreen");
      new QGuiApplication(argc, argv);  // kept for the whole run
    }
    qputenv("ORVANE_HOME", home.c_str());
    ProjectNodes nodes;
    MakeBigProject(nodes, home / "UserData");
    const QString path = QString::fromStdString((home / "project" / "big.kxprj").string());
    const bool saved = SaveProject(nodes, path) == 1;
    ClearBigProject(nodes);
    if (!saved) return state.SkipWithError("cannot save the project");
    SetProgramSavePath(path);
  }
  // The first start fills the program folder and warms the disk cache.
  if (!RunOnce(home).ok) return state.SkipWithError("the first start did not reach its main window");
  std::vector<double> splash, after, over, cpu;
  for (auto _ : state) {
    const Start s = RunOnce(home);
    if (!s.ok) return state.SkipWithError("a start did not reach its main window");
    splash.push_back(double(s.at.at("splash") - s.begun) / 1e9);
    after.push_back(double(s.at.at("window") - s.at.at("splash-end")) / 1e9);
    over.push_back(double(s.at.at("window") - s.at.at("splash")) / 1e9 - 3.0);
    cpu.push_back(s.cpuS);
  }
  state.counters["splash_s"] = Median(splash);
  state.counters["splash_max_s"] = *std::max_element(splash.begin(), splash.end());
  state.counters["after_splash_s"] = Median(after);
  state.counters["window_over_splash_s"] = Median(over);
  state.counters["cpu_s"] = Median(cpu);
}
BENCHMARK(BM_Start)->ArgName("areas")->Arg(0)->Arg(2000)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
