/*
 * Takes settings payloads apart for comparison and builds the answers to settings queries.
 * Settings and network payloads start with an 8-byte mask whose set bits name the sections packed
 * behind it; DecodeSettings and DecodeNetwork check the mask, and Split does the cutting. Scan and
 * gamma tables have a fixed size and no mask. In the other direction, AnswerQueries installs a
 * handler that reads a query's mask with DecodeQueryMask and has QueryAnswer append a block for
 * each set bit it knows.
 */
#include "settings_decoder.h"

#include <algorithm>

#include "platform/bytes.h"

namespace sim {
namespace {

struct SectionSize {
  uint32_t bit;
  size_t bytes;
};

// The settings sections in their order.
constexpr SectionSize kSettings[] = {
    {0x1, 7},   {0x2, 16},  {0x4, 8},   {0x8, 256}, {0x10, 7},         {0x20, 3},         {0x40, 43},
    {0x80, 48}, {0x100, 15}, {0x200, 4}, {0x400, 1}, {0x800, 4}, {0x1000000, 14}, {0x2000000, 12},
};
// Split walks these tables from front to back, so the order of the entries is the order of the
// bytes in the payload. Bit 0x10 has no entry, and a network mask that sets it is refused.
constexpr SectionSize kNetwork[] = {{0x1, 36}, {0x2, 4}, {0x4, 10}, {0x8, 4}, {0x20, 128}, {0x40, 64}};

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

template <size_t N>
bool Split(const std::vector<uint8_t>& payload, uint32_t mask, const SectionSize (&sizes)[N], Sections* out,
           std::string* error) {
  uint32_t known = 0;
  for (const SectionSize& s : sizes) known |= s.bit;
  // The length of an unknown section is unknown too, so everything behind it would be misread.
  if (mask & ~known) return Fail(error, "mask bits without a section: " + std::to_string(mask & ~known));
  out->mask = mask;
  out->bytes.clear();
  // Sections start right behind the mask. Settings mask 0x5 takes 7 bytes from offset 8 and 8
  // bytes from offset 15, so the payload must be exactly 23 bytes long.
  size_t at = 8;
  for (const SectionSize& s : sizes) {
    if (!(mask & s.bit)) continue;
    // The callers have made sure of 8 bytes and at only moves over bytes that exist, so the
    // subtraction cannot wrap. Sections cut before a failure stay in *out.
    if (payload.size() - at < s.bytes) return Fail(error, "section " + std::to_string(s.bit) + " cut short");
    out->bytes[s.bit].assign(payload.begin() + at, payload.begin() + at + s.bytes);
    at += s.bytes;
  }
  if (at != payload.size()) return Fail(error, std::to_string(payload.size() - at) + " bytes behind the sections");
  return true;
}

void Append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
void Append(std::vector<uint8_t>& out, const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }
void Append16(std::vector<uint8_t>& out, uint16_t v) { Append(out, {uint8_t(v), uint8_t(v >> 8)}); }
// Fills exactly field bytes: a 3-letter name in a field of 16 is followed by 13 zeros, while a
// longer text is cut and has no zero at its end.
void AppendText(std::vector<uint8_t>& out, const std::string& text, size_t field) {
  std::vector<uint8_t> f(field, 0);
  std::copy_n(text.begin(), std::min(text.size(), field), f.begin());
  Append(out, f.data(), f.size());
}

}  // namespace

// Reads 7 bytes without a length check, so the caller must have them: a 16-bit value, low byte
// first, then five single bytes.
Time ReadTime(const uint8_t* p) { return Time{plat::GetLE16(p), p[2], p[3], p[4], p[5], p[6]}; }

bool DecodeSettings(const std::vector<uint8_t>& payload, Sections* out, std::string* error) {
  if (payload.size() < 8) return Fail(error, "shorter than the mask");
  for (int i : {2, 3, 5, 6, 7})
    if (payload[i] != 0) return Fail(error, "mask byte " + std::to_string(i) + " is not 0");
  // The mask is not one little-endian number: bytes 0 and 1 give bits 0 to 15, but byte 4 gives
  // bits 24 to 31. Byte 0 = 0x01 with byte 4 = 0x02 makes 0x02000001.
  const uint32_t mask = payload[0] | (payload[1] << 8) | (uint32_t(payload[4]) << 24);
  return Split(payload, mask, kSettings, out, error);
}

bool DecodeNetwork(const std::vector<uint8_t>& payload, Sections* out, std::string* error) {
  if (payload.size() < 8) return Fail(error, "shorter than the mask");
  // Byte 4 must be zero here too, unlike in settings: the network sections' bits all fit in the
  // first two bytes.
  for (int i = 2; i < 8; ++i)
    if (payload[i] != 0) return Fail(error, "mask byte " + std::to_string(i) + " is not 0");
  return Split(payload, payload[0] | (payload[1] << 8), kNetwork, out, error);
}

bool DecodeQueryMask(const std::vector<uint8_t>& payload, uint32_t* mask) {
  // A query is the mask alone, so any other length is refused.
  if (payload.size() != 8 || payload[2] || payload[3] || payload[5] || payload[6] || payload[7]) return false;
  *mask = payload[0] | (payload[1] << 8) | (uint32_t(payload[4]) << 24);
  return true;
}

bool DecodeScanTable(const std::vector<uint8_t>& payload, ScanTable* out, std::string* error) {
  if (payload.size() != 4608) return Fail(error, "scan table of " + std::to_string(payload.size()) + " bytes");
  // Six single values, zeros up to offset 512, then the remaining 4096 bytes as the table.
  if (std::any_of(payload.begin() + 6, payload.begin() + 512, [](uint8_t b) { return b != 0; }))
    return Fail(error, "bytes 6..511 are not zero");
  *out = ScanTable{payload[0], payload[1], payload[2], payload[3], payload[4], payload[5],
                   std::vector<uint8_t>(payload.begin() + 512, payload.end())};
  return true;
}

bool DecodeGamma(const std::vector<uint8_t>& payload, GammaTables* out) {
  if (payload.size() != 1536) return false;
  std::vector<uint16_t>* tables[3] = {&out->red, &out->green, &out->blue};
  for (int c = 0; c < 3; ++c) {
    tables[c]->resize(256);
    // The tables follow each other, 512 bytes apiece: entry 3 of green is at (256 + 3) * 2 = 518.
    for (int i = 0; i < 256; ++i) (*tables[c])[i] = plat::GetLE16(payload.data() + (c * 256 + i) * 2);
  }
  return true;
}

// The status data always comes first, then the blocks in ascending order of their bits. A bit
// without a branch here, such as 0x1 or 0x40, adds nothing and is no error. The layouts are not
// those of kSettings: bit 0x8 adds 7 bytes here but stands for 256 there.
std::vector<uint8_t> QueryAnswer(const ControllerSettings& s, uint32_t mask) {
  std::vector<uint8_t> d = Controller::StatusData(1);
  if (mask & 0x2) AppendText(d, s.name, 16);
  if (mask & 0x4) Append(d, {s.baudCode, s.cardAddress, s.serialExtra, 0});
  if (mask & 0x8) {
    Append16(d, s.width);
    Append16(d, s.height);
    Append(d, {s.colorType, 0, 0});
  }
  if (mask & 0x10) {
    Append(d, {s.oePolarity, s.dataPolarity, s.moduleWidth, s.moduleHeight});
    // Pads the four values to a block of 16 bytes.
    d.resize(d.size() + 12, 0);
  }
  if (mask & 0x20) Append(d, {s.routeValue, s.hanXuCode, s.redGreenExchange, 0, 0, 0, s.scanType, s.dataHeight});
  if (mask & 0x80) {
    Append(d, s.ip, 4);
    Append(d, s.subnetMask, 4);
    Append(d, s.gateway, 4);
    Append(d, s.mac, 6);
  }
  if (mask & 0x100) {
    Append16(d, s.netValue1);
    Append16(d, s.netValue2);
  }
  if (mask & 0x200) {
    Append(d, s.secondAddress, 4);
    Append16(d, s.secondValue);
    // The order on the wire is 1, a zero, 3, 2.
    Append(d, {s.secondByte1, 0, s.secondByte3, s.secondByte2});
  }
  // Without Wi-Fi the bit is passed over, and the answer is 64 bytes shorter instead of carrying
  // empty fields.
  if ((mask & 0x1000) && s.hasWifi) {
    AppendText(d, s.wifiSsid, 32);
    AppendText(d, s.wifiPassword, 32);
  }
  if ((mask & 0x2000) && s.hasWifi) {
    AppendText(d, s.apSsid, 16);
    AppendText(d, s.apPassword, 16);
  }
  if (mask & 0x1000000) {
    Append(d, s.rgbTriple, 3);
    Append(d, {0, s.hanXuFlag, s.fullColorParam1, s.fullColorParam2, 0, 0, 0, 0});
  }
  if (mask & 0x2000000) {
    Append(d, {s.clockRate, s.refreshWire, s.grayLevelWire});
    Append16(d, s.hsBlanking);
    Append16(d, s.oeBlanking);
    Append(d, {s.grayModeWire, 0, 0, 0, 0});
  }
  return d;
}

void AnswerQueries(Controller& controller, const ControllerSettings& settings) {
  // The settings are captured by value: the caller's object may go away, and later changes to it
  // do not reach the answers.
  controller.SetReplyData([settings](const Packet& p) -> std::optional<std::vector<uint8_t>> {
    uint32_t mask = 0;
    // Other commands and malformed masks get no data from this handler.
    if (p.command != 0xA300 || !DecodeQueryMask(p.data, &mask)) return std::nullopt;
    return QueryAnswer(settings, mask);
  });
}

}  // namespace sim
