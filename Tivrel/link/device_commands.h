// The payloads of the device exports that are not settings sections, and
// the decision of AlterMac, for the exports and their tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tivrel.h"

namespace tivrel {

constexpr size_t kScanTableBytes = 4608;
constexpr size_t kRouteTableBytes = 4096;
constexpr size_t kGammaBytes = 1536;

// Gamma entry i of one colour: floor((i / 255)^gamma * (2^(bits + 1) - 1) + 0.5),
// with bits clamped to 0..15 and gamma to KX_GAMMA_MIN..KX_GAMMA_MAX (NaN: 1).
uint16_t GammaEntry(int i, int bits, float gamma);
std::vector<uint8_t> BuildGammaPayload(int bits, float red, float green, float blue);

// The full-colour scan table of a record (its routeTable must not be null).
std::vector<uint8_t> BuildScanTablePayload(const LedSettingInfo& record);

// AlterMac once the search is done: changes the MAC only when exactly one
// controller was found, through the given link record.
int AlterMacOf(const std::vector<LedSettingInfo>& found, const kxchar* newMacText, const CommTarget& target);

}  // namespace tivrel
