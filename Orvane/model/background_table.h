// The built-in animated backgrounds (background kind 11): an entry's BackVaule
// 0..37 stands for a number of the full background catalogue. Program
// building, the preview's background player, the background pickers and the
// Flash recording all map through this one table.
#pragma once

#include <array>
#include <optional>

namespace orvane {

inline constexpr std::array<int, 38> BuiltInBackgroundTable = {
    10,  11,  14,  18,  19,  20,  24,  25,  26,  27,  28,  31,  33,  34,  37,  29,  40,  41,  45,
    48,  149, 150, 151, 152, 153, 154, 156, 157, 158, 161, 163, 164, 165, 166, 167, 170, 171, 172};

// The background pickers' name for the same table.
inline constexpr const std::array<int, 38>& ShortBackgroundTable = BuiltInBackgroundTable;

// Numbers up to this one are GIF backgrounds ("gifback/<number + 1>.gif");
// above it they name Flash backgrounds.
inline constexpr int kLastGifBackground = 48;

// The catalogue number of a built-in background, or nothing for an index that
// only a damaged project file can hold.
inline std::optional<int> BuiltInBackgroundNumber(int backValue) {
  if (backValue < 0 || backValue >= static_cast<int>(BuiltInBackgroundTable.size())) return std::nullopt;
  return BuiltInBackgroundTable[static_cast<size_t>(backValue)];
}

}  // namespace orvane
