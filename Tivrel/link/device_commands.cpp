// The device exports: settings records, single settings sections, the
// connection test, scan table, gamma, smart setting and the MAC change. Each
// sends one payload to one target and waits, dispatching the caller's
// messages, for the result.
#include "link/device_commands.h"

#include <algorithm>
#include <cmath>

#include "generator/bytes.h"
#include "link/links.h"
#include "link/settings.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {

int Send(const CommTarget* target, uint16_t command, const uint8_t* payload, size_t n) {
  // Asks for no reply, so the caller learns only the result code; synchronous 1 lets TCP, UDP and
  // serial transfers run on a worker while this thread dispatches messages.
  return SendCommand(nullptr, nullptr, target, command, payload, n, 0, 1);
}

int Send(const CommTarget* target, uint16_t command, const std::vector<uint8_t>& payload) {
  return Send(target, command, payload.data(), payload.size());
}

// One settings section behind its mask header.
int SendSection(const CommTarget* target, uint32_t mask, std::initializer_list<uint8_t> section) {
  return Send(target, CMD_SET_PARAMS, SectionPayload(mask, section.begin(), section.size()));
}

int SendSection(const CommTarget* target, uint32_t mask, const uint8_t* section, size_t n) {
  return Send(target, CMD_SET_PARAMS, SectionPayload(mask, section, n));
}

// Keeps the low 8 bits without a range check: 256 becomes 0 and -1 becomes 255. Callers that need
// a limit clamp before they call it.
uint8_t Low(int v) { return static_cast<uint8_t>(v); }

// A lock section: flag, the PC's time, and when the lock falls due.
int SendLock(const CommTarget* target, int flag, const WireTime& due, bool stamped) {
  uint8_t s[kLockBytes] = {};
  s[0] = Low(flag);
  // A wire time takes seven bytes, so the PC's time fills bytes 1 to 7 and the due time starts at
  // 8. Without a stamp these bytes stay zero and due is ignored.
  if (stamped) {
    PutWireTime(s + 1, LocalTimeNow());
    PutWireTime(s + 8, due);
  }
  return SendSection(target, SECTION_LOCK, s, sizeof s);
}

float ClampGamma(float g) {
  // std::clamp would hand a NaN back unchanged, and converting the resulting NaN entry to an
  // integer is undefined.
  if (std::isnan(g)) return 1.0f;
  return std::clamp(g, KX_GAMMA_MIN, KX_GAMMA_MAX);
}

}  // namespace

// The top value has bits + 1 binary digits, so bits 7 gives 255 and bits 15 gives 65535, the
// largest a uint16_t holds. With gamma 1, entry 128 comes out as 128 for bits 7 and as 32896 for
// bits 15.
uint16_t GammaEntry(int i, int bits, float gamma) {
  bits = std::clamp(bits, 0, 15);
  const double max = double((1u << (bits + 1)) - 1);
  const float x = static_cast<float>(i) / 255.0f;
  // The ratio and the power are both rounded to float before scaling in double; keeping them in
  // double could shift entries that lie close to a rounding edge.
  const float p = static_cast<float>(std::pow(double(x), double(ClampGamma(gamma))));
  return static_cast<uint16_t>(std::floor(double(p) * max + 0.5));
}

std::vector<uint8_t> BuildGammaPayload(int bits, float red, float green, float blue) {
  std::vector<uint8_t> out(kGammaBytes);
  const float gammas[3] = {red, green, blue};
  // The three tables follow each other as red, green, blue, with 512 bytes each: green entry 10
  // lies at (256 + 10) * 2 = 532.
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) PutLE16(out.data() + (c * 256 + i) * 2, GammaEntry(i, bits, gammas[c]));
  return out;
}

std::vector<uint8_t> BuildScanTablePayload(const LedSettingInfo& r) {
  std::vector<uint8_t> out(kScanTableBytes, 0);
  out[0] = Low(r.moduleWidth);
  out[1] = Low(r.moduleHeight);
  out[2] = Low(r.columnSkip);
  out[3] = Low(r.scanType);
  out[4] = Low(r.dataHeight);
  out[5] = Low(r.routeValue);
  // Bytes 6 to 511 stay zero; the route table fills the rest, 512 + 4096 = 4608. The copy reads
  // 4096 elements unchecked, so the caller's table must have that many.
  std::copy_n(r.routeTable, kRouteTableBytes, out.data() + 512);
  return out;
}

int AlterMacOf(const std::vector<LedSettingInfo>& found, const kxchar* newMacText, const CommTarget& target) {
  if (found.empty()) return KX_ERR_NO_CONTROLLER;
  // With several controllers on the network there is no telling which one
  // the new address is meant for.
  if (found.size() > 1) return KX_ERR_SEVERAL_CONTROLLERS;
  // Checked after the search outcome, so a null text is reported only when exactly one controller
  // was found.
  if (!newMacText) return KX_ERR_INVALID_ARGUMENT;
  LedSettingInfo record = found.front();
  // The new address fields get the controller's current values, so the network command repeats
  // them and only the MAC differs.
  std::copy(std::begin(record.ipAddress), std::end(record.ipAddress), record.newIpAddress);
  std::copy(std::begin(record.gateway), std::end(record.gateway), record.newGateway);
  std::copy(std::begin(record.subnetMask), std::end(record.subnetMask), record.newSubnetMask);
  size_t n = 0;
  // Stops one element before the end, cutting a longer text short; the fill below then writes the
  // terminator and clears what the found record held there.
  for (; n + 1 < std::size(record.newMacAddress) && newMacText[n]; ++n) record.newMacAddress[n] = newMacText[n];
  std::fill(record.newMacAddress + n, std::end(record.newMacAddress), kxchar{0});
  record.sectionMask = NET_ADDRESSES;
  return KX_SetLedCommunicationInfo(&target, &record);
}

}  // namespace tivrel

using namespace tivrel;

KX_API int KX_SetLedSettingInfo(const CommTarget* target, const LedSettingInfo* record) {
  return tivrel::Guarded([&]() -> int {
    if (!record) return KX_ERR_INVALID_ARGUMENT;
    return Send(target, CMD_SET_PARAMS, BuildSettingsPayload(*record, LocalTimeNow()));
  });
}

KX_API int KX_GetLedSettingInfo(const CommTarget* target, LedSettingInfo* record) {
  return tivrel::Guarded([&]() -> int {
    if (!record) return KX_ERR_INVALID_ARGUMENT;
    // The name is queried whatever the caller asked for, and the added bit stays in the caller's
    // record after the call.
    record->sectionMask |= QUERY_NAME;
    const uint32_t mask = static_cast<uint32_t>(record->sectionMask);
    const auto query = BuildQueryPayload(mask);
    // length goes in as the capacity and comes back as the reply's byte count. If a link writes
    // neither, it stays 512 and the magic test on the zeroed buffer decides.
    uint8_t reply[512] = {};
    int length = sizeof reply;
    int rc = SendCommand(reply, &length, target, CMD_QUERY, query.data(), query.size(), 1, 1);
    // A link that sends nothing (USB disk, none) brings no answer to read.
    if (rc == 0 && length >= int(kMinReply) && HasReplyMagic(reply)) {
      // Status 1 means that data follows and is parsed into the record. Status 0 returns success
      // without parsing, and other values replace the link's result as the return code.
      const uint32_t status = GetLE32(reply + kPacketHeader);
      if (status == 1)
        ParseQueryReply(reply, static_cast<size_t>(length), mask, *record);
      else if (status != 0)
        rc = static_cast<int>(status);
    }
    Wipe(reply, sizeof reply);  // it may hold Wi-Fi passwords
    return rc;
  });
}

KX_API int KX_SetLedCommunicationInfo(const CommTarget* target, const LedSettingInfo* record) {
  return tivrel::Guarded([&]() -> int {
    if (!record) return KX_ERR_INVALID_ARGUMENT;
    std::vector<uint8_t> payload;
    int rc = BuildNetworkPayload(*record, payload);
    // Sent only if the payload could be built; the wipe below runs after either outcome.
    if (rc == 0) rc = Send(target, CMD_SET_NETWORK, payload);
    Wipe(payload);  // it may hold Wi-Fi passwords
    return rc;
  });
}

KX_API int KX_SetLedBasicInfo(const CommTarget* target, int colorType, int width, int height) {
  return tivrel::Guarded([&]() -> int {
    uint8_t s[7] = {};
    PutLE16(s, width);
    PutLE16(s + 2, height);
    // A colour type outside 1 to 3 falls back to 1. Bytes 5 and 6 stay zero.
    s[4] = colorType >= 1 && colorType <= 3 ? Low(colorType) : 1;
    return SendSection(target, SECTION_BASIC, s, sizeof s);
  });
}

KX_API int KX_SetLedOEDA(const CommTarget* target, int oe, int da) {
  return tivrel::Guarded([&]() -> int {
    uint8_t s[16] = {};
    s[0] = oe == 0 ? 0 : 1;
    s[1] = da == 0 ? 0 : 1;
    return SendSection(target, SECTION_OEDA, s, sizeof s);
  });
}

KX_API int KX_SetLedScanLine(const CommTarget* target, const ScanLineParams* p) {
  return tivrel::Guarded([&]() -> int {
    if (!p) return KX_ERR_INVALID_ARGUMENT;
    // Bytes 3 to 5 are fixed at zero, which puts the scan type at byte 6 and the data height at
    // byte 7.
    return SendSection(target, SECTION_SCAN,
                       {Low(p->routeValue), Low(p->hanXuCode), Low(p->redGreenExchange), 0, 0, 0, Low(p->scanType),
                        Low(p->dataHeight)});
  });
}

KX_API int KX_SetLedCustomScanLine(const CommTarget* target, const unsigned char* table) {
  return tivrel::Guarded([&]() -> int {
    if (!table) return KX_ERR_INVALID_ARGUMENT;
    // There is no length parameter: the caller's table must hold at least 256 bytes.
    return SendSection(target, SECTION_CUSTOM_SCAN, table, 256);
  });
}

KX_API int KX_AdjustTime(const CommTarget* target) {
  return tivrel::Guarded([&]() -> int {
    // Not initialised here, so PutWireTime has to fill all seven bytes.
    uint8_t s[7];
    PutWireTime(s, LocalTimeNow());
    return SendSection(target, SECTION_TIME, s, sizeof s);
  });
}

KX_API int KX_PowerOnOff(const CommTarget* target, int value) {
  return tivrel::Guarded([&]() -> int {
    return SendSection(target, SECTION_POWER, {uint8_t(value == 0 ? 0 : 1), 0, 0});
  });
}

KX_API int KX_TimePowerOnOff(const CommTarget* target, const PowerSchedule* schedule) {
  return tivrel::Guarded([&]() -> int {
    if (!schedule) return KX_ERR_INVALID_ARGUMENT;
    uint8_t s[kTimedPowerBytes] = {};
    PutTimedPower(s, *schedule);
    return SendSection(target, SECTION_TIMED_POWER, s, sizeof s);
  });
}

KX_API int KX_BrightnessControl(const CommTarget* target, int level) {
  return tivrel::Guarded([&]() -> int {
    uint8_t s[kBrightnessBytes] = {};
    // Clamped before the cast, so -3 becomes 0 and not 253, and 20 becomes 15. The remaining bytes
    // of the section, which the timed form fills from its schedule, stay zero.
    s[0] = static_cast<uint8_t>(std::clamp(level, 0, 15));
    return SendSection(target, SECTION_BRIGHTNESS, s, sizeof s);
  });
}

KX_API int KX_TimeBrightnessControl(const CommTarget* target, const BrightnessSchedule* schedule) {
  return tivrel::Guarded([&]() -> int {
    if (!schedule) return KX_ERR_INVALID_ARGUMENT;
    uint8_t s[kBrightnessBytes] = {};
    PutTimedBrightness(s, *schedule);
    return SendSection(target, SECTION_BRIGHTNESS, s, sizeof s);
  });
}

KX_API int KX_TimeLocker(const CommTarget* target, int year, int month, int day, int hour, int minute, int second) {
  return tivrel::Guarded([&]() -> int {
    // The date parts are passed on without a check here.
    return SendLock(target, 1, WireTime{year, month, day, hour, minute, second}, true);
  });
}

KX_API int KX_CancelLocker(const CommTarget* target) {
  return tivrel::Guarded([&]() -> int { return SendLock(target, 0, WireTime{}, false); });
}

KX_API int KX_SetLanguage(const CommTarget* target, int language) {
  return tivrel::Guarded([&]() -> int {
    // Negative values become 0, but there is no upper limit: 256 also ends up as 0 in the low
    // byte.
    return SendSection(target, SECTION_LANGUAGE, {Low(std::max(language, 0)), 0, 0, 0});
  });
}

KX_API int KX_LedTest(const CommTarget* target, int mode) {
  return tivrel::Guarded([&]() -> int { return SendSection(target, SECTION_TEST, {Low(mode)}); });
}

KX_API int KX_SetLogo(const CommTarget* target, int atStart, int whenNoProgram) {
  return tivrel::Guarded([&]() -> int {
    return SendSection(target, SECTION_LOGO, {uint8_t(atStart != 0), uint8_t(whenNoProgram != 0), 0, 0});
  });
}

KX_API int KX_TestOnline(const CommTarget* target) {
  return tivrel::Guarded([&]() -> int {
    // Queries with only the lowest mask bit set. The answer's content is not kept; the return code
    // alone tells whether the controller responded.
    const uint8_t query[kMaskBytes] = {1, 0, 0, 0, 0, 0, 0, 0};
    return Send(target, CMD_QUERY, query, sizeof query);
  });
}

KX_API int KX_SetFullColorScanLine(const CommTarget* target, const LedSettingInfo* record) {
  return tivrel::Guarded([&]() -> int {
    // BuildScanTablePayload copies from routeTable without a check of its own, so null must be
    // stopped here.
    if (!record || !record->routeTable) return KX_ERR_INVALID_ARGUMENT;
    return Send(target, CMD_SET_SCAN_TABLE, BuildScanTablePayload(*record));
  });
}

KX_API int KX_SetGamma(const CommTarget* target, int bits, float gammaRed, float gammaGreen, float gammaBlue) {
  return tivrel::Guarded([&]() -> int {
    return Send(target, CMD_SET_GAMMA, BuildGammaPayload(bits, gammaRed, gammaGreen, gammaBlue));
  });
}

KX_API int KX_SmartSet(const CommTarget* target, int value, int step) {
  return tivrel::Guarded([&]() -> int {
    // Packed without padding: value takes bytes 0 and 1, step the four bytes from offset 2.
    uint8_t p[6];
    PutLE16(p, value);
    PutLE32(p + 2, step);
    return Send(target, CMD_SMART_SET, p, sizeof p);
  });
}

KX_API int AlterMac(const kxchar* newMacText) {
  return tivrel::Guarded([&]() -> int {
    std::vector<LedSettingInfo> found;
    // If no list can be created, found stays empty and AlterMacOf returns KX_ERR_NO_CONTROLLER.
    if (LedSettingList* list = KX_CreateLedSettingList()) {
      KX_SearchLedToList(list);
      const int count = KX_GetLedSettingListCount(list);
      for (int i = 0; i < count; ++i) {
        // Records are copied out because the list is deleted before AlterMacOf uses them.
        LedSettingInfo record{};
        if (KX_GetLedSettingListItem(list, i, &record) == 0) found.push_back(record);
      }
      KX_DeleteLedSettingList(list);
    }
    CommTarget broadcast{};
    // Only the link type is set; the other target fields stay zero, so the found controller's
    // address is not put into the target.
    broadcast.linkType = LINK_UDP;
    return AlterMacOf(found, newMacText, broadcast);
  });
}
