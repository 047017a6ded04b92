// GUIDs: random (version 4) identifiers and their canonical text
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper-case hexadecimal).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};
  bool operator==(const Guid&) const = default;
};

// A new random GUID; false only when the system has no randomness to give.
bool NewGuid(Guid& out);

// "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X"
std::string GuidToText(const Guid& g);

// Accepts exactly the canonical shape (36 characters, hyphens at 8, 13, 18,
// 23, hexadecimal digits of either case elsewhere).
bool ParseGuid(std::string_view text, Guid& out);
bool IsCanonicalGuidText(std::string_view text);
bool IsCanonicalGuidText(std::u16string_view text);

}  // namespace plat
