// The access code's check: one PBKDF2-SHA256 digest of 200000 iterations
// per code typed at the gate, which is what makes guessing slow.
#include <benchmark/benchmark.h>

#include <QString>

#include "bench_folder.h"
#include "settings/access_code.h"

namespace {

void BM_VerifyAccessCode(benchmark::State& state) {
  BenchFolder home("access-bench");
  setenv("ORVANE_HOME", home.path().c_str(), 1);
  if (!orvane::StoreAccessCode(QStringLiteral("2468"))) {
    state.SkipWithError("the access code could not be stored");
    return;
  }
  auto& verifier = orvane::AccessVerifier::Instance();
  for (auto _ : state) {
    verifier.Reset();  // no pause between the runs
    benchmark::DoNotOptimize(verifier.Verify(QStringLiteral("2468")));
  }
  unsetenv("ORVANE_HOME");
}
BENCHMARK(BM_VerifyAccessCode)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
