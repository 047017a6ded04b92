/*
 * Makes random GUIDs and converts them to and from the 36-character text form of 8-4-4-4-12 hex
 * digits. Creation and parsing both fill a byte array in text order and assemble the number fields
 * from it with the highest byte first, so parsing the output of GuidToText gives back the same
 * value.
 */
#include "platform/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>

namespace plat {

bool NewGuid(Guid& out) {
  uint8_t b[16];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal; out stays
  // untouched if it fails.
  while (got < sizeof b) {
    ssize_t r = getrandom(b + got, sizeof b - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(r);
  }
  // Keeps the low four bits: 0xAB becomes 0x4B, so the third group of the text starts with 4.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  out.data1 = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  out.data2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
  out.data3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
  for (int i = 0; i < 8; ++i) out.data4[i] = b[8 + i];
  return true;
}

std::string GuidToText(const Guid& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return buf;
}

namespace {
int HexValue(unsigned c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}

template <typename Str>
bool ParseImpl(const Str& t, Guid* out) {
  if (t.size() != 36) return false;
  uint8_t bytes[16];
  int n = 0;
  // Each group has an even number of digits, so pairs end exactly at the dashes, and the 32 digits
  // fill all 16 bytes. The last pair is at 34 and 35, within the checked length.
  for (size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != '-') return false;
      ++i;
      continue;
    }
    int hi = HexValue(static_cast<unsigned>(t[i]));
    int lo = HexValue(static_cast<unsigned>(t[i + 1]));
    if (hi < 0 || lo < 0 || i + 1 == 8 || i + 1 == 13 || i + 1 == 18 || i + 1 == 23) return false;
    bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  // Reached only after the whole text has passed, so a failed parse leaves out unchanged; a null
  // out just checks the form.
  if (out) {
    const uint8_t* b = bytes;
    out->data1 = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    out->data2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
    out->data3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
    for (int i = 0; i < 8; ++i) out->data4[i] = b[8 + i];
  }
  return true;
}
}  // namespace

bool ParseGuid(std::string_view text, Guid& out) { return ParseImpl(text, &out); }
// Lower-case digits pass as well; braces do not, as they make the text longer than 36.
bool IsCanonicalGuidText(std::string_view text) { return ParseImpl(text, nullptr); }
bool IsCanonicalGuidText(std::u16string_view text) { return ParseImpl(text, nullptr); }

}  // namespace plat
