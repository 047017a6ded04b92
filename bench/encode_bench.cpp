// Encoding speed in megapixels per second (items_processed = pixels).
#include <benchmark/benchmark.h>

#include <vector>

#include "generator/encode.h"

namespace {

// Times tivrel::EncodeAreaBitmap on a 512 x 256 area with colour types 1 to 4, with virtual
// pixels, and with a left edge of 13. Each benchmark passes its case to Encode, which prepares a
// repeatable pseudo-random Picture and the page buffer before the timed loop starts.
struct Picture {
  int width, height, stride;
  std::vector<uint8_t> bits;
  Picture(int w, int h) : width(w), height(h), stride(tivrel::DibStride(w)), bits(size_t(stride) * h) {
    uint32_t x = 12345;
    for (auto& b : bits) {
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 24);
    }
  }
};

void Encode(benchmark::State& state, int colorType, int left, bool virtualPixel) {
  const int w = 512, h = 256;
  const tivrel::InclusiveRect rect{left, 0, left + w - 1, h - 1};
  // With virtual pixels the source is half the area each way: 256 x 128 for 512 x 256.
  Picture pic(virtualPixel ? w / 2 : w, virtualPixel ? h / 2 : h);
  size_t plane = 0;
  const size_t size = tivrel::FrameDataSize(rect, colorType, 1, &plane);
  // The 8 bytes left out are the page header, which is not written here.
  std::vector<uint8_t> page(size - 8);
  for (auto _ : state) {
    // The refill runs inside the timed loop, so its cost counts in the reported speed.
    std::fill(page.begin(), page.end(), uint8_t{0xFF});
    tivrel::EncodeAreaBitmap(plane, tivrel::BitOffset(rect), w, h, pic.bits.data(), page.data(), pic.stride,
                             colorType, virtualPixel);
    benchmark::DoNotOptimize(page.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

void BM_Encode_Colour1(benchmark::State& s) { Encode(s, 1, 0, false); }
void BM_Encode_Colour2(benchmark::State& s) { Encode(s, 2, 0, false); }
void BM_Encode_Colour3(benchmark::State& s) { Encode(s, 3, 0, false); }
void BM_Encode_Colour4(benchmark::State& s) { Encode(s, 4, 0, false); }
void BM_Encode_VirtualPixel(benchmark::State& s) { Encode(s, 1, 0, true); }
void BM_Encode_Colour3_OddLeft(benchmark::State& s) { Encode(s, 3, 13, false); }

BENCHMARK(BM_Encode_Colour1);
BENCHMARK(BM_Encode_Colour2);
BENCHMARK(BM_Encode_Colour3);
BENCHMARK(BM_Encode_Colour4);
BENCHMARK(BM_Encode_VirtualPixel);
BENCHMARK(BM_Encode_Colour3_OddLeft);

}  // namespace
