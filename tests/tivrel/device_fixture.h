// Shared pieces of the device-command and send tests: payload bytes written
// as hex, clock readings and the simulator's view of what arrived.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "link_fixture.h"
#include "settings_decoder.h"

namespace device_test {

// "01 02 | 0A0B" -> {1, 2, 10, 11}; blanks and bars only separate.
inline std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '|') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline std::vector<uint8_t> Zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Seconds since the epoch of a local seven-byte time.
inline time_t LocalSeconds(const sim::Time& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

// The seven bytes hold the PC's local time of a moment in [before, after].
inline ::testing::AssertionResult IsPcTimeBetween(const uint8_t* p, time_t before, time_t after) {
  const time_t t = LocalSeconds(sim::ReadTime(p));
  if (t >= before - 1 && t <= after + 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "time " << t << " outside " << before << ".." << after;
}

template <size_t N>
void SetText(kxchar (&field)[N], const std::u16string& text) {
  std::fill(std::begin(field), std::end(field), kxchar{0});
  std::copy_n(text.begin(), std::min(text.size(), N), field);
}

template <size_t N>
std::u16string Text(const kxchar (&field)[N]) {
  std::u16string s;
  for (size_t i = 0; i < N && field[i]; ++i) s.push_back(field[i]);
  return s;
}

// The payloads of every whole transfer the controller took, in order.
inline std::vector<std::vector<uint8_t>> Payloads(const sim::Controller& c, uint16_t command) {
  std::vector<std::vector<uint8_t>> v;
  for (const auto& t : c.Transfers())
    if (t.command == command) v.push_back(t.payload);
  return v;
}

}  // namespace device_test
