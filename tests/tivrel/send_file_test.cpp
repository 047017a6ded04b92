// Firmware, FPGA, font and all-settings transfers to many targets: the bytes
// each controller gets, what each target is posted, group mode, files that
// cannot be read or are too large, and the all-settings payload.
#include <gtest/gtest.h>

#include <functional>

#include "send_fixture.h"
#include "usb_disk.h"

using namespace send_test;
using namespace device_test;

namespace {

using FileExport = int (*)(const CommTarget*, const kxchar*, int*, int, int);

class SendFileTest : public SendTest {
 protected:
  // Writes a file whose byte i is the low byte of i * 29 + 1, giving 01, 1E, 3B and so on; byte 9
  // is 262, stored as 06. `Pattern` repeats the formula for the expected payload, so the two must
  // be changed together.
  std::u16string File(const std::string& name, size_t bytes) {
    std::string content(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) content[i] = char(i * 29 + 1);
    return tivrel_test::Wide(WriteFile(name, content).string());
  }
  static std::vector<uint8_t> Pattern(size_t bytes) {
    std::vector<uint8_t> v(bytes);
    for (size_t i = 0; i < bytes; ++i) v[i] = uint8_t(i * 29 + 1);
    return v;
  }
};

// Mixes TCP and serial targets in group mode and runs the same check for the three file exports,
// which differ only in the command they send.
TEST_F(SendFileTest, EachFileReachesEveryTarget) {
  StartTcp(2);
  StartSerial();
  const struct {
    const char* name;
    FileExport call;
    uint16_t command;
  } exports[] = {
      {"firmware", KX_MultiUpdateCPU, tivrel::CMD_UPDATE_CPU},
      {"FPGA image", KX_MultiUpdateFPGA, tivrel::CMD_UPDATE_FPGA},
      {"font library", KX_MultiSendFont, tivrel::CMD_SEND_FONT},
  };
  // 1300 bytes need more than one block, so the payload has to be put together again from several
  // packets.
  const auto path = File("image.bin", 1300);
  for (const auto& e : exports) {
    SCOPED_TRACE(e.name);
    // Messages and controllers are cleared for each export, as the checks below expect exactly one
    // transfer per controller.
    recorder_.messages.clear();
    for (auto& s : tcp_) s->controller().Reset();
    serial_.controller().Reset();
    CommTarget targets[3] = {Tcp(0), Serial(), Tcp(1)};
    for (int i = 0; i < 3; ++i) recorder_.Attach(targets[i], i);
    int results[3] = {9, 9, 9};
    ASSERT_EQ(e.call(targets, path.c_str(), results, 3, 1), 0);
    EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, 0));
    auto events = EventsByTarget();
    for (uintptr_t i = 0; i < 3; ++i) EXPECT_TRUE(IsTransfer(events[i], {SEND_STATUS_SENDING}, 0)) << i;
    const std::vector<std::vector<uint8_t>> once{Pattern(1300)};
    EXPECT_EQ(Payloads(tcp_[0]->controller(), e.command), once);
    EXPECT_EQ(Payloads(tcp_[1]->controller(), e.command), once);
    EXPECT_EQ(Payloads(serial_.controller(), e.command), once);
  }
}

// A cancel stops the whole export: the serial target whose turn has not
// come ends without a packet, and the next export runs normally.
TEST_F(SendFileTest, CancelReachesTheSerialTargetStillWaitingForItsTurn) {
  StartSerial();
  // Slows the first 40 packets, more than the 20 blocks of the file, so the cancel arrives while
  // the first transfer is still running.
  for (uint64_t i = 0; i < 40; ++i) serial_.controller().AddFault({i, sim::FaultKind::Slow, 5});
  const auto path = File("font.bin", 20 * 512);
  CommTarget targets[2] = {Serial(), Serial()};
  // Both targets use the same serial line, so they take turns. The second card address lets the
  // packets show whose they are.
  targets[1].cardAddress = 2;
  for (int i = 0; i < 2; ++i) recorder_.Attach(targets[i], i);
  // Cancels from within the message handler when target 0 reports 10 per cent, which is two of the
  // twenty blocks. That is also why at least two packets are expected below.
  recorder_.onMessage = [](link_test::Recorder&, const link_test::Recorder::Message& m) {
    if (m.message == kProgressMessage && m.wParam == 0 && m.lParam == 10) KX_CancelSend();
  };
  int results[2];
  ASSERT_EQ(KX_MultiSendFont(targets, path.c_str(), results, 2, 1), 0);
  EXPECT_EQ(std::vector<int>(results, results + 2), std::vector<int>(2, -38));
  // The waiting target gets its final result and no progress or status message, because its
  // transfer never began.
  EXPECT_EQ(EventsByTarget()[1], (std::vector<Event>{{false, -38}}));
  const auto packets = serial_.controller().Packets();
  ASSERT_GE(packets.size(), 2u);
  EXPECT_LT(packets.size(), 20u) << "the first target stops after the block in progress";
  for (size_t i = 0; i < packets.size(); ++i) {
    EXPECT_EQ(packets[i].cardAddress, 1) << "no packet of the waiting target";
    // Consecutive indexes from 0 show that no block was repeated or skipped before the stop.
    EXPECT_EQ(packets[i].blockIndex, i);
  }

  // The handler has to go first, or the next export would cancel itself at 10 per cent too. That
  // export then shows that a cancel does not carry over.
  recorder_.onMessage = nullptr;
  serial_.controller().Reset();
  ASSERT_EQ(KX_MultiSendFont(targets, path.c_str(), results, 2, 1), 0);
  EXPECT_EQ(std::vector<int>(results, results + 2), std::vector<int>(2, 0));
}

// A file that cannot be used fails every target with the same code, whatever its link. The export
// itself still returns 0; the code appears in the results and as the only message of each target.
TEST_F(SendFileTest, FilesThatCannotBeSent) {
  StartTcp(1);
  const std::u16string missing = tivrel_test::Wide((root_ / "missing.bin").string());
  const std::u16string folder = tivrel_test::Wide(root_.string());
  const std::u16string tooLarge = File("large.bin", KX_FPGA_MAX_BYTES + 1);
  const struct {
    const char* name;
    FileExport call;
    const kxchar* path;
    int result;
  } cases[] = {
      {"missing firmware", KX_MultiUpdateCPU, missing.c_str(), -12},
      {"a folder as a font", KX_MultiSendFont, folder.c_str(), -12},
      {"no path", KX_MultiUpdateFPGA, nullptr, -12},
      {"an FPGA image above the limit is refused, not cut", KX_MultiUpdateFPGA, tooLarge.c_str(),
       KX_ERR_FILE_TOO_LARGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.messages.clear();
    // No serial controller is started in this test, yet the serial target is expected to report
    // the file's error and not one of the link.
    CommTarget targets[3] = {Tcp(0), Serial(), Usb()};
    for (int i = 0; i < 3; ++i) recorder_.Attach(targets[i], i);
    int results[3] = {9, 9, 9};
    ASSERT_EQ(c.call(targets, c.path, results, 3, 0), 0);
    EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, c.result));
    auto events = EventsByTarget();
    for (uintptr_t i = 0; i < 3; ++i) EXPECT_EQ(events[i], (std::vector<Event>{{false, c.result}})) << i;
  }
  // Checked once after the loop: nothing was reset in between, so it covers all the cases.
  EXPECT_EQ(tcp_[0]->controller().PacketCount(), 0u);
  EXPECT_TRUE(sim::ReadUsbDisk(UsbRoot().string()).folders.empty());

  // An image of exactly the limit is taken.
  const std::u16string limit = File("limit.bin", KX_FPGA_MAX_BYTES);
  // A target without a link accepts the transfer without sending, which leaves the size check as
  // the only thing tested.
  CommTarget none = Of(LINK_NONE);
  int result = 9;
  ASSERT_EQ(KX_MultiUpdateFPGA(&none, limit.c_str(), &result, 1, 0), 0);
  EXPECT_EQ(result, 0);
}

// The first three targets are refused with -37 while the TCP target in the same call still gets
// its firmware, so one refusal does not stop the group.
TEST_F(SendFileTest, GroupModeRefusesTargetsThatCannotJoinAGroup) {
  StartTcp(1);
  const auto path = File("firmware.bin", 700);
  CommTarget targets[4] = {Usb(USB_FAMILY_N), Of(LINK_UDP), Of(LINK_NONE), Tcp(0)};
  for (int i = 0; i < 4; ++i) recorder_.Attach(targets[i], i);
  int results[4];
  ASSERT_EQ(KX_MultiUpdateCPU(targets, path.c_str(), results, 4, 1), 0);
  EXPECT_EQ(std::vector<int>(results, results + 4), (std::vector<int>{-37, -37, -37, 0}));
  EXPECT_TRUE(sim::ReadUsbDisk(UsbRoot().string()).files.empty());

  // Without group mode the USB disk gets its file and no link succeeds.
  CommTarget usbAndNone[2] = {Usb(USB_FAMILY_N), Of(LINK_NONE)};
  ASSERT_EQ(KX_MultiUpdateCPU(usbAndNone, path.c_str(), results, 2, 0), 0);
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  const auto disk = sim::ReadUsbDisk(UsbRoot().string());
  // The firmware must be found under the family's folder and hold the file's bytes unchanged.
  ASSERT_EQ(disk.files.count("KX-N/N5V.cpu"), 1u);
  EXPECT_EQ(disk.files.at("KX-N/N5V.cpu"), Pattern(700));
}

TEST_F(SendFileTest, StatusesArePostedOnlyWithAResultMessage) {
  StartTcp(1);
  const auto path = File("font.bin", 1100);
  CommTarget t = Tcp(0);
  recorder_.Attach(t, 0);
  // Clearing this message number silences the statuses and the final result, but progress is still
  // posted.
  t.resultMessage = 0;
  int result = 9;
  ASSERT_EQ(KX_MultiSendFont(&t, path.c_str(), &result, 1, 0), 0);
  EXPECT_EQ(result, 0);
  // 1100 bytes go out in three blocks, and the percentages are cut, not rounded: 100 / 3 gives 33
  // and 200 / 3 gives 66.
  EXPECT_EQ(EventsByTarget()[0], (std::vector<Event>{{true, 33}, {true, 66}, {true, 100}}));

  // Nothing to do without targets.
  EXPECT_EQ(KX_MultiSendFont(&t, path.c_str(), nullptr, 0, 0), 0);
  int results[2] = {9, 9};
  EXPECT_EQ(KX_MultiUpdateCPU(nullptr, path.c_str(), results, 2, 0), KX_ERR_INVALID_ARGUMENT);
  // The error is also written to the results, so a caller that reads only those sees it as well.
  EXPECT_EQ(results[1], KX_ERR_INVALID_ARGUMENT);
}

// Fills the record with mostly distinct values, so that a field written to the wrong place shows
// up in the expected bytes.
AllSettingsRecord EveryAllSetting() {
  AllSettingsRecord r{};
  // Asks for every bit, including those without a section; the payload's mask must keep only the
  // known ones.
  r.sectionMask = -1;
  r.width = 256, r.height = 64, r.colorType = 3;
  r.oePolarity = 1, r.dataPolarity = 0, r.moduleWidth = 32, r.moduleHeight = 16;
  r.routeValue = 7, r.hanXuCode = 0, r.redGreenExchange = 1, r.scanType = 8, r.dataHeight = 16;
  for (int i = 0; i < 256; ++i) r.customScanTable[i] = uint8_t(i);
  r.timeYear = 2023, r.timeMonth = 6, r.timeDay = 7, r.timeHour = 8, r.timeMinute = 9, r.timeSecond = 10;
  r.powerState = 1;
  // The schedule is stored by field, not by period: switches, on hours, on minutes, off hours, off
  // minutes. The first period is therefore 1:04 to 7:10, which the payload holds as 01 04 00 and
  // 07 0A 00.
  r.powerSchedule = PowerSchedule{{0, 1, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  r.brightnessMode = 1;
  r.brightness = 9;
  r.brightnessSchedule = BrightnessSchedule{{1, 0, 0}, {6, 12, 18}, {0, 30, 0}, {12, 18, 23}, {0, 0, 59}, {15, 8, 2}};
  r.lockFlag = 1, r.lockYear = 2030, r.lockMonth = 1, r.lockDay = 2, r.lockHour = 3, r.lockMinute = 4;
  r.lockSecond = 5;
  r.language = 1;
  r.testMode = 2;
  r.logoAtStart = 1, r.logoWhenNoProgram = 1;
  r.rgbOrder = 5, r.hanXuFlag = 0, r.fullColorParam1 = 0, r.fullColorParam2 = 0, r.fullColorParam3 = 16;
  r.fullColorParam4 = 0;
  r.clockRate = 14, r.refreshRate = 8, r.grayLevel = 7, r.grayMode = 1, r.hsBlanking = 3, r.oeBlanking = 3;
  r.reserved1 = r.reserved2 = -1;
  return r;
}

TEST_F(SendFileTest, AllSettingsPayload) {
  StartTcp(2);
  AllSettingsRecord r = EveryAllSetting();
  CommTarget targets[2] = {Tcp(0), Tcp(1)};
  for (int i = 0; i < 2; ++i) recorder_.Attach(targets[i], i);
  int results[2];
  ASSERT_EQ(KX_SetLedAllSettingInfo(targets, &r, results, 2, 1), 0);
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  EXPECT_TRUE(IsTransfer(EventsByTarget()[1], {SEND_STATUS_SENDING}, 0));
  const auto sent = Payloads(tcp_[0]->controller(), tivrel::CMD_SET_PARAMS);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Payloads(tcp_[1]->controller(), tivrel::CMD_SET_PARAMS), sent);
  // 8 bytes of header, 256 of the custom scan table and 182 of the other thirteen sections.
  EXPECT_EQ(sent[0].size(), 446u) << "the longest settings payload";

  sim::Sections s;
  std::string why;
  ASSERT_TRUE(sim::DecodeSettings(sent[0], &s, &why)) << why;
  // Fourteen bits remain of the -1 in the record, one for each section sent.
  EXPECT_EQ(s.mask, 0x03000FFFu);
  // The expected bytes of each section except the custom scan table. Numbers have the low byte
  // first, so width 256 is 00 01. The brightness periods run 6:00 to 12:00 at 0F, 12:30 to 18:00
  // at 08 and 18:00 to 23:59 at 02. The lock section repeats the record's own time before the due
  // time.
  const struct {
    uint32_t bit;
    std::vector<uint8_t> bytes;
  } sections[] = {
      {SECTION_BASIC, Hex("00 01 40 00 03 00 00")},
      {SECTION_OEDA, Hex("01 00 20 10") + Zeros(12)},
      {SECTION_SCAN, Hex("07 00 01 00 00 00 08 10")},
      {SECTION_TIME, Hex("E7 07 06 07 08 09 0A")},
      {SECTION_POWER, Hex("01 00 00")},
      // All three periods, whatever their switches say.
      {SECTION_TIMED_POWER, Hex("02 | 0000 00 00 01 04 00 | 0000 00 00 07 0A 00 | 0000 00 00 02 05 00 |"
                                "0000 00 00 08 0B 00 | 0000 00 00 03 06 00 | 0000 00 00 09 0C 00")},
      {SECTION_BRIGHTNESS, Hex("AA 00 01 | 0000 00 00 06 00 00 | 0000 00 00 0C 00 00 | 0F |"
                               "0000 00 00 0C 1E 00 | 0000 00 00 12 00 00 | 08 |"
                               "0000 00 00 12 00 00 | 0000 00 00 17 3B 00 | 02")},
      {SECTION_LOCK, Hex("01 | E7 07 06 07 08 09 0A | EE 07 01 02 03 04 05")},
      {SECTION_LANGUAGE, Hex("01 00 00 00")},
      {SECTION_TEST, Hex("02")},
      {SECTION_LOGO, Hex("01 01 00 00")},
      {SECTION_FULL_COLOR, Hex("02 03 01 00 00 01 00 00 00 10 00 00 00 00")},
      {SECTION_ADVANCED, Hex("0E 08 07 03 00 03 00 01 00 00 00 00")},
  };
  for (const auto& c : sections) EXPECT_EQ(s.at(c.bit), c.bytes) << "section " << c.bit;
  EXPECT_EQ(s.at(SECTION_CUSTOM_SCAN).size(), 256u);

  // The fixed brightness level.
  r.sectionMask = SECTION_BRIGHTNESS;
  // In this mode the section keeps the 48 bytes of the timed form: the level 09 comes first and
  // the rest is zero, although the record still holds a schedule.
  r.brightnessMode = 0;
  // Null results are accepted even with a target to serve.
  ASSERT_EQ(KX_SetLedAllSettingInfo(targets, &r, nullptr, 1, 0), 0);
  EXPECT_EQ(Payloads(tcp_[0]->controller(), tivrel::CMD_SET_PARAMS).back(),
            Hex("80 00 00 00 00 00 00 00 | 09") + Zeros(47));
}

// In group mode the USB disk is refused and left without files, while the serial target is served.
// Without it the same record is written to the disk as a settings file.
TEST_F(SendFileTest, AllSettingsToAUsbDiskOnlyWithoutGroupMode) {
  StartSerial();
  AllSettingsRecord r{};
  r.sectionMask = SECTION_LANGUAGE;
  r.language = 3;
  CommTarget targets[2] = {Usb(USB_FAMILY_N), Serial()};
  int results[2];
  ASSERT_EQ(KX_SetLedAllSettingInfo(targets, &r, results, 2, 1), 0);
  EXPECT_EQ(results[0], -37);
  EXPECT_EQ(results[1], 0);
  EXPECT_TRUE(sim::ReadUsbDisk(UsbRoot().string()).files.empty());
  ASSERT_EQ(KX_SetLedAllSettingInfo(targets, &r, results, 2, 0), 0);
  EXPECT_EQ(results[0], 0);
  const auto disk = sim::ReadUsbDisk(UsbRoot().string());
  ASSERT_EQ(disk.files.count("KX-N/kx_cfg.usb"), 1u);
  // The file holds the same layout as the payload on the wire: the mask 0x0200 for the language
  // section, low byte first, then the language 3 in four bytes.
  EXPECT_EQ(disk.files.at("KX-N/kx_cfg.usb"), Hex("00 02 00 00 00 00 00 00 | 03 00 00 00"));
  // Two payloads, because the serial target was served by both calls and its controller was not
  // reset in between.
  EXPECT_EQ(Payloads(serial_.controller(), tivrel::CMD_SET_PARAMS).size(), 2u);

  EXPECT_EQ(KX_SetLedAllSettingInfo(targets, nullptr, results, 2, 0), KX_ERR_INVALID_ARGUMENT);
}

}  // namespace
