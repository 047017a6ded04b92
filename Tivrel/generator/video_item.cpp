// Videos as slide sequences: pages sampled from the video at a fixed rate
// chosen by the item's speed (the sampling itself is shared with the editor).
#include <algorithm>

#include "Common/media/video_frames.h"
#include "generator/media_items.h"

namespace tivrel {
namespace {

constexpr int kVideoEffect = 93;
// The largest page buffer one video item may take (the same bound that the
// editor's program check puts on a screen's video data).
constexpr size_t kMaxVideoPageBytes = 0x1E000000;

const VideoRate kRates[11] = {{1, 100}, {2, 50}, {3, 35}, {4, 25}, {5, 20}, {8, 14},
                              {10, 12}, {15, 10}, {20, 8}, {25, 7},  {30, 6}};

int RenderVideo(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  const VideoRate rate = VideoRateFor(item.playParams.speed);
  common::VideoSource video;
  if (!video.Open(PathFromWide(item.text))) return KX_ERR_VIDEO;

  // The duration cut down to whole tenths of a second sets the page count.
  const int64_t duration = video.DurationMicros();
  if (duration < 0) return KX_ERR_VIDEO;
  const int64_t tenths = duration / 100000;
  const int64_t pages = tenths * rate.framesPerSecond / 10;
  if (pages < 1) return KX_ERR_VIDEO;
  if (pages > 0xFFFF || FrameDataSize(rect, ctx.colorType, static_cast<int>(pages), nullptr) > kMaxVideoPageBytes)
    return KX_ERR_OUT_OF_RANGE;

  media::ItemPageSink sink(item, rect, ctx);
  const common::PageTiming timing{kVideoEffect, rate.speedByte, item.playParams.delayTime, rect.height(),
                                  rect.width()};
  const common::VideoPages got =
      common::SampleVideo(video, rate.framesPerSecond, static_cast<int>(pages), media::WorkingWidth(rect, ctx),
                          media::WorkingHeight(rect, ctx), timing, sink);
  return got == common::VideoPages::kOk ? 0 : KX_ERR_VIDEO;
}

}  // namespace

VideoRate VideoRateFor(int speed) { return kRates[std::clamp(speed, 0, 10)]; }

int RenderVideoItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return RenderVideo(item, rect, ctx); });
}

}  // namespace tivrel
