// Video files from anywhere: the video source's reading of pictures and
// sound a frame at a time, and the preview's video player in both modes
// with its decode thread, colour conversion and sound conversion. The seeds
// are clips written with tests/tivrel/media_fixtures.h (FFV1 in AVI, MPEG-4
// in MP4, FFV1 with PCM sound in Matroska) and a small YUV4MPEG file.
#include <unistd.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include "Common/media/video_frames.h"
#include "render/tick_clock.h"
#include "render/video_player.h"

namespace {

// Sound that goes nowhere, so that the conversion runs without a device.
class NoSound : public orvane::SoundOutput {
 public:
  void Write(const int16_t* samples, size_t frames) override {
    for (size_t i = 0; i < frames; i += 97) sum_ += samples[i];
  }

 private:
  int64_t sum_ = 0;
};

const std::string& InputPath() {
  static const std::string path = [] {
    char name[] = "/tmp/video-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

void ReadSource(const std::string& path) {
  common::VideoSource source;
  if (source.OpenFile(path, true) != common::VideoOpen::kOk) return;
  if (source.Width() <= 0 || source.Height() <= 0) __builtin_trap();
  for (int i = 0; i < 24; ++i) {
    const common::VideoRead read = source.ReadNext();
    if (read == common::VideoRead::kEnd) break;
    const AVFrame* frame = source.Frame();
    if (read == common::VideoRead::kPicture &&
        int64_t{frame->width} * frame->height > common::kMaxVideoFramePixels)
      __builtin_trap();
    if (source.FrameMicros() < 0) __builtin_trap();
  }
}

void Play(const QString& path, int mode) {
  orvane::ManualTickClock clock;
  orvane::VideoPlayer player;
  orvane::InitVideoPlayer(player);
  if (!orvane::CreateVideoGraph(player, mode, 10)) std::abort();
  if (orvane::OpenVideo(player, path, 24, 12) != 0) return;
  orvane::SetVideoRange(player, 0, 10000000);
  orvane::RunVideo(player);
  QImage target(24, 12, QImage::Format_RGB32);
  for (int i = 0; i < 6; ++i) {
    clock.Advance(100);
    if (mode == orvane::VIDEO_RENDERER) orvane::WaitForVideoFrame(player, 20);
    orvane::DrawVideoFrame(player, target, 24, 12);
    orvane::GetVideoEvent(player);
  }
  orvane::CloseVideo(player);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);
  orvane::SetSoundOutputMaker([](orvane::SoundFormat&) { return std::make_unique<NoSound>(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  ReadSource(path);
  Play(QString::fromStdString(path), orvane::VIDEO_RENDERER);
  Play(QString::fromStdString(path), orvane::VIDEO_GRABBER);
  return 0;
}
