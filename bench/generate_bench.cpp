// KX_GenerateProgramData of a large set (many programs and areas) with a
// stand-in item renderer that encodes one real page per item. Reports the
// time and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_folder.h"
#include "generator/program_set.h"
#include "generator/renderers.h"

namespace {

// Measures KX_GenerateProgramData on 100 programs of 16 image-text areas. BM_GenerateLargeSet puts
// OnePage in the effect renderer's slot for as long as its ScopedRenderer lives, and OnePage gives
// an item an 8-byte header followed by one encoded page. Building and deleting the set fall inside
// the timed loop too.
int OnePage(tivrel::ImageTextItem& item, const tivrel::InclusiveRect& rect, const tivrel::GenContext& ctx) {
  size_t plane = 0;
  const size_t size = tivrel::FrameDataSize(rect, ctx.colorType, 1, &plane);
  item.pageCount = 1;
  item.pageData.assign(size, 0xFF);
  tivrel::WritePageHeader(item.pageData.data(), 1, 1, 0, rect.height(), rect.width());
  std::vector<uint8_t> pic(size_t(tivrel::DibStride(rect.width())) * rect.height(), 0x80);
  tivrel::EncodeAreaBitmap(plane, tivrel::BitOffset(rect), rect.width(), rect.height(), pic.data(),
                           item.pageData.data() + 8, tivrel::DibStride(rect.width()), ctx.colorType, false);
  return 0;
}

void BM_GenerateLargeSet(benchmark::State& state) {
  const int colorType = static_cast<int>(state.range(0));
  const BenchFolder folder("tivrel-bench");
  tivrel::ScopedRenderer<tivrel::ItemRenderer> r{tivrel::Renderers().effect, &OnePage};
  size_t bytes = 0;
  for (auto _ : state) {
    ProgramSet* set = KX_CreateProgram(512, 256, colorType, 0, nullptr, 1);
    for (int p = 0; p < 100; ++p) {
      KX_AddProgram(set, p, 10, 1);
      for (int a = 0; a < 16; ++a) {
        // Area 5, for example, starts at 131, 64 and ends before column 251, clear of area 6 at
        // 259; the added 3 keeps left edges off multiples of 8.
        AreaRect rect{(a % 4) * 128 + 3, (a / 4) * 64, 120, 60};
        KX_AddImageTextArea(set, p, a, &rect, 1);
        KX_AddSimpleBackToImageTextArea(set, p, a, 0, 0, 0, 1, 1);
      }
    }
    if (KX_GenerateProgramData(set) != 0) state.SkipWithError("generation failed");
    bytes = set->dataSize();
    KX_DeleteProgram(set);
  }
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  state.counters["data_MB"] = double(bytes) / 1e6;
  // ru_maxrss is the process's high-water mark in KiB and never falls, so a later argument's
  // figure includes the peaks of earlier runs.
  state.counters["peak_RSS_MB"] = double(ru.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_GenerateLargeSet)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
