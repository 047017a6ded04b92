// The controller's reading of the settings, network, scan-table, gamma and
// smart-setting payloads, and its answer to a query, composed from settings
// that a test chooses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "controller.h"

namespace sim {

// A seven-byte time: year (LE16), month, day, hour, minute, second.
struct Time {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const Time&) const = default;
};
Time ReadTime(const uint8_t* p);

// A payload cut into its sections: the mask and the bytes of each section
// by its bit.
struct Sections {
  uint32_t mask = 0;
  std::map<uint32_t, std::vector<uint8_t>> bytes;
  const std::vector<uint8_t>& at(uint32_t bit) const { return bytes.at(bit); }
};

// The settings command (0xC100): mask bits 0-15 in bytes 0-1 and 24-31 in
// byte 4, then the sections. False with a reason when a mask byte that must
// be 0 is not, a bit names no section, or the sections do not fill the
// payload exactly.
bool DecodeSettings(const std::vector<uint8_t>& payload, Sections* out, std::string* error = nullptr);
// The network command (0xCA00): mask bits 0-15 in bytes 0-1.
bool DecodeNetwork(const std::vector<uint8_t>& payload, Sections* out, std::string* error = nullptr);
// The mask of a query payload (8 bytes); false when it is not one.
bool DecodeQueryMask(const std::vector<uint8_t>& payload, uint32_t* mask);

struct ScanTable {
  int moduleWidth = 0, moduleHeight = 0, columnSkip = 0, scanType = 0, dataHeight = 0, routeValue = 0;
  std::vector<uint8_t> routeTable;  // 4096 bytes
};
// 4608 bytes: six values, zeros up to byte 511, then the route table.
bool DecodeScanTable(const std::vector<uint8_t>& payload, ScanTable* out, std::string* error = nullptr);

struct GammaTables {
  std::vector<uint16_t> red, green, blue;  // 256 entries each
};
bool DecodeGamma(const std::vector<uint8_t>& payload, GammaTables* out);

// What a simulated controller reports about itself. Texts are the bytes the
// controller keeps (ANSI), cut to their fields.
struct ControllerSettings {
  std::string name;
  uint8_t baudCode = 0, cardAddress = 0, serialExtra = 0;
  uint16_t width = 0, height = 0;
  uint8_t colorType = 0;
  uint8_t oePolarity = 0, dataPolarity = 0, moduleWidth = 0, moduleHeight = 0;
  uint8_t routeValue = 0, hanXuCode = 0, redGreenExchange = 0, scanType = 0, dataHeight = 0;
  uint8_t ip[4] = {}, subnetMask[4] = {}, gateway[4] = {}, mac[6] = {};
  uint16_t netValue1 = 0, netValue2 = 0;
  uint8_t secondAddress[4] = {};
  uint16_t secondValue = 0;
  uint8_t secondByte1 = 0, secondByte2 = 0, secondByte3 = 0;
  bool hasWifi = false;  // answers the two Wi-Fi sections
  std::string wifiSsid, wifiPassword, apSsid, apPassword;
  uint8_t rgbTriple[3] = {1, 2, 3};
  uint8_t hanXuFlag = 0, fullColorParam1 = 0, fullColorParam2 = 0;
  uint8_t clockRate = 0, refreshWire = 0, grayLevelWire = 0, grayModeWire = 0;
  uint16_t hsBlanking = 0, oeBlanking = 0;
};

// The data of the answer to a query with this mask: status 1, then the
// sections the mask asks for, in bit order.
std::vector<uint8_t> QueryAnswer(const ControllerSettings& settings, uint32_t mask);

// Makes the controller answer every query from the settings (and every other
// command with its plain status).
void AnswerQueries(Controller& controller, const ControllerSettings& settings);

}  // namespace sim
