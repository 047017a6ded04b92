/*
 * Turns a video's duration, a clamped rate index and an area into a byte count, with 0 for
 * whatever cannot be measured.
 */
#include "send/video_estimate.h"

#include <QFile>
#include <algorithm>
#include <limits>

#include "Common/media/video_frames.h"

namespace orvane {

int64_t EstimateVideoBytes(const QString& path, int rateIndex, int width, int height) {
  if (width <= 0 || height <= 0 || path.isEmpty()) return 0;
  common::VideoSource video;
  if (!video.Open(QFile::encodeName(path).toStdString())) return 0;
  const int64_t micros = video.DurationMicros();
  if (micros < 0) return 0;
  const int64_t tenths = micros / 100000;
  const int rate = VideoFrameRates[static_cast<size_t>(std::clamp(rateIndex, 0, int(VideoFrameRates.size()) - 1))];
  // Both divisions truncate: 2,550,000 microseconds give 25 tenths, and at 15 frames per second 25
  // * 15 / 10 is 37 frames.
  const int64_t frames = tenths * rate / 10;
  // Saturates rather than wraps: any such figure is far above every limit.
  const __int128 bytes = static_cast<__int128>(frames) * width * height * 3;
  return bytes > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                     : static_cast<int64_t>(bytes);
}

}  // namespace orvane
