// The payloads of the controller's settings (0xC100), query (0xA300) and
// network (0xCA00) commands, and the reading of a query's answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tivrel.h"

namespace tivrel {

// The bits of each mask that have a section; other bits are never sent.
constexpr uint32_t kAllSettingSections = SECTION_BASIC | SECTION_OEDA | SECTION_SCAN | SECTION_CUSTOM_SCAN |
                                         SECTION_TIME | SECTION_POWER | SECTION_TIMED_POWER | SECTION_BRIGHTNESS |
                                         SECTION_LOCK | SECTION_LANGUAGE | SECTION_TEST | SECTION_LOGO |
                                         SECTION_FULL_COLOR | SECTION_ADVANCED;
// A LedSettingInfo has no power, timed-power or test values.
constexpr uint32_t kRecordSettingSections =
    kAllSettingSections & ~uint32_t(SECTION_POWER | SECTION_TIMED_POWER | SECTION_TEST);
constexpr uint32_t kQuerySections = QUERY_NAME | QUERY_SERIAL | QUERY_BASIC | QUERY_OEDA | QUERY_SCAN |
                                    QUERY_NETWORK | QUERY_NET_VALUES | QUERY_SECOND_ADDRESS | QUERY_WIFI_ROUTER |
                                    QUERY_WIFI_AP | QUERY_FULL_COLOR | QUERY_ADVANCED;
constexpr uint32_t kNetworkSections =
    NET_ADDRESSES | NET_VALUES | NET_SECOND_ADDRESS | NET_SERIAL | NET_WIFI_ROUTER | NET_WIFI_AP;

constexpr size_t kMaskBytes = 8;

// A clock reading as the seven-byte time carries it.
struct WireTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
WireTime LocalTimeNow();
// year LE16, month, day, hour, minute, second.
void PutWireTime(uint8_t* p, const WireTime& t);

// The 8-byte mask header of the settings command: bits 0-15 and 24-31.
void PutSettingsMask(uint8_t* p, uint32_t mask);

// The settings payload of a record: the mask (only bits with a section)
// and the sections it names, in ascending bit order. now is the PC's time
// for the sections that carry it.
std::vector<uint8_t> BuildSettingsPayload(const LedSettingInfo& record, const WireTime& now);
std::vector<uint8_t> BuildSettingsPayload(const AllSettingsRecord& record, const WireTime& now);

// Single sections, as the device exports send them.
constexpr size_t kTimedPowerBytes = 43;
constexpr size_t kBrightnessBytes = 48;
constexpr size_t kLockBytes = 15;
// Enable bits and the enabled periods (disabled ones stay zero).
void PutTimedPower(uint8_t* p, const PowerSchedule& s);
void PutTimedBrightness(uint8_t* p, const BrightnessSchedule& s);
// The mask header followed by the section bytes.
std::vector<uint8_t> SectionPayload(uint32_t mask, const uint8_t* section, size_t n);

// The query's 8 bytes: bit 0 always set, only bits with a section.
std::array<uint8_t, kMaskBytes> BuildQueryPayload(uint32_t mask);

// Reads the sections that mask asks for from a reply of length bytes
// (header and status included) into record. A section is read only when it
// lies whole within the reply; the Wi-Fi sections only when the name holds a
// "W". Texts are always terminated.
void ParseQueryReply(const uint8_t* reply, size_t length, uint32_t mask, LedSettingInfo& record);

// The network payload: 0, -8 (an address or MAC text in the wrong shape),
// -9 (baud rate) or KX_ERR_TEXT_TOO_LONG (a Wi-Fi text).
int BuildNetworkPayload(const LedSettingInfo& record, std::vector<uint8_t>& out);

// The controller's RGB order triples.
void PutRgbOrder(uint8_t* p, int code);
int RgbOrderOf(const uint8_t* triple);

// Baud rate <-> the serial section's code.
int BaudCodeOf(int baudRate);  // -1 for a rate the controller does not take
int BaudRateOfQueryCode(int code);

// Dotted IPv4 text and MAC text of a record field (at most maxChars
// characters): exactly four decimal parts 0..255, or six hexadecimal parts
// 00..FF.
bool ParseAddressText(const kxchar* text, size_t maxChars, uint8_t out[4]);
bool ParseMacText(const kxchar* text, size_t maxChars, uint8_t out[6]);

// The pieces of text between separators (an empty text gives none).
std::vector<std::u16string> SplitString(std::u16string_view text, std::u16string_view separator);

// Overwrites memory that held secrets, so that no copy stays behind.
void Wipe(void* p, size_t n);
template <class C>
void Wipe(C& c) {
  if (!c.empty()) Wipe(c.data(), c.size() * sizeof(c[0]));
}

}  // namespace tivrel
