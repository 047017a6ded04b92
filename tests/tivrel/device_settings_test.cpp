// Settings records and their commands against the simulator: the settings
// payload of a LedSettingInfo, the query and its answer read back into a
// record, the network command with its refusals, and AlterMac.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "device_fixture.h"
#include "link/device_commands.h"
#include "link/settings.h"
#include "netns.h"
#include "udp_simulator.h"

using namespace link_test;
using namespace device_test;

namespace {

// Checks the bytes that the settings and network commands put on the wire, and the record fields
// that a query answer fills, against a simulated controller. Most tests fill a LedSettingInfo,
// make one KX_ call on Target(), and then compare the recorded payload or the fields that came
// back. Recorded transfers pile up from call to call, so loops that expect exactly one transfer
// call Reset() first. The final test runs AlterMac through a real search and broadcast, with two
// simulators in a network namespace of their own.
class DeviceSettingsTest : public LinkTest {};

TEST_F(DeviceSettingsTest, SettingsPayloadOfARecord) {
  // XOR with a constant gives 256 distinct bytes, so a table that is shifted, cut short or
  // reordered shows in the comparison.
  std::vector<uint8_t> table(256);
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(i ^ 0x5A);
  // Each payload opens with an 8-byte mask block: the low bits lie in the first two bytes, bits 24
  // and up in byte 4. Basic (0x0001) and language (0x0200) give 01 02 at the front, full colour
  // (0x01000000) gives 01 in the fifth byte. The sections follow with no tags or lengths between
  // them, so a reader can find them only through the mask.
  const struct {
    const char* name;
    std::function<void(LedSettingInfo&)> fill;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"basic and language",
       [](LedSettingInfo& r) {
         r.sectionMask = SECTION_BASIC | SECTION_LANGUAGE;
         // Numbers go out low byte first: width 512 is 0x0200 and becomes 00 02, height 32 becomes
         // 20 00.
         r.width = 512, r.height = 32, r.colorType = 1, r.language = 1;
       },
       Hex("01 02 00 00 00 00 00 00 | 00 02 20 00 01 00 00 | 01 00 00 00")},
      {"full colour alone: mask bit 24 in byte 4",
       [](LedSettingInfo& r) {
         r.sectionMask = SECTION_FULL_COLOR;
         // RGB order 3 is spelled out as the triple 03 01 02. The query tests turn the same triple
         // back into 3.
         r.rgbOrder = 3, r.hanXuFlag = 1, r.oePolarity = 1, r.dataPolarity = 0;
         r.fullColorParam1 = 0, r.fullColorParam2 = 0, r.fullColorParam3 = 16, r.fullColorParam4 = 2;
       },
       Hex("00 00 00 00 01 00 00 00 | 03 01 02 00 01 01 00 00 00 10 02 00 00 00")},
      {"an RGB order outside 0..5 goes out as 1 2 3",
       [](LedSettingInfo& r) {
         r.sectionMask = SECTION_FULL_COLOR;
         r.rgbOrder = 6;
       },
       Hex("00 00 00 00 01 00 00 00 | 01 02 03 00 00 00 00 00 00 00 00 00 00 00")},
      {"advanced",
       [](LedSettingInfo& r) {
         r.sectionMask = SECTION_ADVANCED;
         // The two blanking values take two bytes each, low byte first: 0x123 becomes 23 01 and
         // 0x203 becomes 03 02.
         r.clockRate = 14, r.refreshRate = 4, r.grayLevel = 7, r.hsBlanking = 0x123, r.oeBlanking = 0x203;
         r.grayMode = 1;
       },
       Hex("00 00 00 00 02 00 00 00 | 0E 04 07 23 01 03 02 01 00 00 00 00")},
      {"OE/DA, scan and logo",
       [](LedSettingInfo& r) {
         r.sectionMask = SECTION_OEDA | SECTION_SCAN | SECTION_LOGO;
         r.oePolarity = 1, r.dataPolarity = 1, r.moduleWidth = 16, r.moduleHeight = 8;
         r.routeValue = 4, r.hanXuCode = 6, r.redGreenExchange = 1, r.scanType = 2, r.dataHeight = 16;
         // The logo value is reduced to a flag: 3 goes out as 01.
         r.logoAtStart = 3, r.logoWhenNoProgram = 0;
       },
       Hex("06 08 00 00 00 00 00 00 | 01 01 10 08") + Zeros(12) +
           Hex("04 06 01 00 00 00 02 10 | 01 00 00 00")},
      {"custom scan table",
       [&](LedSettingInfo& r) {
         r.sectionMask = SECTION_CUSTOM_SCAN;
         std::copy(table.begin(), table.end(), r.customScanTable);
       },
       Hex("08 00 00 00 00 00 00 00") + table},
      {"the record's time, brightness and a lock stamped with the record's time",
       [](LedSettingInfo& r) {
         r.sectionMask = SECTION_TIME | SECTION_BRIGHTNESS | SECTION_LOCK;
         r.timeYear = 2024, r.timeMonth = 2, r.timeDay = 29, r.timeHour = 13, r.timeMinute = 14, r.timeSecond = 15;
         r.brightness = 20;
         // The lock section has 15 bytes: the flag, a seven-byte stamp and the lock's own
         // seven-byte date. With the time section also present the stamp repeats the record's
         // time, so E8 07 02 1D 0D 0E 0F (2024-02-29 13:14:15) appears twice in the payload.
         r.lockFlag = 1, r.lockYear = 2024, r.lockMonth = 3, r.lockDay = 1, r.lockSecond = 5;
       },
       Hex("90 01 00 00 00 00 00 00 | E8 07 02 1D 0D 0E 0F | 14") + Zeros(47) +
           Hex("01 | E8 07 02 1D 0D 0E 0F | E8 07 03 01 00 00 05")},
      // A record has no power, timed-power or test values, and bits that
      // name no section at all must not tell the controller otherwise.
      {"bits without a section are not sent",
       [](LedSettingInfo& r) {
         // Of these bits just 0x01 remains in the sent mask, and the payload ends after the seven
         // bytes of the basic section.
         r.sectionMask = SECTION_BASIC | SECTION_POWER | SECTION_TIMED_POWER | SECTION_TEST | 0x1000 | 0x10000 |
                         0x80000000;
         r.width = 64, r.height = 16, r.colorType = 2;
       },
       Hex("01 00 00 00 00 00 00 00 | 40 00 10 00 02 00 00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the transfers of the previous case; without it the count of one below would fail from
    // the second case on.
    controller().Reset();
    LedSettingInfo r{};
    c.fill(r);
    const CommTarget t = Target();
    ASSERT_EQ(KX_SetLedSettingInfo(&t, &r), 0);
    const auto sent = Payloads(controller(), tivrel::CMD_SET_PARAMS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.payload);
    // The payload is also walked by the simulator's decoder, so mask and section lengths must
    // agree by its reckoning too, not just match the bytes typed in the table.
    sim::Sections sections;
    std::string why;
    EXPECT_TRUE(sim::DecodeSettings(sent[0], &sections, &why)) << why;
  }
}

// The record's time is used if SECTION_TIME is set and the record has a year; otherwise the PC's
// clock supplies it. Each send here misses one of the two conditions: the first has the bit but
// year 0, the second has year 2001 but no bit.
TEST_F(DeviceSettingsTest, SectionsWithoutTheRecordsTimeCarryThePcsTime) {
  LedSettingInfo r{};
  r.sectionMask = -1;  // every bit: every section a record has, in order
  r.timeYear = 0;
  r.lockFlag = 1;
  const CommTarget t = Target();
  // The exact second of the stamp cannot be known, so the clock is read on both sides of the
  // sends. The helper allows one more second at either end.
  const time_t before = time(nullptr);
  ASSERT_EQ(KX_SetLedSettingInfo(&t, &r), 0);
  r.sectionMask = SECTION_LOCK;  // the record's time counts only with the time section
  r.timeYear = 2001;
  ASSERT_EQ(KX_SetLedSettingInfo(&t, &r), 0);
  const time_t after = time(nullptr);
  const auto sent = Payloads(controller(), tivrel::CMD_SET_PARAMS);
  ASSERT_EQ(sent.size(), 2u);

  sim::Sections all;
  std::string why;
  ASSERT_TRUE(sim::DecodeSettings(sent[0], &all, &why)) << why;
  // These bits are left of the 32 asked for. Their sizes explain the 399 bytes below: 8 for the
  // mask block, 7 basic, 24 OE/DA and scan together, 256 custom scan, 7 time, 48 brightness, 15
  // lock, 4 language, 4 logo, 14 full colour and 12 advanced. A section that changes its size
  // changes this sum.
  EXPECT_EQ(all.mask, 0x03000B9Fu);
  EXPECT_EQ(sent[0].size(), 399u);
  EXPECT_TRUE(IsPcTimeBetween(all.at(SECTION_TIME).data(), before, after));
  EXPECT_TRUE(IsPcTimeBetween(all.at(SECTION_LOCK).data() + 1, before, after));
  // 8 mask bytes and 15 of the lock section. Offset 9 on the next line skips the mask block and
  // the lock flag to reach the stamp.
  ASSERT_EQ(sent[1].size(), 23u);
  EXPECT_TRUE(IsPcTimeBetween(sent[1].data() + 9, before, after));
}

// A controller whose name holds no W, which matters because the reader looks for Wi-Fi sections by
// the name. Several values are wire codes that differ from what the record shows: baud code 4
// reads back as 28800, refresh 4 as 2, gray level 0 as -1 and gray mode 3 as 2.
sim::ControllerSettings FullColourController() {
  sim::ControllerSettings s;
  s.name = "KX-N5V";
  s.baudCode = 4, s.cardAddress = 5, s.serialExtra = 7;
  s.width = 512, s.height = 32, s.colorType = 3;
  s.oePolarity = 1, s.dataPolarity = 0, s.moduleWidth = 16, s.moduleHeight = 8;
  s.routeValue = 4, s.hanXuCode = 6, s.redGreenExchange = 1, s.scanType = 2, s.dataHeight = 16;
  const uint8_t ip[4] = {192, 168, 1, 99}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 168, 1, 1};
  const uint8_t mac[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}, second[4] = {10, 0, 0, 5};
  std::copy_n(ip, 4, s.ip);
  std::copy_n(mask, 4, s.subnetMask);
  std::copy_n(gw, 4, s.gateway);
  std::copy_n(mac, 6, s.mac);
  s.netValue1 = 0x1234, s.netValue2 = 0x5678;
  std::copy_n(second, 4, s.secondAddress);
  s.secondValue = 10000, s.secondByte1 = 9, s.secondByte2 = 12, s.secondByte3 = 11;
  const uint8_t triple[3] = {3, 1, 2};
  std::copy_n(triple, 3, s.rgbTriple);
  s.hanXuFlag = 1, s.fullColorParam1 = 42, s.fullColorParam2 = 43;
  s.clockRate = 14, s.refreshWire = 4, s.grayLevelWire = 0, s.grayModeWire = 3;
  s.hsBlanking = 5, s.oeBlanking = 6;
  return s;
}

// QUERY_NAME is absent, so the test below can see the call add it.
constexpr int kEverythingButWifi = QUERY_SERIAL | QUERY_BASIC | QUERY_OEDA | QUERY_SCAN | QUERY_NETWORK |
                                   QUERY_NET_VALUES | QUERY_SECOND_ADDRESS | QUERY_FULL_COLOR | QUERY_ADVANCED;

TEST_F(DeviceSettingsTest, QueryAnswerReadBackIntoTheRecord) {
  sim::AnswerQueries(controller(), FullColourController());
  LedSettingInfo r{};
  r.sectionMask = kEverythingButWifi;
  const CommTarget t = Target();
  ASSERT_EQ(KX_GetLedSettingInfo(&t, &r), 0);
  // The query payload is the mask block alone, laid out as in the settings command: bits 24 and 25
  // for full colour and advanced appear as 03 in byte 4.
  EXPECT_EQ(controller().Payload(tivrel::CMD_QUERY), Hex("BF 03 00 00 03 00 00 00"));
  // The mask that was really asked is written back into the record, so the caller's sectionMask is
  // changed by the call.
  EXPECT_EQ(r.sectionMask, kEverythingButWifi | QUERY_NAME) << "the name is always asked";

  EXPECT_EQ(Text(r.name), u"KX-N5V");
  EXPECT_EQ(r.baudRate, 28800);
  EXPECT_EQ(r.cardAddress, 5);
  EXPECT_EQ(r.serialExtra, 7);
  EXPECT_EQ(r.width, 512);
  EXPECT_EQ(r.height, 32);
  EXPECT_EQ(r.colorType, 3);
  EXPECT_EQ(r.oePolarity, 1);
  EXPECT_EQ(r.dataPolarity, 0);
  EXPECT_EQ(r.moduleWidth, 16);
  EXPECT_EQ(r.moduleHeight, 8);
  EXPECT_EQ(r.routeValue, 4);
  EXPECT_EQ(r.hanXuCode, 6);
  EXPECT_EQ(r.redGreenExchange, 1);
  EXPECT_EQ(r.scanType, 2);
  EXPECT_EQ(r.dataHeight, 16);
  EXPECT_EQ(Text(r.ipAddress), u"192.168.1.99");
  EXPECT_EQ(Text(r.subnetMask), u"255.255.255.0");
  EXPECT_EQ(Text(r.gateway), u"192.168.1.1");
  // The MAC comes back as two-digit upper-case groups joined by dashes, the form that the network
  // command also accepts.
  EXPECT_EQ(Text(r.macAddress), u"0A-1B-2C-3D-4E-5F");
  EXPECT_EQ(r.netValue1, 0x1234);
  EXPECT_EQ(r.netValue2, 0x5678);
  EXPECT_EQ(Text(r.secondAddress), u"10.0.0.5");
  EXPECT_EQ(r.secondValue, 10000);
  EXPECT_EQ(r.secondByte1, 9);
  EXPECT_EQ(r.secondByte2, 12);
  EXPECT_EQ(r.secondByte3, 11);
  EXPECT_EQ(r.rgbOrder, 3);
  EXPECT_EQ(r.hanXuFlag, 1);
  EXPECT_EQ(r.fullColorParam1, 42);
  EXPECT_EQ(r.fullColorParam2, 43);
  EXPECT_EQ(r.clockRate, 14);
  // Refresh, gray level and gray mode are translated from their wire values 4, 0 and 3, while the
  // clock rate and the blanking values pass through unchanged.
  EXPECT_EQ(r.refreshRate, 2);
  EXPECT_EQ(r.grayLevel, -1) << "a wire gray level of 0";
  EXPECT_EQ(r.grayMode, 2);
  EXPECT_EQ(r.hsBlanking, 5);
  EXPECT_EQ(r.oeBlanking, 6);
}

TEST_F(DeviceSettingsTest, QueryAnswersOfEveryShape) {
  // None of the controller's values for the preset fields equals this number, so a field that
  // still holds it after the call was not written.
  const int kUntouched = 0x7777;
  const struct {
    const char* name;
    std::function<void(sim::ControllerSettings&)> controller;
    int mask;
    // The cuts are written as sums: 4 status bytes, 16 for the name, 4 for serial, 11 for full
    // colour, and last the part of the next section that is left. 4 + 16 + 4 + 2 = 26 keeps two
    // bytes of the basic section.
    size_t keepDataBytes;  // of the answer (status included); 0 keeps it whole
    std::function<void(const LedSettingInfo&)> check;
  } cases[] = {
      {"Wi-Fi texts of a controller whose name holds a w, bytes above 128 cut them",
       [](auto& s) {
         // A lower-case w counts as well as the capital W of the next case.
         s.name = "KX-w1";
         s.hasWifi = true;
         // The literal is split after \xC1 because a hex escape takes every hex digit that
         // follows, and the A of AP is one.
         s.wifiSsid = "lab-net", s.wifiPassword = "s3cret!", s.apSsid = "KX\xC1" "AP", s.apPassword = "12345678";
       },
       QUERY_WIFI_ROUTER | QUERY_WIFI_AP | QUERY_FULL_COLOR, 0,
       [](const LedSettingInfo& r) {
         EXPECT_EQ(Text(r.wifiSsid), u"lab-net");
         EXPECT_EQ(Text(r.wifiPassword), u"s3cret!");
         EXPECT_EQ(Text(r.apSsid), u"KX");
         EXPECT_EQ(Text(r.apPassword), u"12345678");
         // Full colour lies behind the Wi-Fi sections, so a correct order also shows that the
         // reader stepped over them by the right length.
         EXPECT_EQ(r.rgbOrder, 3);
       }},
      {"Wi-Fi texts that fill their fields are terminated",
       [](auto& s) {
         s.name = "W";
         s.hasWifi = true;
         // 32 and 16 bytes leave no space for a closing zero, so the last character gives way to
         // it: 31 and 15 characters remain.
         s.wifiSsid = std::string(32, 'S'), s.apPassword = std::string(16, 'P');
       },
       QUERY_WIFI_ROUTER | QUERY_WIFI_AP, 0,
       [](const LedSettingInfo& r) {
         EXPECT_EQ(Text(r.wifiSsid), std::u16string(31, u'S'));
         EXPECT_EQ(Text(r.apPassword), std::u16string(15, u'P'));
       }},
      {"no W in the name: the Wi-Fi sections are not read and the position stays",
       [](auto&) {}, QUERY_WIFI_ROUTER | QUERY_FULL_COLOR | QUERY_ADVANCED, 0,
       [&](const LedSettingInfo& r) {
         EXPECT_EQ(r.wifiSsid[0], 0);
         // Had the reader stepped over a router section that the answer does not hold, the triple
         // would be taken from the wrong bytes.
         EXPECT_EQ(r.rgbOrder, 3);
         EXPECT_EQ(r.clockRate, 14);
       }},
      {"a name in the ANSI code page that fills its 16 bytes",
       [](auto& s) { s.name = "KX\xBF\xD8\xD6\xC6\xBF\xA8" "ABCDEFGH"; }, QUERY_NAME, 0,
       [](const LedSettingInfo& r) { EXPECT_EQ(Text(r.name), u"KX控制卡ABCDEFGH"); }},
      {"a name of 16 characters is terminated", [](auto& s) { s.name = "ABCDEFGHIJKLMNOP"; }, QUERY_NAME, 0,
       [](const LedSettingInfo& r) { EXPECT_EQ(Text(r.name), u"ABCDEFGHIJKLMNO"); }},
      {"serial codes and RGB triples outside their tables",
       [](auto& s) {
         // None of the three wire values below has an entry in its table, and each falls back to a
         // fixed result: 9600 baud, RGB order 0 and refresh rate 0.
         s.baudCode = 9;
         const uint8_t triple[3] = {9, 9, 9};
         std::copy_n(triple, 3, s.rgbTriple);
         s.refreshWire = 5;
       },
       QUERY_SERIAL | QUERY_FULL_COLOR | QUERY_ADVANCED, 0,
       [](const LedSettingInfo& r) {
         EXPECT_EQ(r.baudRate, 9600);
         EXPECT_EQ(r.rgbOrder, 0);
         EXPECT_EQ(r.refreshRate, 0);
       }},
      // Sections that do not lie whole within the reply are not read (no
      // byte behind the reply is ever looked at; the last two sections also
      // want a byte of the trailer behind them).
      {"an answer cut inside the basic section",
       [](auto&) {}, QUERY_SERIAL | QUERY_BASIC | QUERY_OEDA, 4 + 16 + 4 + 2,
       [&](const LedSettingInfo& r) {
         // Serial lies whole before the cut and is read. Reading ends at the incomplete basic
         // section, so OE/DA behind it keeps its preset value too.
         EXPECT_EQ(r.baudRate, 28800);
         EXPECT_EQ(r.width, kUntouched);
         EXPECT_EQ(r.oePolarity, kUntouched);
       }},
      {"an answer cut inside the full-colour section",
       [](auto&) {}, QUERY_FULL_COLOR | QUERY_ADVANCED, 4 + 16 + 7,
       [&](const LedSettingInfo& r) {
         EXPECT_EQ(Text(r.name), u"KX-N5V");
         EXPECT_EQ(r.rgbOrder, kUntouched);
         EXPECT_EQ(r.clockRate, kUntouched);
       }},
      {"an answer cut inside the advanced section",
       [](auto&) {}, QUERY_FULL_COLOR | QUERY_ADVANCED, 4 + 16 + 11 + 8,
       [&](const LedSettingInfo& r) {
         EXPECT_EQ(r.rgbOrder, 3);
         EXPECT_EQ(r.clockRate, kUntouched);
       }},
      {"an answer that stops before the name", [](auto&) {}, QUERY_BASIC, 4 + 10,
       [&](const LedSettingInfo& r) {
         // Ten of the name's 16 bytes are not enough: the name is taken whole or not at all.
         EXPECT_EQ(r.name[0], u'?');
         EXPECT_EQ(r.width, kUntouched);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller().Reset();
    sim::ControllerSettings s = FullColourController();
    c.controller(s);
    // The answer is built from the mask in the packet itself, so it holds what the library asked,
    // including the name it adds. The hook refers to this iteration's s and c and must not be
    // called after the iteration ends.
    controller().SetReplyData([&](const sim::Packet& p) -> std::optional<std::vector<uint8_t>> {
      uint32_t mask = 0;
      if (!sim::DecodeQueryMask(p.data, &mask)) return std::nullopt;
      auto data = sim::QueryAnswer(s, mask);
      if (c.keepDataBytes) data.resize(c.keepDataBytes);
      return data;
    });
    LedSettingInfo r{};
    r.name[0] = u'?';
    r.width = r.oePolarity = r.rgbOrder = r.clockRate = kUntouched;
    r.sectionMask = c.mask;
    const CommTarget t = Target();
    // A cut answer is no error: the call returns 0 in each case, and only the untouched fields
    // tell what was missing.
    ASSERT_EQ(KX_GetLedSettingInfo(&t, &r), 0);
    c.check(r);
  }
}

TEST_F(DeviceSettingsTest, QueryMasksStatusesAndLinksWithoutAnswers) {
  sim::AnswerQueries(controller(), FullColourController());
  const CommTarget t = Target();
  LedSettingInfo r{};
  // Bits the reading knows no section for are not asked: an answer to them
  // would shift every section behind.
  r.sectionMask = QUERY_BASIC | 0x40 | 0x800 | 0x400000;
  ASSERT_EQ(KX_GetLedSettingInfo(&t, &r), 0);
  // With the extra bits the first byte would be 4B (0B | 40) and the second 08.
  EXPECT_EQ(controller().Payload(tivrel::CMD_QUERY), Hex("0B 00 00 00 00 00 00 00"));
  EXPECT_EQ(r.width, 512);

  // A reply of a bare status leaves the record as it was. Status 0 still returns 0, so a caller
  // cannot take that result as proof that fields were filled; 0xDAA3 is handed back as its decimal
  // value 55971.
  const struct {
    const char* name;
    uint32_t status;
    int result;
  } statuses[] = {{"status 0: nothing to read", 0, 0}, {"busy", 0xDAA3, 55971}};
  for (const auto& c : statuses) {
    SCOPED_TRACE(c.name);
    controller().SetReplyData([&](const sim::Packet&) { return sim::Controller::StatusData(c.status); });
    LedSettingInfo untouched{};
    untouched.sectionMask = QUERY_BASIC;
    untouched.width = 7;
    EXPECT_EQ(KX_GetLedSettingInfo(&t, &untouched), c.result);
    EXPECT_EQ(untouched.width, 7);
    EXPECT_EQ(untouched.name[0], 0);
  }

  // A target without a link behaves like status 0: the result is 0 and nothing is written.
  CommTarget none{};
  none.linkType = LINK_NONE;
  LedSettingInfo keep{};
  keep.sectionMask = QUERY_BASIC;
  keep.width = 7;
  EXPECT_EQ(KX_GetLedSettingInfo(&none, &keep), 0);
  EXPECT_EQ(keep.width, 7);
}

// A record whose address texts are all accepted; other tests change single fields of it. The new
// MAC mixes upper and lower case and ends in a single digit, which is read as 0F.
LedSettingInfo Addresses() {
  LedSettingInfo r{};
  r.sectionMask = NET_ADDRESSES;
  SetText(r.ipAddress, u"192.168.1.99");
  SetText(r.gateway, u"192.168.1.1");
  SetText(r.subnetMask, u"255.255.255.0");
  SetText(r.macAddress, u"00-11-22-33-44-55");
  SetText(r.newIpAddress, u"10.0.0.5");
  SetText(r.newGateway, u"10.0.0.1");
  SetText(r.newSubnetMask, u"255.0.0.0");
  SetText(r.newMacAddress, u"aa-BB-cc-DD-ee-F");
  return r;
}

// Two blocks of 18 bytes, current values first and new ones second, each in the order address,
// gateway, subnet mask, MAC.
const std::vector<uint8_t> kAddressSection = Hex(
    "C0 A8 01 63 | C0 A8 01 01 | FF FF FF 00 | 00 11 22 33 44 55 |"
    "0A 00 00 05 | 0A 00 00 01 | FF 00 00 00 | AA BB CC DD EE 0F");

TEST_F(DeviceSettingsTest, NetworkPayloads) {
  const struct {
    const char* name;
    std::function<void(LedSettingInfo&)> fill;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"addresses: current and new", [](LedSettingInfo&) {}, Hex("01 00 00 00 00 00 00 00") + kAddressSection},
      {"values, second address and serial",
       [](LedSettingInfo& r) {
         r.sectionMask = NET_VALUES | NET_SECOND_ADDRESS | NET_SERIAL;
         r.netValue1 = 0x1234, r.netValue2 = 0x56;
         SetText(r.secondAddress, u"172.16.0.9");
         // 3000 is 0x0BB8 and goes out as B8 0B. The three single bytes do not keep their
         // numbering: 7, 8, 9 become 07 00 09 08, the third ahead of the second. The baud rate
         // 57600 is sent as code 02.
         r.secondValue = 3000, r.secondByte1 = 7, r.secondByte2 = 8, r.secondByte3 = 9;
         r.baudRate = 57600, r.cardAddress = 3, r.serialExtra = 4;
       },
       Hex("0E 00 00 00 00 00 00 00 | 34 12 56 00 | AC 10 00 09 B8 0B 07 00 09 08 | 02 03 04 00")},
      {"Wi-Fi router and access point, OEM code page",
       [](LedSettingInfo& r) {
         r.sectionMask = NET_WIFI_ROUTER | NET_WIFI_AP;
         // Each of these characters takes two bytes in the code page, so the name fills 6 bytes
         // and 26 zeros pad it to 32. Router texts have 32 bytes each and access-point texts 16; a
         // block of FF as long as both texts together precedes each pair.
         SetText(r.wifiSsid, u"实验室");
         SetText(r.wifiPassword, u"pw12345678");
         SetText(r.apSsid, u"KXAP");
         // Fifteen bytes still leave one for the closing zero of the 16-byte text.
         SetText(r.apPassword, std::u16string(15, u'p'));
       },
       Hex("60 00 00 00 00 00 00 00") + std::vector<uint8_t>(64, 0xFF) + Hex("CA B5 D1 E9 CA D2") + Zeros(26) +
           Hex("70 77 31 32 33 34 35 36 37 38") + Zeros(22) + std::vector<uint8_t>(32, 0xFF) +
           Hex("4B 58 41 50") + Zeros(12) + std::vector<uint8_t>(15, 'p') + Zeros(1)},
      {"bits without a section are not sent",
       [](LedSettingInfo& r) { r.sectionMask = NET_ADDRESSES | 0x10 | 0x80 | 0x100; },
       Hex("01 00 00 00 00 00 00 00") + kAddressSection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller().Reset();
    LedSettingInfo r = Addresses();
    c.fill(r);
    const CommTarget t = Target();
    ASSERT_EQ(KX_SetLedCommunicationInfo(&t, &r), 0);
    const auto sent = Payloads(controller(), tivrel::CMD_SET_NETWORK);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.payload);
    sim::Sections sections;
    std::string why;
    EXPECT_TRUE(sim::DecodeNetwork(sent[0], &sections, &why)) << why;
  }
}

// Each case spoils one value of a record that is otherwise accepted. Malformed addresses and MACs
// give -8, an unknown baud rate -9. Nothing resets the controller between cases, so the packet
// count at the end covers them all: a single packet from any case fails it.
TEST_F(DeviceSettingsTest, NetworkTextsInTheWrongShapeAreRefusedWithoutSending) {
  const struct {
    const char* name;
    std::function<void(LedSettingInfo&)> spoil;
    int result;
  } cases[] = {
      {"a MAC of five parts", [](auto& r) { SetText(r.newMacAddress, u"00-11-22-33-44"); }, -8},
      {"a MAC part above FF", [](auto& r) { SetText(r.macAddress, u"00-11-22-33-44-1FF"); }, -8},
      {"a MAC part that is no number", [](auto& r) { SetText(r.macAddress, u"00-11-22-33-44-G0"); }, -8},
      {"an address part above 255", [](auto& r) { SetText(r.newIpAddress, u"192.168.1.256"); }, -8},
      {"an address part of 1000", [](auto& r) { SetText(r.ipAddress, u"192.168.1.1000"); }, -8},
      {"an address of five parts", [](auto& r) { SetText(r.gateway, u"1.2.3.4.5"); }, -8},
      {"an empty address", [](auto& r) { SetText(r.subnetMask, u""); }, -8},
      {"an empty address part", [](auto& r) { SetText(r.newGateway, u"10..0.1"); }, -8},
      {"a negative address part", [](auto& r) { SetText(r.newSubnetMask, u"255.-1.0.0"); }, -8},
      {"a second address that is no address",
       [](auto& r) {
         r.sectionMask = NET_SECOND_ADDRESS;
         SetText(r.secondAddress, u"a.b.c.d");
       },
       -8},
      {"a baud rate the controller does not take",
       [](auto& r) {
         // The section has to be selected for its value to be checked. The address payload in
         // NetworkPayloads goes out with baudRate 0, because its mask leaves serial out.
         r.sectionMask = NET_SERIAL;
         r.baudRate = 4800;
       },
       -9},
      {"a Wi-Fi name of 32 bytes",
       [](auto& r) {
         r.sectionMask = NET_WIFI_ROUTER;
         SetText(r.wifiSsid, std::u16string(32, u's'));
       },
       KX_ERR_TEXT_TOO_LONG},
      {"an access-point password of 16 bytes in the OEM code page",
       [](auto& r) {
         r.sectionMask = NET_WIFI_AP;
         // The limit applies to the converted bytes, not the characters: 9 characters would pass a
         // limit of 15, their 18 bytes do not.
         SetText(r.apPassword, u"实验室实验室实验室");  // 9 characters, 18 bytes
       },
       KX_ERR_TEXT_TOO_LONG},
  };
  const CommTarget t = Target();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LedSettingInfo r = Addresses();
    c.spoil(r);
    EXPECT_EQ(KX_SetLedCommunicationInfo(&t, &r), c.result);
  }
  EXPECT_EQ(controller().PacketCount(), 0u);
}

// Stands for one search result. Its new address is empty and its new gateway and mask differ from
// the current ones, so the payload check below fails unless AlterMacOf copies all three from the
// current values.
LedSettingInfo Found(const std::u16string& mac) {
  LedSettingInfo r = Addresses();
  SetText(r.macAddress, mac);
  std::fill(std::begin(r.newIpAddress), std::end(r.newIpAddress), 0);
  return r;
}

// The search result is passed in as a list, so the refusals can be tested without a search: no
// controller gives -250, two give KX_ERR_SEVERAL_CONTROLLERS, and a five-part MAC gives -8. All of
// them must come before the first packet.
TEST_F(DeviceSettingsTest, AlterMacChangesOnlyTheOneControllerFound) {
  const CommTarget t = Target();
  EXPECT_EQ(tivrel::AlterMacOf({}, u"AA-BB-CC-DD-EE-0F", t), -250);
  EXPECT_EQ(tivrel::AlterMacOf({Found(u"00-11-22-33-44-55"), Found(u"00-11-22-33-44-56")}, u"AA-BB-CC-DD-EE-0F", t),
            KX_ERR_SEVERAL_CONTROLLERS);
  EXPECT_EQ(tivrel::AlterMacOf({Found(u"00-11-22-33-44-55")}, u"AA-BB-CC-DD-EE", t), -8);
  EXPECT_EQ(controller().PacketCount(), 0u);

  ASSERT_EQ(tivrel::AlterMacOf({Found(u"00-11-22-33-44-55")}, u"AA-BB-CC-DD-EE-0F", t), 0);
  // The controller keeps its addresses and takes the new MAC.
  EXPECT_EQ(controller().Payload(tivrel::CMD_SET_NETWORK),
            Hex("01 00 00 00 00 00 00 00 | C0 A8 01 63 | C0 A8 01 01 | FF FF FF 00 | 00 11 22 33 44 55 |"
                "C0 A8 01 63 | C0 A8 01 01 | FF FF FF 00 | AA BB CC DD EE 0F"));

  // The buffer starts out as 64 zeros, and the comparison ends at the first zero, so the padding
  // behind the message does not count.
  std::u16string text(64, u'\0');
  KX_GetError(KX_ERR_SEVERAL_CONTROLLERS, 64, text.data());
  EXPECT_EQ(text.substr(0, text.find(u'\0')), u"找到多个控制卡，MAC地址未修改。");
}

// AlterMac through the real search and a broadcast, inside network
// namespaces of the test's own: the PC's with one adapter, and the
// controllers' behind it.
TEST(DeviceAlterMac, BySearchAndBroadcast) {
  sim::NetNamespace pc, controllers;
  if (!pc.ok() || !controllers.ok()) {
    const std::string why = !pc.ok() ? pc.error() : controllers.error();
    // On a CI machine missing namespaces are a failure; elsewhere the test is skipped, since
    // creating them may need rights the user lacks.
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << "no network namespace to broadcast in: " << why;
  }
  std::string out;
  ASSERT_TRUE(pc.WireTo(controllers, "a0", "10.9.0.1", "b0", {"10.9.0.2"}, &out)) << out;

  sim::ControllerSettings settings = FullColourController();
  const uint8_t ip[4] = {10, 9, 0, 2}, gw[4] = {10, 9, 0, 254};
  std::copy_n(ip, 4, settings.ip);
  std::copy_n(gw, 4, settings.gateway);
  sim::UdpSimulator first, second;
  // The order matters: the first controller gets its settings before the last MAC byte changes to
  // 60, and the payload expected below still shows its 5F.
  sim::AnswerQueries(first.controller(), settings);
  settings.mac[5] = 0x60;
  sim::AnswerQueries(second.controller(), settings);
  controllers.Run([&] {
    std::string why;
    ASSERT_TRUE(first.Start(sim::UdpOptions{}, &why)) << why;
  });

  int rc = 0;
  // Runs inside the PC's namespace, so the search and the broadcast leave through its one adapter.
  // The second simulator has its answers but is not started yet, so one controller is found.
  ASSERT_TRUE(pc.Run([&] { rc = AlterMac(u"02-00-00-00-00-07"); }));
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(first.controller().Payload(tivrel::CMD_SET_NETWORK),
            Hex("01 00 00 00 00 00 00 00 | 0A 09 00 02 | 0A 09 00 FE | FF FF FF 00 | 0A 1B 2C 3D 4E 5F |"
                "0A 09 00 02 | 0A 09 00 FE | FF FF FF 00 | 02 00 00 00 00 07"));

  // Two controllers answer: neither is changed.
  first.controller().Reset();
  controllers.Run([&] {
    std::string why;
    ASSERT_TRUE(second.Start(sim::UdpOptions{}, &why)) << why;
  });
  ASSERT_TRUE(pc.Run([&] { rc = AlterMac(u"02-00-00-00-00-07"); }));
  EXPECT_EQ(rc, KX_ERR_SEVERAL_CONTROLLERS);
  EXPECT_FALSE(first.controller().Payload(tivrel::CMD_SET_NETWORK));
  EXPECT_FALSE(second.controller().Payload(tivrel::CMD_SET_NETWORK));
  first.Stop();
  second.Stop();
}

}  // namespace
