// One 1 MiB program payload over TCP to controller simulators on loopback:
// to one target with a synchronous command (a worker while the caller
// dispatches), and to 1, 4 and 16 targets in parallel, one sending thread
// each. Reported against the floor the protocol sets: one block in flight and
// a 10 ms pause before each, so blocks x (10 ms + round trip). The
// simulators run in a child process, so the CPU time is the sender's alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_round_trip.h"
#include "link/links.h"
#include "link/protocol.h"
#include "platform/net.h"
#include "tcp_simulator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kPayload = 1 << 20;

// N simulators in a child process, alive until the object goes.
class SimulatorProcess {
 public:
  explicit SimulatorProcess(int count) {
    int ready[2], stop[2];
    if (pipe(ready) != 0 || pipe(stop) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(stop[1]);
      std::vector<std::unique_ptr<sim::TcpSimulator>> sims;
      std::string list;
      for (int i = 0; i < count; ++i) {
        sims.push_back(std::make_unique<sim::TcpSimulator>());
        std::string why;
        if (!sim::StartOnFreeLoopback(*sims.back(), &why)) {
          std::fprintf(stderr, "%s\n", why.c_str());
          _exit(1);
        }
        list += sims.back()->address() + "\n";
      }
      list += "\n";
      if (write(ready[1], list.data(), list.size()) != static_cast<ssize_t>(list.size())) _exit(1);
      char c;
      while (read(stop[0], &c, 1) < 0) {
      }
      for (auto& s : sims) s->Stop();
      _exit(0);
    }
    close(ready[1]);
    close(stop[0]);
    stop_ = stop[1];
    std::string text;
    char buf[256];
    ssize_t n;
    while (text.find("\n\n") == std::string::npos && (n = read(ready[0], buf, sizeof buf)) > 0) text.append(buf, n);
    close(ready[0]);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line) && !line.empty();) addresses_.push_back(line);
  }
  ~SimulatorProcess() {
    if (pid_ <= 0) return;
    close(stop_);
    waitpid(pid_, nullptr, 0);
  }
  const std::vector<std::string>& addresses() const { return addresses_; }

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
  std::vector<std::string> addresses_;
};

CommTarget TargetFor(const std::string& address) {
  CommTarget t{};
  t.linkType = LINK_TCP;
  for (size_t i = 0; i < address.size() && i < 15; ++i) t.ipAddress[i] = static_cast<kxchar>(address[i]);
  t.cardAddress = 1;
  return t;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Report(benchmark::State& state, double wall, double cpu, double rtt) {
  const double blocks = double(tivrel::BlockCount(kPayload));
  const double floor = blocks * (0.010 + rtt);
  state.counters["wall_s"] = wall;
  state.counters["floor_s"] = floor;
  state.counters["wall_per_floor"] = wall / floor;
  state.counters["rtt_us"] = rtt * 1e6;
  state.counters["sender_cpu_ms"] = cpu * 1e3;
}

// range(0) targets, one sending thread each (as the multi-target sends do).
void BM_ParallelTargets(benchmark::State& state) {
  const int targets = static_cast<int>(state.range(0));
  SimulatorProcess sims(targets);
  if (int(sims.addresses().size()) != targets) return state.SkipWithError("simulators did not start");
  const double rtt = RoundTripSeconds(sims.addresses()[0], 200);
  const std::vector<uint8_t> payload(kPayload, 0xA5);
  for (auto _ : state) {
    std::vector<int> results(targets, 1);
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < targets; ++i)
      threads.emplace_back([&, i] {
        const CommTarget t = TargetFor(sims.addresses()[i]);
        results[i] = tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_SEND_PROGRAM, payload.data(),
                                         payload.size(), 0, 0);
      });
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu0;
    for (int r : results)
      if (r != 0) return state.SkipWithError(("a transfer failed: " + std::to_string(r)).c_str());
    Report(state, wall, cpu, rtt);
  }
}
BENCHMARK(BM_ParallelTargets)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One target through a synchronous command: the transfer on a worker while
// the calling thread waits and dispatches.
void BM_SynchronousCommand(benchmark::State& state) {
  SimulatorProcess sims(1);
  if (sims.addresses().size() != 1) return state.SkipWithError("simulator did not start");
  const double rtt = RoundTripSeconds(sims.addresses()[0], 200);
  const std::vector<uint8_t> payload(kPayload, 0xA5);
  const CommTarget t = TargetFor(sims.addresses()[0]);
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    const int r = tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_SEND_PROGRAM, payload.data(), payload.size(),
                                      0, 1);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu0;
    if (r != 0) return state.SkipWithError(("the transfer failed: " + std::to_string(r)).c_str());
    Report(state, wall, cpu, rtt);
  }
}
BENCHMARK(BM_SynchronousCommand)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
