// KX_GenerateProgramData of a 512 x 32 full-colour set whose one area holds
// a 10 s video (640 x 360, 25 frames per second, sampled at 10 pages per
// second) and a 20-frame GIF. Reports the time, the peak resident memory
// above what the process held before the generation, and the data size.
// Also the preview's playback of a 640 x 360 clip at 30 frames per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "../tests/tivrel/media_fixtures.h"
#include "bench_folder.h"
#include "generator/program_set.h"
#include "render/tick_clock.h"
#include "render/video_player.h"

namespace {

namespace fs = std::filesystem;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Samples the resident size every millisecond while it lives.
class PeakSampler {
 public:
  PeakSampler() : base_(ResidentKiB()), peak_(base_), thread_([this] {
    while (!stop_) {
      peak_ = std::max(peak_.load(), ResidentKiB());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }) {}
  ~PeakSampler() { Stop(); }
  long Stop() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
    return peak_ - base_;
  }

 private:
  long base_;
  std::atomic<long> peak_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Fixtures {
  BenchFolder folder{"tivrel-media-bench"};
  fs::path video, gif;
  Fixtures() {
    video = folder.path() / "clip.avi";
    gif = folder.path() / "anim.gif";
    media_test::WriteVideo(
        video.string(), 640, 360, 25, 250,
        [](int k, int x, int y) { return uint32_t(((x + k * 4) & 0xFF) << 16 | ((y * 2) & 0xFF) << 8 | (k & 0xFF)); },
        "mpeg4");
    std::vector<media_test::Frame> frames;
    for (int f = 0; f < 20; ++f) {
      media_test::Frame fr{160, 40, {}};
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) fr.pixels.push_back(((x + f * 8) / 16 % 8) * 0x1F0000u + (y / 5 % 8) * 0x1Fu);
      frames.push_back(fr);
    }
    media_test::WriteBytes(gif.string(), media_test::MakeGif(frames, std::vector<int>(20, 10)));
  }
};

std::u16string Wide(const fs::path& p) {
  const std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

// Generates a full-colour width x height set whose one area holds the files
// (each with its play parameters) on every iteration, and reports the data
// size and the peak resident memory above the start.
void GenerateFiles(benchmark::State& state, int width, int height,
                   const std::vector<std::pair<std::u16string, ItemPlayParams>>& files) {
  size_t bytes = 0;
  long peakKiB = 0;
  for (auto _ : state) {
    ProgramSet* set = KX_CreateProgram(width, height, 4, 0, nullptr, 1);
    KX_AddProgram(set, 1, 300, 1);
    AreaRect rect{0, 0, width, height};
    KX_AddImageTextArea(set, 1, 1, &rect, 1);
    for (const auto& [path, play] : files) KX_AddImageTextAreaDataFromFile(set, 1, 1, path.c_str(), &play);
    PeakSampler sampler;
    if (KX_GenerateProgramData(set) != 0) state.SkipWithError("generation failed");
    peakKiB = std::max(peakKiB, sampler.Stop());
    bytes = set->dataSize();
    KX_DeleteProgram(set);
  }
  state.counters["data_MB"] = double(bytes) / 1e6;
  state.counters["peak_RSS_above_start_MB"] = double(peakKiB) / 1024.0;
}

void BM_GenerateVideoAndGif(benchmark::State& state) {
  static Fixtures fixtures;
  // The video at 10 pages per second, the GIF at its own speed.
  GenerateFiles(state, 512, 32, {{Wide(fixtures.video), {0, 0, 6, 0}}, {Wide(fixtures.gif), {0, 0, 0, 0}}});
}

BENCHMARK(BM_GenerateVideoAndGif)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 5-minute 512 x 64 video (25 frames per second, sampled at 8 pages per
// second: 2,400 pages) in a full-colour set of its size: the memory that
// generating a long video costs next to the size of its program data.
void BM_GenerateLongVideo(benchmark::State& state) {
  static BenchFolder folder{"tivrel-long-video-bench"};
  static const fs::path video = [] {
    const fs::path p = folder.path() / "long.avi";
    media_test::WriteVideo(
        p.string(), 512, 64, 25, 25 * 300,
        [](int k, int x, int y) { return uint32_t(((x + k) & 0xFF) << 16 | ((y * 4) & 0xFF) << 8 | (k & 0xFF)); },
        "mpeg4");
    return p;
  }();
  GenerateFiles(state, 512, 64, {{Wide(video), {0, 0, 5, 0}}});  // 8 pages per second
}

BENCHMARK(BM_GenerateLongVideo)->Unit(benchmark::kMillisecond)->Iterations(1);

// The preview's video player in renderer mode on a 5 s, 640 x 360 clip at
// 30 frames per second, drawn into a 640 x 360 area.
const fs::path& PreviewClip() {
  static BenchFolder folder{"orvane-video-play-bench"};
  static const fs::path clip = [] {
    const fs::path p = folder.path() / "clip.avi";
    media_test::WriteVideo(
        p.string(), 640, 360, 30, 150,
        [](int k, int x, int y) { return uint32_t(((x + k * 4) & 0xFF) << 16 | ((y * 2) & 0xFF) << 8 | (k & 0xFF)); },
        "mpeg4");
    return p;
  }();
  return clip;
}
constexpr double kClipSeconds = 5.0;
constexpr int kClipFrames = 150;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool OpenClip(orvane::VideoPlayer& player) {
  using namespace orvane;
  InitVideoPlayer(player);
  return CreateVideoGraph(player, VIDEO_RENDERER, 10) &&
         OpenVideo(player, QString::fromStdString(PreviewClip().string()), 640, 360) == 0 &&
         SetVideoRange(player, 0, 0);
}

// Real-time playback as the preview drives it (a draw every 30 ms): the CPU
// seconds the whole process spends per second of media (below 1.0: less
// than one core), and the wall time per media second (1.0: kept up).
void BM_VideoRendererPlayback(benchmark::State& state) {
  using namespace orvane;
  double cpuPerMedia = 0, wallPerMedia = 0;
  for (auto _ : state) {
    VideoPlayer player;
    QImage target(640, 360, QImage::Format_RGB32);
    if (!OpenClip(player)) {
      state.SkipWithError("clip not opened");
      return;
    }
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    RunVideo(player);
    while (GetVideoEvent(player) != kVideoComplete) {
      DrawVideoFrame(player, target, 640, 360);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall0;
    cpuPerMedia = (CpuSeconds() - cpu0) / kClipSeconds;
    wallPerMedia = wall.count() / kClipSeconds;
  }
  state.counters["cpu_s_per_media_s"] = cpuPerMedia;
  state.counters["wall_s_per_media_s"] = wallPerMedia;
}

BENCHMARK(BM_VideoRendererPlayback)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same clip with every frame due at once: how many frames a second the
// decode thread decodes and converts when nothing holds it back.
void BM_VideoRendererDecodeRate(benchmark::State& state) {
  using namespace orvane;
  double framesPerSecond = 0;
  for (auto _ : state) {
    ManualTickClock clock;
    VideoPlayer player;
    QImage target(640, 360, QImage::Format_RGB32);
    if (!OpenClip(player)) {
      state.SkipWithError("clip not opened");
      return;
    }
    const auto wall0 = std::chrono::steady_clock::now();
    RunVideo(player);
    clock.Advance(3600 * 1000);
    int shown = 0;
    while (GetVideoEvent(player) != kVideoComplete) {
      shown += DrawVideoFrame(player, target, 640, 360);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall0;
    framesPerSecond = kClipFrames / wall.count();
    benchmark::DoNotOptimize(shown);
  }
  state.counters["frames_per_s"] = framesPerSecond;
  state.counters["frames_per_media_s_needed"] = kClipFrames / kClipSeconds;
}

BENCHMARK(BM_VideoRendererDecodeRate)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
