// A 256 KiB program to 1, 4 and 16 controller simulators on loopback with
// KX_MultiSendOne: one worker per target, started 33 ms apart, while the
// calling thread waits and dispatches. The set is generated before the
// clock starts, so the figure is the transfer alone. Reported against the
// floor of one transfer (one block in flight and a 10 ms pause before each:
// blocks x 10 ms); parallel sends keep the wall time near that floor plus
// the start spacing, whatever the number of targets.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "generator/renderers.h"
#include "link/multi_send.h"
#include "link/protocol.h"
#include "tcp_simulator.h"
#include "tivrel.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kProgramBytes = 256 * 1024;
// What the set holds besides its page: header, program block, area header, page header.
constexpr size_t kOverhead = 30 + 25 + 16 + 8;

int RenderPage(tivrel::ImageTextItem& item, const tivrel::InclusiveRect& rect, const tivrel::GenContext&) {
  item.pageCount = 1;
  item.pageData.assign(kProgramBytes - kOverhead + 8, 0x5A);
  tivrel::WritePageHeader(item.pageData.data(), 1, 1, 1, rect.height(), rect.width());
  return 0;
}

void BM_MultiSendOne(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<sim::TcpSimulator>> sims;
  std::vector<CommTarget> targets;
  for (int i = 0; i < count; ++i) {
    sims.push_back(std::make_unique<sim::TcpSimulator>());
    std::string why;
    if (!sim::StartOnFreeLoopback(*sims.back(), &why)) return state.SkipWithError(why.c_str());
    CommTarget t{};
    t.linkType = LINK_TCP;
    const std::string& a = sims.back()->address();
    for (size_t k = 0; k < a.size() && k < 15; ++k) t.ipAddress[k] = static_cast<kxchar>(a[k]);
    t.cardAddress = 1;
    targets.push_back(t);
  }
  tivrel::ScopedRenderer<tivrel::ItemRenderer> page{tivrel::Renderers().effect, &RenderPage};
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, nullptr, 1);
  KX_AddProgram(set, 1, 10, 1);
  AreaRect rect{0, 0, 64, 32};
  KX_AddImageTextArea(set, 1, 1, &rect, 1);
  KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0, 0, 1, 1);
  if (KX_GenerateProgramData(set) != 0) return state.SkipWithError("the set did not generate");

  for (auto _ : state) {
    std::vector<int> results(size_t(count), 1);
    const auto start = Clock::now();
    KX_MultiSendOne(targets.data(), set, results.data(), count);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    for (int r : results)
      if (r != 0) {
        KX_DeleteProgram(set);
        return state.SkipWithError(("a transfer failed: " + std::to_string(r)).c_str());
      }
    const double floor = double(tivrel::BlockCount(kProgramBytes)) * 0.010;
    const double spacing = (count - 1) * tivrel::kProgramWorkerSpacingMs / 1000.0;
    state.counters["wall_s"] = wall;
    state.counters["floor_s"] = floor;
    state.counters["spacing_s"] = spacing;
    state.counters["wall_per_floor"] = wall / floor;
  }
  KX_DeleteProgram(set);
}
BENCHMARK(BM_MultiSendOne)->Arg(1)->Arg(4)->Arg(16)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
