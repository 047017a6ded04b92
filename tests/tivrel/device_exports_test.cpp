// The single-purpose device exports against the simulator: the payload each
// one sends (worked out byte by byte), the clamps, the clock sections, the
// scan table and gamma tables, and the links that send nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "device_fixture.h"
#include "usb_disk.h"

using namespace link_test;
using namespace device_test;

namespace {

// Calls each device export against a simulated controller and checks the exact bytes that arrive,
// the returned code and, where it matters, that nothing was sent. Settings travel under one
// command as an 8-byte little-endian section mask followed by the section's bytes; scan tables,
// gamma tables, the connection test and the smart-setting step have commands of their own.
// Payloads are compared with hand-written hex and, for settings and tables, also read back by the
// simulator's decoder. The last test uses a USB-disk target instead, where settings and gamma
// tables become files in a temporary folder.
class DeviceExportsTest : public LinkTest {};

// Table-driven: a case names a call, its command and its whole payload. Out-of-range arguments sit
// beside ordinary ones, since an export may clamp a value (brightness 20 goes out as 15) or keep
// its low bits (size 70000 is 0x11170, sent as 70 11).
TEST_F(DeviceExportsTest, EachExportSendsItsPayload) {
  // enabled, start hour, start minute, end hour, end minute (, level)
  const PowerSchedule power{{1, 0, 1}, {8, 9, 20}, {30, 10, 15}, {12, 11, 23}, {0, 5, 59}};
  // Each column is one period, so only the third is enabled: 18:45 to 22:30 at level 12. On the
  // wire the period mask is 04, and the two disabled periods before it are 30 zero bytes, 15 for
  // each: two 7-byte times and a level. The hours given for disabled periods must not be sent.
  const BrightnessSchedule bright{{0, 0, 1}, {6, 7, 18}, {0, 0, 45}, {20, 21, 22}, {0, 0, 30}, {3, 4, 12}};
  const ScanLineParams scan{5, 6, 1, 16, 8};
  std::vector<uint8_t> table(256);
  // A descending table, unlike an index or a constant fill, shows at once if the export reorders
  // or replaces the caller's bytes.
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);

  // In the timed power case, mask 05 stands for periods 1 and 3. Each time is 7 bytes with the
  // date part zero, so 08:30 ends in 08 1E 00, and the disabled second period still takes 14 zero
  // bytes to keep the third in its place. A plain brightness fills the same 48 bytes as a
  // schedule, one level and 47 zeros.
  const struct {
    const char* name;
    std::function<int(const CommTarget*)> call;
    uint16_t command;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"basic info, colour 4 sent as 1", [](auto t) { return KX_SetLedBasicInfo(t, 4, 64, 32); }, 0xC100,
       Hex("01 00 00 00 00 00 00 00 | 40 00 20 00 01 00 00")},
      {"basic info 512 x 32 three colours", [](auto t) { return KX_SetLedBasicInfo(t, 3, 512, 32); }, 0xC100,
       Hex("01 00 00 00 00 00 00 00 | 00 02 20 00 03 00 00")},
      {"basic info, colour 0 sent as 1, sizes as 16 bits", [](auto t) { return KX_SetLedBasicInfo(t, 0, 1, 70000); },
       0xC100, Hex("01 00 00 00 00 00 00 00 | 01 00 70 11 01 00 00")},
      {"OE 0, DA 7 sent as 1", [](auto t) { return KX_SetLedOEDA(t, 0, 7); }, 0xC100,
       Hex("02 00 00 00 00 00 00 00 | 00 01") + Zeros(14)},
      {"OE 1, DA -1 sent as 1", [](auto t) { return KX_SetLedOEDA(t, 1, -1); }, 0xC100,
       Hex("02 00 00 00 00 00 00 00 | 01 01") + Zeros(14)},
      {"scan line", [&](auto t) { return KX_SetLedScanLine(t, &scan); }, 0xC100,
       Hex("04 00 00 00 00 00 00 00 | 05 06 01 00 00 00 10 08")},
      {"custom scan line, 264 bytes", [&](auto t) { return KX_SetLedCustomScanLine(t, table.data()); }, 0xC100,
       Hex("08 00 00 00 00 00 00 00") + table},
      {"screen on", [](auto t) { return KX_PowerOnOff(t, 0); }, 0xC100, Hex("20 00 00 00 00 00 00 00 | 00 00 00")},
      {"screen off", [](auto t) { return KX_PowerOnOff(t, 1); }, 0xC100, Hex("20 00 00 00 00 00 00 00 | 01 00 00")},
      {"power value 5 sent as off", [](auto t) { return KX_PowerOnOff(t, 5); }, 0xC100,
       Hex("20 00 00 00 00 00 00 00 | 01 00 00")},
      {"timed power, periods 1 and 3", [&](auto t) { return KX_TimePowerOnOff(t, &power); }, 0xC100,
       Hex("40 00 00 00 00 00 00 00 | 05 | 0000 00 00 08 1E 00 | 0000 00 00 0C 00 00") + Zeros(14) +
           Hex("0000 00 00 14 0F 00 | 0000 00 00 17 3B 00")},
      {"brightness -3 sent as 0", [](auto t) { return KX_BrightnessControl(t, -3); }, 0xC100,
       Hex("80 00 00 00 00 00 00 00 | 00") + Zeros(47)},
      {"brightness 20 sent as 15", [](auto t) { return KX_BrightnessControl(t, 20); }, 0xC100,
       Hex("80 00 00 00 00 00 00 00 | 0F") + Zeros(47)},
      {"brightness 9", [](auto t) { return KX_BrightnessControl(t, 9); }, 0xC100,
       Hex("80 00 00 00 00 00 00 00 | 09") + Zeros(47)},
      {"timed brightness, only the third period", [&](auto t) { return KX_TimeBrightnessControl(t, &bright); },
       0xC100,
       Hex("80 00 00 00 00 00 00 00 | AA 00 04") + Zeros(30) + Hex("0000 00 00 12 2D 00 | 0000 00 00 16 1E 00 | 0C")},
      {"cancel the lock", [](auto t) { return KX_CancelLocker(t); }, 0xC100,
       Hex("00 01 00 00 00 00 00 00") + Zeros(15)},
      {"language -5 sent as 0", [](auto t) { return KX_SetLanguage(t, -5); }, 0xC100,
       Hex("00 02 00 00 00 00 00 00 | 00 00 00 00")},
      {"language 300, its low byte", [](auto t) { return KX_SetLanguage(t, 300); }, 0xC100,
       Hex("00 02 00 00 00 00 00 00 | 2C 00 00 00")},
      {"test mode 3", [](auto t) { return KX_LedTest(t, 3); }, 0xC100, Hex("00 04 00 00 00 00 00 00 | 03")},
      {"test mode 258, its low byte", [](auto t) { return KX_LedTest(t, 258); }, 0xC100,
       Hex("00 04 00 00 00 00 00 00 | 02")},
      {"logo at start", [](auto t) { return KX_SetLogo(t, 5, 0); }, 0xC100,
       Hex("00 08 00 00 00 00 00 00 | 01 00 00 00")},
      {"logo without programs", [](auto t) { return KX_SetLogo(t, 0, -1); }, 0xC100,
       Hex("00 08 00 00 00 00 00 00 | 00 01 00 00")},
      {"connection test", [](auto t) { return KX_TestOnline(t); }, 0xA300, Hex("01 00 00 00 00 00 00 00")},
      {"smart-setting step", [](auto t) { return KX_SmartSet(t, 0x1234, 0x01020304); }, 0xE303,
       Hex("34 12 04 03 02 01")},
      {"smart-setting step, negative values", [](auto t) { return KX_SmartSet(t, -1, -2); }, 0xE303,
       Hex("FF FF FE FF FF FF")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The controller is shared by all cases, so its record is cleared first; otherwise the count
    // of one transfer would include those of earlier cases.
    controller().Reset();
    const CommTarget t = Target();
    ASSERT_EQ(c.call(&t), 0);
    const auto transfers = controller().Transfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].command, c.command);
    EXPECT_EQ(transfers[0].payload, c.payload);
    // Only this command carries sections, so only its payloads go to the settings decoder. That
    // checks the mask against the section length independently of the hex above.
    if (c.command == tivrel::CMD_SET_PARAMS) {
      sim::Sections sections;
      std::string why;
      EXPECT_TRUE(sim::DecodeSettings(transfers[0].payload, &sections, &why)) << why;
    }
  }
}

// The PC's time can't be known beforehand, so it is read before and after both calls and the sent
// time must lie between. This holds even when a second passes during the test.
TEST_F(DeviceExportsTest, ClockSectionsCarryThePcsLocalTime) {
  const CommTarget t = Target();
  const time_t before = time(nullptr);
  ASSERT_EQ(KX_AdjustTime(&t), 0);
  ASSERT_EQ(KX_TimeLocker(&t, 2025, 12, 31, 23, 59, 58), 0);
  const time_t after = time(nullptr);
  const auto sent = Payloads(controller(), tivrel::CMD_SET_PARAMS);
  ASSERT_EQ(sent.size(), 2u);

  // An 8-byte mask and one 7-byte time. The lock section below is 8 longer: a flag byte of 1 and a
  // second time, the moment of locking.
  ASSERT_EQ(sent[0].size(), 15u);
  EXPECT_EQ(std::vector<uint8_t>(sent[0].begin(), sent[0].begin() + 8), Hex("10 00 00 00 00 00 00 00"));
  EXPECT_TRUE(IsPcTimeBetween(sent[0].data() + 8, before, after));

  ASSERT_EQ(sent[1].size(), 23u);
  EXPECT_EQ(std::vector<uint8_t>(sent[1].begin(), sent[1].begin() + 9), Hex("00 01 00 00 00 00 00 00 | 01"));
  EXPECT_TRUE(IsPcTimeBetween(sent[1].data() + 9, before, after));
  // The lock time field by field: E9 07 is 2025 little-endian, then month 12, day 31, 23:59:58.
  EXPECT_EQ(std::vector<uint8_t>(sent[1].begin() + 16, sent[1].end()), Hex("E9 07 0C 1F 17 3B 3A"));
}

// The payload is a 512-byte header, six field bytes padded with 506 zeros, and then the 4096-byte
// route table, 4608 bytes in all.
TEST_F(DeviceExportsTest, FullColourScanTable) {
  std::vector<uint8_t> route(4096);
  // Neighbouring bytes differ by 31 modulo 256, so a table shifted by one byte would not compare
  // equal.
  for (size_t i = 0; i < route.size(); ++i) route[i] = uint8_t(i * 31 + 5);
  LedSettingInfo r{};
  r.moduleWidth = 32;
  r.moduleHeight = 16;
  r.columnSkip = 2;
  r.scanType = 8;
  r.dataHeight = 16;
  r.routeValue = 253;
  r.routeTable = route.data();
  const CommTarget t = Target();
  ASSERT_EQ(KX_SetFullColorScanLine(&t, &r), 0);
  const auto sent = Payloads(controller(), tivrel::CMD_SET_SCAN_TABLE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Hex("20 10 02 08 10 FD") + Zeros(506) + route);
  sim::ScanTable decoded;
  std::string why;
  ASSERT_TRUE(sim::DecodeScanTable(sent[0], &decoded, &why)) << why;
  EXPECT_EQ(decoded.moduleWidth, 32);
  EXPECT_EQ(decoded.moduleHeight, 16);
  EXPECT_EQ(decoded.columnSkip, 2);
  EXPECT_EQ(decoded.scanType, 8);
  EXPECT_EQ(decoded.dataHeight, 16);
  EXPECT_EQ(decoded.routeValue, 253);
  EXPECT_EQ(decoded.routeTable, route);

  // A record without a route table is refused like a missing record, before anything is sent: the
  // count of scan-table payloads stays at the one from the first call.
  r.routeTable = nullptr;
  EXPECT_EQ(KX_SetFullColorScanLine(&t, &r), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_SetFullColorScanLine(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(Payloads(controller(), tivrel::CMD_SET_SCAN_TABLE).size(), 1u);
}

TEST_F(DeviceExportsTest, GammaTables) {
  const CommTarget t = Target();
  // Sends one set of gammas and gives back the tables the controller would decode. The record is
  // cleared on each call, so sent[0] belongs to this call. The checks are EXPECTs because gtest's
  // ASSERTs can't be used in a function that returns a value; the empty() test then keeps sent[0]
  // from being read when nothing arrived.
  auto tables = [&](int bits, float r, float g, float b) {
    controller().Reset();
    EXPECT_EQ(KX_SetGamma(&t, bits, r, g, b), 0);
    sim::GammaTables out;
    const auto sent = Payloads(controller(), tivrel::CMD_SET_GAMMA);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(!sent.empty() && sim::DecodeGamma(sent[0], &out));
    return out;
  };

  // 7 bits and gamma 1.0 is the identity; gamma 2.8 lowers the middle
  // (entry 128 = floor((128/255)^2.8 * 255 + 0.5) = 37).
  const auto mixed = tables(7, 2.8f, 1.0f, 2.8f);
  // The size is asserted before the entries are indexed. Giving green another gamma than red and
  // blue shows that each channel gets its own.
  ASSERT_EQ(mixed.red.size(), 256u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(mixed.green[i], i) << i;
  EXPECT_EQ(mixed.red[0], 0);
  EXPECT_EQ(mixed.red[128], 37);
  EXPECT_EQ(mixed.red[255], 255);
  EXPECT_EQ(mixed.blue, mixed.red);

  // 15 bits: entries up to 65535; entry 1 = floor(65535 / 255 + 0.5) = 257.
  const auto wide = tables(15, 1.0f, 1.0f, 1.0f);
  // The top entry is 2^(bits + 1) - 1, so 7 bits reach 255 and 15 bits reach 65535.
  EXPECT_EQ(wide.red[1], 257);
  EXPECT_EQ(wide.red[255], 65535);

  // Out-of-range bits and gammas are clamped, never overflow or NaN tables.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    int bits;
    float gamma;
    int sameBits;
    float sameGamma;
  } clamps[] = {
      {"bits 20 as 15", 20, 1.0f, 15, 1.0f},
      {"bits -3 as 0", -3, 1.0f, 0, 1.0f},
      {"gamma NaN as 1", 7, nan, 7, 1.0f},
      {"gamma -1 as the least", 7, -1.0f, 7, KX_GAMMA_MIN},
      {"gamma 0 as the least", 7, 0.0f, 7, KX_GAMMA_MIN},
      {"gamma infinity as the most", 7, inf, 7, KX_GAMMA_MAX},
      {"gamma 1000 as the most", 7, 1000.0f, 7, KX_GAMMA_MAX},
  };
  // A clamped call must produce the same tables as one given the limit itself, so the test needs
  // no copy of the limits' values.
  for (const auto& c : clamps) {
    SCOPED_TRACE(c.name);
    const auto got = tables(c.bits, c.gamma, c.gamma, c.gamma);
    const auto want = tables(c.sameBits, c.sameGamma, c.sameGamma, c.sameGamma);
    EXPECT_EQ(got.red, want.red);
    EXPECT_EQ(got.blue, want.blue);
  }
  const auto one = tables(0, 1.0f, 1.0f, 1.0f);  // two levels: dark below the middle
  // With 0 bits the top entry is 1: entry 127 is floor(127 / 255 + 0.5) = 0 and entry 128 is
  // floor(128 / 255 + 0.5) = 1.
  EXPECT_EQ(one.red[127], 0);
  EXPECT_EQ(one.red[128], 1);
  EXPECT_EQ(one.red[255], 1);
  // Even at the least gamma the ends stay fixed, since 0 and 1 raised to a positive power are
  // unchanged; only the entries between them move.
  const auto least = tables(7, KX_GAMMA_MIN, KX_GAMMA_MIN, KX_GAMMA_MIN);
  EXPECT_EQ(least.red[0], 0);
  EXPECT_EQ(least.red[255], 255);
}

TEST_F(DeviceExportsTest, ControllerStatusesAndMissingRecords) {
  const CommTarget t = Target();
  controller().SetStatus(0xC1BA);
  // The controller's status comes back to the caller unchanged: 0xC1BA is 49594.
  EXPECT_EQ(KX_SetLedBasicInfo(&t, 1, 64, 32), 49594);
  controller().SetStatus(1);

  EXPECT_EQ(KX_SetLedScanLine(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_SetLedCustomScanLine(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_TimePowerOnOff(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_TimeBrightnessControl(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_SetLedSettingInfo(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_GetLedSettingInfo(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_SetLedCommunicationInfo(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(KX_PowerOnOff(nullptr, 0), KX_ERR_INVALID_ARGUMENT);
  // Only the basic-info call above reached the controller. Missing records and a missing target
  // are refused without sending a packet.
  EXPECT_EQ(controller().PacketCount(), 1u);

  CommTarget bad = t;
  // An unknown link type is an error, but LINK_NONE is a valid choice that reports success and
  // sends nothing, so the packet count still stands at 1.
  bad.linkType = 9;
  EXPECT_EQ(KX_TestOnline(&bad), -15);
  bad.linkType = LINK_NONE;
  EXPECT_EQ(KX_SetGamma(&bad, 7, 1.0f, 1.0f, 1.0f), 0);
  EXPECT_EQ(controller().PacketCount(), 1u);
}

TEST(DeviceExportsUsbDisk, SettingsAndTablesBecomeFilesAndTheRestSucceeds) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders. Clearing
  // the folder first removes what an earlier run with the same id may have left, which would upset
  // the check for no files.
  const fs::path root = fs::temp_directory_path() / ("tivrel-device-usb-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  CommTarget t{};
  t.linkType = LINK_USB_DISK;
  t.usbFamily = USB_FAMILY_N;
  const std::string text = root.string();
  // The copy brings no terminator; the zeros from t{} end the path.
  std::copy(text.begin(), text.end(), t.usbRoot);

  EXPECT_EQ(KX_TestOnline(&t), 0);
  EXPECT_EQ(KX_SmartSet(&t, 1, 2), 0);
  // This check must come before the next two calls, which do write files. It shows that the
  // connection test and the smart-setting step succeed on a disk without leaving anything there.
  EXPECT_TRUE(sim::ReadUsbDisk(text).files.empty());

  ASSERT_EQ(KX_SetGamma(&t, 7, 1.0f, 1.0f, 1.0f), 0);
  ASSERT_EQ(KX_SetLedBasicInfo(&t, 2, 128, 64), 0);
  const auto disk = sim::ReadUsbDisk(text);
  ASSERT_EQ(disk.files.count("KX-N/kx_gama.usb"), 1u);
  // Three channels of 256 entries at 2 bytes each, 1536 in all; entries are 16 bits wide even for
  // 7-bit tables.
  EXPECT_EQ(disk.files.at("KX-N/kx_gama.usb").size(), 1536u);
  ASSERT_EQ(disk.files.count("KX-N/kx_cfg.usb"), 1u);
  // The file holds the same mask and section that a network link would carry: 128 is 80 00, 64 is
  // 40 00.
  EXPECT_EQ(disk.files.at("KX-N/kx_cfg.usb"), Hex("01 00 00 00 00 00 00 00 | 80 00 40 00 02 00 00"));

  LedSettingInfo record{};
  record.sectionMask = QUERY_BASIC;
  // A disk can't answer a query, so the call succeeds without filling the record. The 99 is there
  // to show that the caller's value is left as it was; success on this link doesn't mean the
  // fields were read.
  record.width = 99;
  EXPECT_EQ(KX_GetLedSettingInfo(&t, &record), 0) << "no answer to read";
  EXPECT_EQ(record.width, 99);
  fs::remove_all(root);
}

}  // namespace
