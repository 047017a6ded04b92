// The scan tab's Set of a full-colour screen to a controller simulator on
// loopback: the settings command and the 4608-byte route table, one block
// in flight and a 10 ms pause before each. Reported against the floor the
// protocol sets, blocks x (10 ms + round trip), the round trip measured in
// the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>

#include "bench_round_trip.h"
#include "link/protocol.h"
#include "model/screen_record.h"
#include "settings/route_files.h"
#include "settings/scan_page.h"
#include "settings/screen_edits.h"
#include "tcp_simulator.h"

namespace {

void BM_ScanTabFullColourSet(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("ORVANE_HOME", home.path().toUtf8());
  static int argc = 1;
  static char name[] = "scan_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);

  orvane::ZxRoute route{64, 16, 0, 7, {}};
  for (size_t i = 0; i < route.table.size(); ++i) route.table[i] = uint16_t(i);
  QDir().mkpath(home.path() + QStringLiteral("/routes"));
  if (!orvane::WriteZxRoute(orvane::BuiltInRoutePath(8), route)) return state.SkipWithError("no route file");

  sim::TcpSimulator sim;
  std::string why;
  if (!sim::StartOnFreeLoopback(sim, &why)) return state.SkipWithError(why.c_str());
  orvane::ScreenRecord screen = orvane::DefaultScreenRecord();
  screen.LedType = 1, screen.LedColor = 3, screen.ModuleType = 1;
  screen.ZouXianType = 2003, screen.RouteValue = 8, screen.SendType = 0, screen.NetworkType = 0;
  orvane::ParseIp(QString::fromStdString(sim.address()), &screen.LedIp);
  orvane::CScanSetDialog page(nullptr);
  page.ShowScreen(&screen);
  int last = 0;
  QObject::connect(&page, &orvane::CScanSetDialog::statusEvent, [&](int code, int) { last = code; });

  const double rtt = RoundTripSeconds(sim.address(), 200);
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    page.ApplyScanSettings();
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  sim.Stop();
  if (last != 4) return state.SkipWithError("the Set failed");
  const double blocks = 1.0 + double(tivrel::BlockCount(4608));
  const double floor = blocks * (0.010 + rtt);
  state.counters["blocks"] = blocks;
  state.counters["wall_s"] = wall;
  state.counters["floor_s"] = floor;
  state.counters["wall_per_floor"] = wall / floor;
  state.counters["rtt_us"] = rtt * 1e6;
}
BENCHMARK(BM_ScanTabFullColourSet)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
