/*
 * Converts settings records to the byte layouts sent to a controller, and its query replies back
 * into a record. In both directions a bit mask says which sections are present, and they follow
 * each other without gaps or labels, so one wrong size shifts everything after it. Outgoing
 * payloads are sized first, zeroed, and then filled section by section behind the mask bytes. The
 * reply parser walks forward in the same way and stops at the first section that is cut short. The
 * text, address and baud rate helpers below serve these builders and the parser, and no state is
 * kept between calls.
 */
#include "link/settings.h"

#include <string.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <type_traits>

#include "generator/bytes.h"
#include "platform/codepage.h"

namespace tivrel {
namespace {

// Keeps the low eight bits without a range check: 300 becomes 44 and -1 becomes 255.
uint8_t Low(int v) { return static_cast<uint8_t>(v); }

// The setting sections in the order they follow each other, with their sizes.
struct SectionSize {
  uint32_t bit;
  size_t bytes;
};
// BuildSettings takes both the total size and each write position from this table, so its order is
// the order on the wire. A size must cover the highest byte PutSettingSection writes for that bit;
// SECTION_SCAN writes p[7] and so needs 8.
constexpr SectionSize kSettingSizes[] = {
    {SECTION_BASIC, 7},       {SECTION_OEDA, 16},       {SECTION_SCAN, 8},
    {SECTION_CUSTOM_SCAN, 256}, {SECTION_TIME, 7},      {SECTION_POWER, 3},
    {SECTION_TIMED_POWER, kTimedPowerBytes}, {SECTION_BRIGHTNESS, kBrightnessBytes}, {SECTION_LOCK, kLockBytes},
    {SECTION_LANGUAGE, 4},    {SECTION_TEST, 1},        {SECTION_LOGO, 4},
    {SECTION_FULL_COLOR, 14}, {SECTION_ADVANCED, 12},
};

// A period's start and end as two seven-byte times with only hour and minute.
void PutPeriod(uint8_t* p, int startHour, int startMinute, int endHour, int endMinute) {
  PutWireTime(p, WireTime{0, 0, 0, startHour, startMinute, 0});
  PutWireTime(p + 7, WireTime{0, 0, 0, endHour, endMinute, 0});
}

template <class S>
uint8_t EnableBits(const S& s) {
  // Bit i stands for period i: periods 0 and 2 enabled give 1 + 4 = 5.
  uint8_t bits = 0;
  for (int i = 0; i < 3; ++i)
    if (s.enabled[i] != 0) bits |= uint8_t(1u << i);
  return bits;
}

// Timed power: enable bits, then three 14-byte periods.
template <class S>
void PutPowerPeriods(uint8_t* p, const S& s, bool onlyEnabled) {
  // The periods start at 1, 15 and 29, so 43 bytes are used. With onlyEnabled a disabled period's
  // bytes are not written at all, so p must be zeroed beforehand.
  p[0] = EnableBits(s);
  for (int i = 0; i < 3; ++i)
    if (!onlyEnabled || s.enabled[i] != 0)
      PutPeriod(p + 1 + 14 * i, s.startHour[i], s.startMinute[i], s.endHour[i], s.endMinute[i]);
}

// Timed brightness: 0xAA, 0, enable bits, then three 15-byte periods.
void PutBrightnessPeriods(uint8_t* p, const BrightnessSchedule& s, bool onlyEnabled) {
  p[0] = 0xAA;
  p[1] = 0;
  p[2] = EnableBits(s);
  for (int i = 0; i < 3; ++i) {
    if (onlyEnabled && s.enabled[i] == 0) continue;
    // The periods start at 3, 18 and 33, 48 bytes in all. PutPeriod fills the first 14 bytes of
    // each, which leaves byte 14 for the level.
    uint8_t* period = p + 3 + 15 * i;
    PutPeriod(period, s.startHour[i], s.startMinute[i], s.endHour[i], s.endMinute[i]);
    period[14] = Low(s.level[i]);
  }
}

template <class R>
WireTime RecordTime(const R& r) {
  return WireTime{r.timeYear, r.timeMonth, r.timeDay, r.timeHour, r.timeMinute, r.timeSecond};
}

// One section of a settings record into p (its size is zeroed beforehand).
template <class R>
void PutSettingSection(uint8_t* p, uint32_t bit, const R& r, uint32_t mask, const WireTime& now) {
  // Branches under this constant are discarded at compile time for other record types, so those
  // types need not have the schedule, power and test members.
  constexpr bool kAll = std::is_same_v<R, AllSettingsRecord>;
  switch (bit) {
    case SECTION_BASIC:
      // Bytes that a case does not write, such as 5 and 6 here, go out as zero.
      PutLE16(p, r.width);
      PutLE16(p + 2, r.height);
      p[4] = Low(r.colorType);
      break;
    case SECTION_OEDA:
      p[0] = Low(r.oePolarity);
      p[1] = Low(r.dataPolarity);
      p[2] = Low(r.moduleWidth);
      p[3] = Low(r.moduleHeight);
      break;
    case SECTION_SCAN:
      p[0] = Low(r.routeValue);
      p[1] = Low(r.hanXuCode);
      p[2] = Low(r.redGreenExchange);
      p[6] = Low(r.scanType);
      p[7] = Low(r.dataHeight);
      break;
    case SECTION_CUSTOM_SCAN: std::copy_n(r.customScanTable, 256, p); break;
    // A year of 0 in the record means that the caller's current time is sent instead.
    case SECTION_TIME: PutWireTime(p, r.timeYear != 0 ? RecordTime(r) : now); break;
    case SECTION_LOCK: {
      p[0] = Low(r.lockFlag);
      // The lock section carries the current time as well as the lock time. It takes the record's
      // time only when this same payload also sets the clock to it; otherwise the controller would
      // get two different ideas of the present.
      const bool recordTime = (mask & SECTION_TIME) && r.timeYear != 0;
      PutWireTime(p + 1, recordTime ? RecordTime(r) : now);
      PutWireTime(p + 8, WireTime{r.lockYear, r.lockMonth, r.lockDay, r.lockHour, r.lockMinute, r.lockSecond});
      break;
    }
    case SECTION_LANGUAGE: p[0] = Low(r.language); break;
    case SECTION_LOGO:
      p[0] = r.logoAtStart != 0 ? 1 : 0;
      p[1] = r.logoWhenNoProgram != 0 ? 1 : 0;
      break;
    case SECTION_FULL_COLOR:
      // Three bytes are written here and p[3] stays 0. The two polarities are repeated from
      // SECTION_OEDA, so a change to them has to reach both sections.
      PutRgbOrder(p, r.rgbOrder);
      p[4] = Low(r.hanXuFlag);
      p[5] = Low(r.oePolarity);
      p[6] = Low(r.dataPolarity);
      p[7] = Low(r.fullColorParam1);
      p[8] = Low(r.fullColorParam2);
      p[9] = Low(r.fullColorParam3);
      p[10] = Low(r.fullColorParam4);
      break;
    case SECTION_ADVANCED:
      p[0] = Low(r.clockRate);
      p[1] = Low(r.refreshRate);
      p[2] = Low(r.grayLevel);
      PutLE16(p + 3, r.hsBlanking);
      PutLE16(p + 5, r.oeBlanking);
      p[7] = Low(r.grayMode);
      break;
    case SECTION_BRIGHTNESS:
      // The section has two forms of equal size: a schedule, which begins with 0xAA, or a single
      // fixed level in the first byte with zeros after it.
      if constexpr (kAll) {
        if (r.brightnessMode != 0) {
          PutBrightnessPeriods(p, r.brightnessSchedule, false);
          break;
        }
      }
      p[0] = Low(r.brightness);
      break;
    default:
      // For a record without these members the section keeps its place and size but stays zero.
      if constexpr (kAll) {
        if (bit == SECTION_POWER) p[0] = Low(r.powerState);
        if (bit == SECTION_TIMED_POWER) PutPowerPeriods(p, r.powerSchedule, false);
        if (bit == SECTION_TEST) p[0] = Low(r.testMode);
      }
      break;
  }
}

template <class R>
std::vector<uint8_t> BuildSettings(const R& r, uint32_t sections, const WireTime& now) {
  // The record asks for sections and the caller's set limits them. With no bit left the payload is
  // just the mask bytes. With SECTION_BASIC and SECTION_LANGUAGE it is kMaskBytes + 7 + 4 long,
  // and the language starts at kMaskBytes + 7.
  const uint32_t mask = static_cast<uint32_t>(r.sectionMask) & sections;
  size_t total = kMaskBytes;
  for (const SectionSize& s : kSettingSizes)
    if (mask & s.bit) total += s.bytes;
  std::vector<uint8_t> out(total, 0);
  PutSettingsMask(out.data(), mask);
  size_t at = kMaskBytes;
  for (const SectionSize& s : kSettingSizes) {
    if (!(mask & s.bit)) continue;
    PutSettingSection(out.data() + at, s.bit, r, mask, now);
    at += s.bytes;
  }
  return out;
}

// A kxchar field (at most maxChars, up to its terminator) as UTF-16.
std::u16string FieldText(const kxchar* text, size_t maxChars) {
  return std::u16string(text, plat::Utf16Length(text, maxChars));
}

// A field of the wire from ANSI bytes (up to the first zero): at most
// chars - 1 characters and the terminator, the rest zeroed.
void StoreAnsiText(kxchar* field, size_t chars, const uint8_t* bytes, size_t n) {
  // The zero is looked for in the bytes, but the limit below counts characters after conversion,
  // because the two numbers can differ in a multi-byte code page.
  const size_t len = std::find(bytes, bytes + n, uint8_t{0}) - bytes;
  std::u16string text = plat::FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes), len));
  const size_t keep = std::min(text.size(), chars - 1);
  std::copy_n(text.data(), keep, field);
  std::fill(field + keep, field + chars, kxchar{0});
  // Wi-Fi passwords pass through here, so the temporary copy is cleared before its memory is
  // released.
  Wipe(text);
}

template <size_t N>
void StoreAscii(kxchar (&field)[N], const char* text) {
  size_t i = 0;
  for (; text[i] && i + 1 < N; ++i) field[i] = static_cast<kxchar>(text[i]);
  std::fill(field + i, field + N, kxchar{0});
}

template <size_t N>
void StoreAddress(kxchar (&field)[N], const uint8_t* ip) {
  char text[20];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
  StoreAscii(field, text);
}

bool NameHasW(const kxchar* name) {
  for (size_t i = 0; i < 16 && name[i]; ++i)
    if (name[i] == u'W' || name[i] == u'w') return true;
  return false;
}

// A text in the OEM code page into a zeroed field of n bytes, which keeps
// room for a terminator.
int PutOemText(uint8_t* field, size_t n, const kxchar* text, size_t maxChars) {
  std::u16string wide = FieldText(text, maxChars);
  std::string bytes = plat::ToOem(wide);
  // The length is judged after conversion, as one character may become two bytes: in such a code
  // page 8 two-byte characters need 16 bytes and do not fit a field of 16. A text that does not
  // fit leaves the field untouched, and both temporaries are wiped either way.
  const bool fits = bytes.size() < n;
  if (fits) std::copy(bytes.begin(), bytes.end(), field);
  Wipe(wide);
  Wipe(bytes);
  return fits ? 0 : KX_ERR_TEXT_TOO_LONG;
}

bool ParseField(std::u16string_view field, int base, uint8_t* out) {
  if (field.empty()) return false;
  unsigned value = 0;
  for (char16_t c : field) {
    unsigned digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return false;
    value = value * base + digit;
    // Checking after every digit keeps the value from overflowing however long the field is. "256"
    // fails at its last digit, while "007" passes as 7.
    if (value > 255) return false;
  }
  *out = static_cast<uint8_t>(value);
  return true;
}

bool ParseFields(const kxchar* text, size_t maxChars, char16_t separator, int base, uint8_t* out, size_t count) {
  if (!text) return false;
  const std::u16string sep(1, separator);
  const auto fields = SplitString(FieldText(text, maxChars), sep);
  // The number of pieces must match exactly. "1.2.3" has too few, and "1.2.3." has four but fails
  // on the empty last one. After a failure, out may already hold the fields before the bad one.
  if (fields.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ParseField(fields[i], base, out + i)) return false;
  return true;
}

}  // namespace

WireTime LocalTimeNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, while the wire carries the calendar values.
  return WireTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void PutWireTime(uint8_t* p, const WireTime& t) {
  // The year goes low byte first, so 2024 (0x07E8) is sent as E8 07.
  PutLE16(p, t.year);
  p[2] = Low(t.month);
  p[3] = Low(t.day);
  p[4] = Low(t.hour);
  p[5] = Low(t.minute);
  p[6] = Low(t.second);
}

void PutSettingsMask(uint8_t* p, uint32_t mask) {
  // Bits 0 to 15 go into the first two bytes and bits 24 to 31 into the fifth; bits 16 to 23 are
  // not sent. For example, 0x01000003 becomes 03 00 00 00 01 00 00 00.
  const uint8_t bytes[kMaskBytes] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), 0, 0,
                                     static_cast<uint8_t>(mask >> 24), 0, 0, 0};
  std::copy_n(bytes, kMaskBytes, p);
}

std::vector<uint8_t> BuildSettingsPayload(const LedSettingInfo& record, const WireTime& now) {
  return BuildSettings(record, kRecordSettingSections, now);
}

std::vector<uint8_t> BuildSettingsPayload(const AllSettingsRecord& record, const WireTime& now) {
  return BuildSettings(record, kAllSettingSections, now);
}

// Unlike the full settings payload, this leaves out the times of disabled periods, so the caller
// must pass a zeroed buffer.
void PutTimedPower(uint8_t* p, const PowerSchedule& s) { PutPowerPeriods(p, s, true); }

void PutTimedBrightness(uint8_t* p, const BrightnessSchedule& s) { PutBrightnessPeriods(p, s, true); }

// Nothing compares mask with n: the caller must name the section whose bytes it passes.
std::vector<uint8_t> SectionPayload(uint32_t mask, const uint8_t* section, size_t n) {
  std::vector<uint8_t> out(kMaskBytes + n);
  PutSettingsMask(out.data(), mask);
  std::copy_n(section, n, out.data() + kMaskBytes);
  return out;
}

std::array<uint8_t, kMaskBytes> BuildQueryPayload(uint32_t mask) {
  // Bit 0 is requested even for a mask of 0. ParseQueryReply does not add it, so its caller must
  // pass the mask that was really sent.
  mask = (mask & kQuerySections) | 1u;
  std::array<uint8_t, kMaskBytes> out{};
  PutSettingsMask(out.data(), mask);
  return out;
}

// A reply that ends early is no error here: the fields read so far stay set and the others keep
// what the caller had in them, so r should be initialised first.
void ParseQueryReply(const uint8_t* reply, size_t length, uint32_t mask, LedSettingInfo& r) {
  constexpr size_t kFirst = 24;  // header and status
  size_t at = kFirst;
  // The section of n bytes at the current position, or null when it does not
  // lie whole within the reply.
  auto take = [&](size_t n) -> const uint8_t* {
    // The first test protects the unsigned subtraction: with length 20 and at 24 it would wrap to
    // a huge number and let the read through.
    if (at > length || length - at < n) return nullptr;
    const uint8_t* p = reply + at;
    at += n;
    return p;
  };
  const uint8_t* p;
  if (mask & QUERY_NAME) {
    if (!(p = take(16))) return;
    StoreAnsiText(r.name, 16, p, 16);
  }
  if (mask & QUERY_SERIAL) {
    if (!(p = take(4))) return;
    r.baudRate = BaudRateOfQueryCode(p[0]);
    r.cardAddress = p[1];
    r.serialExtra = p[2];
  }
  if (mask & QUERY_BASIC) {
    if (!(p = take(7))) return;
    r.width = GetLE16(p);
    r.height = GetLE16(p + 2);
    r.colorType = p[4];
  }
  if (mask & QUERY_OEDA) {
    if (!(p = take(16))) return;
    r.oePolarity = p[0];
    r.dataPolarity = p[1];
    r.moduleWidth = p[2];
    r.moduleHeight = p[3];
  }
  if (mask & QUERY_SCAN) {
    if (!(p = take(8))) return;
    r.routeValue = p[0];
    r.hanXuCode = p[1];
    r.redGreenExchange = p[2];
    r.scanType = p[6];
    r.dataHeight = p[7];
  }
  if (mask & QUERY_NETWORK) {
    if (!(p = take(18))) return;
    // The reply has address, mask, gateway, whereas BuildNetworkPayload writes address, gateway,
    // mask.
    StoreAddress(r.ipAddress, p);
    StoreAddress(r.subnetMask, p + 4);
    StoreAddress(r.gateway, p + 8);
    char mac[24];
    std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", p[12], p[13], p[14], p[15], p[16], p[17]);
    StoreAscii(r.macAddress, mac);
  }
  if (mask & QUERY_NET_VALUES) {
    if (!(p = take(4))) return;
    r.netValue1 = GetLE16(p);
    r.netValue2 = GetLE16(p + 2);
  }
  if (mask & QUERY_SECOND_ADDRESS) {
    if (!(p = take(10))) return;
    StoreAddress(r.secondAddress, p);
    r.secondValue = GetLE16(p + 4);
    r.secondByte1 = p[6];
    // Byte 7 is skipped, and bytes 8 and 9 go to the third and second fields in that order, as in
    // BuildNetworkPayload.
    r.secondByte3 = p[8];
    r.secondByte2 = p[9];
  }
  // Only a Wi-Fi controller answers these; for others the position stays.
  const bool wifi = NameHasW(r.name);
  // Reads two neighbouring texts of half bytes each; the local array limits half to 32. Bytes
  // above 128 become 0, which ends the text there, so a field full of 0xFF reads as empty.
  auto wifiTexts = [&](size_t half, kxchar* first, size_t firstChars, kxchar* second, size_t secondChars) {
    if (!(p = take(2 * half))) return false;
    uint8_t bytes[64];
    for (size_t i = 0; i < 2 * half; ++i) bytes[i] = p[i] > 128 ? 0 : p[i];
    StoreAnsiText(first, firstChars, bytes, half);
    StoreAnsiText(second, secondChars, bytes + half, half);
    Wipe(bytes, sizeof bytes);
    return true;
  };
  if ((mask & QUERY_WIFI_ROUTER) && wifi && !wifiTexts(32, r.wifiSsid, 32, r.wifiPassword, 32)) return;
  if ((mask & QUERY_WIFI_AP) && wifi && !wifiTexts(16, r.apSsid, 16, r.apPassword, 16)) return;
  // The last two sections are read only when the reply goes on a byte past them.
  if (mask & QUERY_FULL_COLOR) {
    if (at > length || length - at < 12 || !(p = take(11))) return;
    // The positions differ from the SECTION_FULL_COLOR layout that is sent: the first parameter is
    // at byte 5 here and at byte 7 there.
    r.rgbOrder = RgbOrderOf(p);
    r.hanXuFlag = p[4];
    r.fullColorParam1 = p[5];
    r.fullColorParam2 = p[6];
  }
  if (mask & QUERY_ADVANCED) {
    if (at > length || length - at < 13 || !(p = take(12))) return;
    r.clockRate = p[0];
    // Wire values 2, 4 and 8 become 1, 2 and 3, and any other becomes 0.
    r.refreshRate = p[1] == 2 ? 1 : p[1] == 4 ? 2 : p[1] == 8 ? 3 : 0;
    // The record holds one less than the wire, so 8 is read as 7 and 0 as -1. ParseSearchReply
    // raises negative results to 0 where it keeps them.
    r.grayLevel = p[2] - 1;
    r.hsBlanking = GetLE16(p + 3);
    r.oeBlanking = GetLE16(p + 5);
    r.grayMode = p[7] - 1;
  }
}

// The sections are written in the table's order, and p is moved on by hand, so each step must
// equal the size listed. After an error, out is only partly filled and must not be sent.
int BuildNetworkPayload(const LedSettingInfo& r, std::vector<uint8_t>& out) {
  constexpr SectionSize kSizes[] = {
      {NET_ADDRESSES, 36}, {NET_VALUES, 4}, {NET_SECOND_ADDRESS, 10},
      {NET_SERIAL, 4},     {NET_WIFI_ROUTER, 128}, {NET_WIFI_AP, 64},
  };
  const uint32_t mask = static_cast<uint32_t>(r.sectionMask) & kNetworkSections;
  size_t total = kMaskBytes;
  for (const SectionSize& s : kSizes)
    if (mask & s.bit) total += s.bytes;
  out.assign(total, 0);
  out[0] = static_cast<uint8_t>(mask);
  out[1] = static_cast<uint8_t>(mask >> 8);
  uint8_t* p = out.data() + kMaskBytes;
  if (mask & NET_ADDRESSES) {
    // Two sets of 4 + 4 + 4 + 6 = 18 bytes, the second from the new values. All eight texts must
    // parse, so an empty new address fails the whole payload.
    if (!ParseAddressText(r.ipAddress, 16, p) || !ParseAddressText(r.gateway, 16, p + 4) ||
        !ParseAddressText(r.subnetMask, 16, p + 8) || !ParseMacText(r.macAddress, 18, p + 12) ||
        !ParseAddressText(r.newIpAddress, 16, p + 18) || !ParseAddressText(r.newGateway, 16, p + 22) ||
        !ParseAddressText(r.newSubnetMask, 16, p + 26) || !ParseMacText(r.newMacAddress, 18, p + 30))
      return KX_ERR_ADDRESS_FORMAT;
    p += 36;
  }
  if (mask & NET_VALUES) {
    PutLE16(p, r.netValue1);
    PutLE16(p + 2, r.netValue2);
    p += 4;
  }
  if (mask & NET_SECOND_ADDRESS) {
    if (!ParseAddressText(r.secondAddress, 16, p)) return KX_ERR_ADDRESS_FORMAT;
    PutLE16(p + 4, r.secondValue);
    p[6] = Low(r.secondByte1);
    p[8] = Low(r.secondByte3);
    p[9] = Low(r.secondByte2);
    p += 10;
  }
  if (mask & NET_SERIAL) {
    // A rate without a code, such as 4800, is refused rather than replaced by a default.
    const int code = BaudCodeOf(r.baudRate);
    if (code < 0) return KX_ERR_BAUD_RATE;
    p[0] = static_cast<uint8_t>(code);
    p[1] = Low(r.cardAddress);
    p[2] = Low(r.serialExtra);
    p += 4;
  }
  if (mask & NET_WIFI_ROUTER) {
    // The first 64 of the 128 bytes are 0xFF, then come 32 for the name and 32 for the password,
    // whose unused ends are still zero from the assign above.
    std::fill_n(p, 64, uint8_t{0xFF});
    if (int rc = PutOemText(p + 64, 32, r.wifiSsid, 32)) return rc;
    if (int rc = PutOemText(p + 96, 32, r.wifiPassword, 32)) return rc;
    p += 128;
  }
  if (mask & NET_WIFI_AP) {
    std::fill_n(p, 32, uint8_t{0xFF});
    if (int rc = PutOemText(p + 32, 16, r.apSsid, 16)) return rc;
    if (int rc = PutOemText(p + 48, 16, r.apPassword, 16)) return rc;
  }
  // The access point section is the last one, so p needs no further step.
  return 0;
}

namespace {
// The index is the code kept in the record, and both functions below rely on it, so reordering the
// rows would change the meaning of stored codes. Code 2 is sent as 1, 3, 2.
constexpr uint8_t kRgbTriples[6][3] = {{1, 2, 3}, {2, 1, 3}, {1, 3, 2}, {3, 1, 2}, {3, 2, 1}, {2, 3, 1}};
}

void PutRgbOrder(uint8_t* p, int code) { std::copy_n(kRgbTriples[code >= 0 && code <= 5 ? code : 0], 3, p); }

int RgbOrderOf(const uint8_t* triple) {
  for (int code = 0; code < 6; ++code)
    if (std::equal(triple, triple + 3, kRgbTriples[code])) return code;
  // An unknown triple gives the same result as 1, 2, 3.
  return 0;
}

// Inverse of BaudRateOfQueryCode, so a new rate has to be added to both. The two treat unknown
// input differently: -1 here, 9600 there.
int BaudCodeOf(int baudRate) {
  switch (baudRate) {
    case 9600: return 0;
    case 115200: return 1;
    case 57600: return 2;
    case 19200: return 3;
    case 28800: return 4;
    case 38400: return 5;
    default: return -1;
  }
}

int BaudRateOfQueryCode(int code) {
  switch (code) {
    case 1: return 115200;
    case 2: return 57600;
    case 3: return 19200;
    case 4: return 28800;
    case 5: return 38400;
    default: return 9600;
  }
}

bool ParseAddressText(const kxchar* text, size_t maxChars, uint8_t out[4]) {
  return ParseFields(text, maxChars, u'.', 10, out, 4);
}

bool ParseMacText(const kxchar* text, size_t maxChars, uint8_t out[6]) {
  return ParseFields(text, maxChars, u'-', 16, out, 6);
}

std::vector<std::u16string> SplitString(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  // An empty separator would match at every position without moving start, and the loop below
  // would never end.
  if (separator.empty()) {
    if (!text.empty()) pieces.emplace_back(text);
    return pieces;
  }
  size_t start = 0;
  bool found = false;
  for (size_t p; (p = text.find(separator, start)) != std::u16string_view::npos; start = p + separator.size()) {
    pieces.emplace_back(text.substr(start, p - start));
    found = true;
  }
  // A text with n separators gives n + 1 pieces, empty ones included: "1..2" gives "1", "" and
  // "2", and "1." ends with an empty piece. An empty text gives none.
  if (found || !text.empty()) pieces.emplace_back(text.substr(start));
  return pieces;
}

void Wipe(void* p, size_t n) {
  // A plain memset on memory about to be released may be removed by the optimiser, but
  // explicit_bzero is not.
  if (p && n) explicit_bzero(p, n);
}

}  // namespace tivrel
