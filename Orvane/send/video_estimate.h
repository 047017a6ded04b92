// The raw size a video adds to the program data: its duration (read from the
// container, nothing decoded) sampled at the item's frame rate, each frame
// the area's width x height in 24 bits.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace orvane {

// Frames per second of the frame-rate index 0..10 (an index outside is taken
// as the nearest end).
inline constexpr std::array<int, 11> VideoFrameRates = {1, 2, 3, 4, 5, 8, 10, 15, 20, 25, 30};

// Whole tenths of the duration t, frames n = t x rate / 10, bytes
// n x width x height x 3; 0 for a file that cannot be opened or whose
// duration is unknown, and for an empty size.
int64_t EstimateVideoBytes(const QString& path, int rateIndex, int width, int height);

}  // namespace orvane
