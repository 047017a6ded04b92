// The simplified exports on the wire: the network command's sections per
// mode and its serial rates, the refusal of new addresses by broadcast, the
// device commands as their SDK counterparts, and program sends to the
// simulator.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

#include "device_fixture.h"
#include "link/qw_exports.h"
#include "program_decoder.h"
#include "send_fixture.h"

using namespace link_test;
using namespace device_test;

namespace {

// Fills a TCP target for the simplified exports. The copy brings no terminator of its own: the
// zeroes from `t{}` end the text, so the address has to be shorter than `ipAddress`. Fields not
// set here stay zero.
SimpleCommTarget SimpleTcp(const std::string& address, int cardAddress = 1) {
  SimpleCommTarget t{};
  t.linkType = LINK_TCP;
  std::copy(address.begin(), address.end(), t.ipAddress);
  t.cardAddress = cardAddress;
  return t;
}

// Gives one entry per packet, not per transfer, so a payload sent in several blocks contributes
// several entries. Tests therefore compare the result with a vector of `PacketCount()` copies of
// the expected address.
std::vector<int> CardAddresses(const sim::Controller& c) {
  std::vector<int> v;
  for (const auto& p : c.Packets()) v.push_back(p.cardAddress);
  return v;
}

// Takes the place of some links for the lifetime of the object and records
// what they are handed, so that nothing reaches a network.
class RecordingLinks {
 public:
  struct Call {
    CommTarget target;
    uint16_t command;
    std::vector<uint8_t> payload;
  };
  // Saves each slot's procedure before overwriting it, and starts with an empty log because the
  // log outlives single objects. List a link type once only: a repeat would save `Record` itself,
  // and the destructor, which restores in list order, would leave it installed.
  explicit RecordingLinks(std::initializer_list<int> linkTypes) {
    Clear();
    for (int type : linkTypes) {
      tivrel::LinkProc& slot = tivrel::Links().byType[type];
      saved_.emplace_back(&slot, slot);
      slot = &Record;
    }
  }
  ~RecordingLinks() {
    // Puts back the procedures that were installed at construction, so tests that run afterwards
    // get the real links again.
    for (auto& [slot, proc] : saved_) *slot = proc;
  }
  // A copy would hold the same saved slots and write them back a second time, possibly while the
  // original still wants its recorder in place.
  RecordingLinks(const RecordingLinks&) = delete;
  RecordingLinks& operator=(const RecordingLinks&) = delete;

  // Returns a copy made under the lock, so a test can go through the calls without holding the
  // mutex.
  std::vector<Call> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

 private:
  // Has no object to work on, being static, and so writes to the static log. The payload bytes are
  // copied, since the log is read after the sending call has returned and must not depend on the
  // caller's buffer. The 0 it returns is what the export then reports as success.
  static int Record(const tivrel::LinkCall& call) {
    std::lock_guard lock(mutex_);
    calls_.push_back({call.target, call.command, std::vector<uint8_t>(call.payload, call.payload + call.length)});
    return 0;
  }
  std::vector<std::pair<tivrel::LinkProc*, tivrel::LinkProc>> saved_;
  // Shared by all instances, because `Record` is static and can reach nothing else. Two recorders
  // alive at once would mix their calls, and constructing the second would clear the first one's.
  static inline std::mutex mutex_;
  static inline std::vector<Call> calls_;
};

// New addresses: any controller (all ones) becomes 192.168.1.50, gateway
// 192.168.1.1, mask 255.255.255.0, MAC 00-11-22-33-44-55.
const std::vector<uint8_t> kAddressSection =
    Hex("FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFFFFFF | C0A80132 C0A80101 FFFFFF00 001122334455");

// Always fills in the addresses, also for modes that must not send them, so a section that appears
// wrongly is noticed. The card address here is the new setting inside the payload, not the one
// packets are addressed to; its default 7 differs from the targets' own addresses to tell the two
// apart.
QwNetParams NetParams(int mode, int baudRate, int cardAddress = 7) {
  QwNetParams p{};
  p.mode = mode;
  SetText(p.newIpAddress, u"192.168.1.50");
  SetText(p.newSubnetMask, u"255.255.255.0");
  SetText(p.newGateway, u"192.168.1.1");
  SetText(p.newMacAddress, u"00-11-22-33-44-55");
  p.baudRate = baudRate;
  p.cardAddress = cardAddress;
  return p;
}

class QwNetworkTest : public LinkTest {};

// The first payload byte tells which sections follow: 01 addresses, 08 serial, 09 both. Only modes
// 1 and 2 bring the serial section; other values fall back to addresses alone. In the serial
// section the first byte is the rate code and the second the new card address, so mode 1 with
// 57600 gives 02 07 00 00. The small inputs 1 and 2 are accepted as short forms of 57600 and
// 115200, and a rate without a code becomes 00.
TEST_F(QwNetworkTest, SectionsPerModeAndSerialRates) {
  const struct {
    const char* name;
    int mode;
    int baudRate;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"mode 1: serial only, 2 is 115200", 1, 2, Hex("08 00 00 00 00 00 00 00 | 01 07 00 00")},
      {"mode 2: addresses and serial", 2, 57600,
       Hex("09 00 00 00 00 00 00 00") + kAddressSection + Hex("02 07 00 00")},
      {"mode 0: addresses only", 0, 2, Hex("01 00 00 00 00 00 00 00") + kAddressSection},
      {"mode 3: addresses only", 3, 2, Hex("01 00 00 00 00 00 00 00") + kAddressSection},
      {"mode -1: addresses only", -1, 2, Hex("01 00 00 00 00 00 00 00") + kAddressSection},
      {"1 is 57600", 1, 1, Hex("08 00 00 00 00 00 00 00 | 02 07 00 00")},
      {"57600", 1, 57600, Hex("08 00 00 00 00 00 00 00 | 02 07 00 00")},
      {"115200", 1, 115200, Hex("08 00 00 00 00 00 00 00 | 01 07 00 00")},
      {"28800", 1, 28800, Hex("08 00 00 00 00 00 00 00 | 04 07 00 00")},
      {"38400", 1, 38400, Hex("08 00 00 00 00 00 00 00 | 05 07 00 00")},
      {"19200 goes as 9600", 1, 19200, Hex("08 00 00 00 00 00 00 00 | 00 07 00 00")},
      {"9600", 1, 9600, Hex("08 00 00 00 00 00 00 00 | 00 07 00 00")},
      {"0 goes as 9600", 1, 0, Hex("08 00 00 00 00 00 00 00 | 00 07 00 00")},
      {"3 goes as 9600", 1, 3, Hex("08 00 00 00 00 00 00 00 | 00 07 00 00")},
      {"-1 goes as 9600", 1, -1, Hex("08 00 00 00 00 00 00 00 | 00 07 00 00")},
  };
  // Card 3 must show up in the packets while 7 stays in the payload.
  const SimpleCommTarget t = SimpleTcp(sim_.address(), 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset the payloads of earlier cases would still be counted and the size check
    // below would fail from the second case on.
    controller().Reset();
    const QwNetParams p = NetParams(c.mode, c.baudRate);
    ASSERT_EQ(QW_SetLedCommunicationParameter(&t, &p), 0);
    const auto sent = Payloads(controller(), tivrel::CMD_SET_NETWORK);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.payload);
    sim::Sections sections;
    std::string why;
    ASSERT_TRUE(sim::DecodeNetwork(sent[0], &sections, &why)) << why;
    // One byte is enough for the comparison, as the masks used here are all below 256 and the low
    // byte comes first.
    EXPECT_EQ(sections.mask, static_cast<uint32_t>(c.payload[0]));
    for (int card : CardAddresses(controller())) EXPECT_EQ(card, 3);
  }
}

// 300 does not fit an address byte, so that record is refused with -8 before anything is sent. An
// overlong text is different: it is cut to 15 characters and sent if what remains is a valid
// address.
TEST_F(QwNetworkTest, RefusedRecordsSendNothing) {
  const SimpleCommTarget t = SimpleTcp(sim_.address());
  QwNetParams badIp = NetParams(0, 0);
  SetText(badIp.newIpAddress, u"300.1.2.3");
  QwNetParams longIp = NetParams(0, 0);
  SetText(longIp.newIpAddress, u"192.168.100.1001");  // the 16th character is dropped: "192.168.100.100"
  EXPECT_EQ(QW_SetLedCommunicationParameter(&t, &badIp), -8);
  EXPECT_EQ(QW_SetLedCommunicationParameter(&t, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QW_SetLedCommunicationParameter(nullptr, &badIp), KX_ERR_INVALID_ARGUMENT);
  // Has to come before the `longIp` call, which does send packets.
  EXPECT_EQ(controller().PacketCount(), 0u);
  ASSERT_EQ(QW_SetLedCommunicationParameter(&t, &longIp), 0);
  const auto sent = Payloads(controller(), tivrel::CMD_SET_NETWORK);
  ASSERT_EQ(sent.size(), 1u);
  // The new IP address starts at byte 26: 8 bytes of header, then 18 bytes that select the
  // controller (4 + 4 + 4 + 6). C0 A8 64 64 is 192.168.100.100.
  EXPECT_EQ(std::vector<uint8_t>(sent[0].begin() + 26, sent[0].begin() + 30), Hex("C0 A8 64 64"));
}

// UDP is refused for each tested mode that would carry addresses, including the unknown mode 9,
// because the section matches any controller and all receivers would take the same address. Serial
// settings alone may still go out by UDP, and a serial link may carry both sections.
TEST(QwNetworkLinks, NewAddressesAreNeverBroadcast) {
  RecordingLinks links{LINK_UDP, LINK_SERIAL};
  const struct {
    const char* name;
    int linkType;
    int mode;
    int result;
    uint32_t mask;  // of the payload sent; 0 nothing sent
  } cases[] = {
      {"UDP, addresses only", LINK_UDP, 0, KX_ERR_BROADCAST_ADDRESS, 0},
      {"UDP, addresses and serial", LINK_UDP, 2, KX_ERR_BROADCAST_ADDRESS, 0},
      {"UDP, any other mode", LINK_UDP, 9, KX_ERR_BROADCAST_ADDRESS, 0},
      {"UDP, serial only", LINK_UDP, 1, 0, NET_SERIAL},
      {"serial, addresses only", LINK_SERIAL, 0, 0, NET_ADDRESSES},
      {"serial, addresses and serial", LINK_SERIAL, 2, 0, NET_ADDRESSES | NET_SERIAL},
      {"no link, addresses", LINK_NONE, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    links.Clear();
    SimpleCommTarget t{};
    t.linkType = c.linkType;
    // Port, rate code and card address are set for each link type, and the checks below expect
    // them in the wide target whichever link is used. Code 2 has to arrive there as a `baudRate`
    // of 115200.
    t.serialPort = 4;
    t.baudCode = 2;
    t.cardAddress = 5;
    const QwNetParams p = NetParams(c.mode, 115200);
    EXPECT_EQ(QW_SetLedCommunicationParameter(&t, &p), c.result);
    const auto calls = links.Calls();
    // Covers refusals and the target without a link. For the latter an empty log means that
    // neither replaced link was called, as `LINK_NONE` itself is not recorded.
    if (c.mask == 0) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, tivrel::CMD_SET_NETWORK);
    EXPECT_EQ(calls[0].target.linkType, c.linkType);
    EXPECT_EQ(calls[0].target.serialPort, 4);
    EXPECT_EQ(calls[0].target.baudRate, 115200);
    EXPECT_EQ(calls[0].target.cardAddress, 5);
    sim::Sections sections;
    std::string why;
    ASSERT_TRUE(sim::DecodeNetwork(calls[0].payload, &sections, &why)) << why;
    EXPECT_EQ(sections.mask, c.mask);
    if (c.mask & NET_ADDRESSES) {
      EXPECT_EQ(sections.at(NET_ADDRESSES), kAddressSection);
    }
  }
  kxchar text[64];
  // The refusal code must also have an entry in the error texts; 64 is the capacity of `text`.
  EXPECT_EQ(QW_GetError(KX_ERR_BROADCAST_ADDRESS, 64, text), 0);
}

class QwDeviceTest : public LinkTest {};

// Runs each command through both interfaces and compares the command number and payload. No
// expected bytes are written down here, so a change made to both sides alike does not fail this
// test.
TEST_F(QwDeviceTest, EachCommandAsItsSdkCounterpart) {
  // The timed cases capture both schedules by reference and hand the same record to either
  // interface, so only the export differs.
  const PowerSchedule power{{1, 0, 1}, {8, 9, 20}, {30, 10, 15}, {12, 11, 23}, {0, 5, 59}};
  const BrightnessSchedule bright{{0, 0, 1}, {6, 7, 18}, {0, 0, 45}, {20, 21, 22}, {0, 0, 30}, {3, 4, 12}};
  const struct {
    const char* name;
    std::function<int(const SimpleCommTarget*)> qw;
    std::function<int(const CommTarget*)> kx;
  } cases[] = {
      {"connection test", [](auto t) { return QW_TestOnline(t); }, [](auto t) { return KX_TestOnline(t); }},
      {"basic info", [](auto t) { return QW_SetBasicInfo(t, 4, 64, 32); },
       [](auto t) { return KX_SetLedBasicInfo(t, 4, 64, 32); }},
      {"OE and DA", [](auto t) { return QW_SetOEDA(t, 0, 7); }, [](auto t) { return KX_SetLedOEDA(t, 0, 7); }},
      {"power", [](auto t) { return QW_PowerOnOff(t, 1); }, [](auto t) { return KX_PowerOnOff(t, 1); }},
      {"timed power", [&](auto t) { return QW_TimePowerOnOff(t, &power); },
       [&](auto t) { return KX_TimePowerOnOff(t, &power); }},
      {"brightness", [](auto t) { return QW_SetBrightness(t, 20); },
       [](auto t) { return KX_BrightnessControl(t, 20); }},
      {"timed brightness", [&](auto t) { return QW_TimeBrightness(t, &bright); },
       [&](auto t) { return KX_TimeBrightnessControl(t, &bright); }},
      {"language", [](auto t) { return QW_SetLanguage(t, 1); }, [](auto t) { return KX_SetLanguage(t, 1); }},
      {"test mode", [](auto t) { return QW_LedTest(t, 3); }, [](auto t) { return KX_LedTest(t, 3); }},
      {"cancel the lock", [](auto t) { return QW_CancelLocker(t); }, [](auto t) { return KX_CancelLocker(t); }},
  };
  // Both targets name card 9, but only the simplified one has its packets' addresses checked.
  const SimpleCommTarget simple = SimpleTcp(sim_.address(), 9);
  CommTarget wide = Target();
  wide.cardAddress = 9;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller().Reset();
    ASSERT_EQ(c.qw(&simple), 0);
    // `auto` makes a copy, so the first result survives the reset before the SDK call.
    const auto qw = controller().Transfers();
    EXPECT_EQ(CardAddresses(controller()), std::vector<int>(controller().PacketCount(), 9));
    controller().Reset();
    ASSERT_EQ(c.kx(&wide), 0);
    const auto kx = controller().Transfers();
    ASSERT_EQ(qw.size(), 1u);
    ASSERT_EQ(kx.size(), 1u);
    EXPECT_EQ(qw[0].command, kx[0].command);
    EXPECT_EQ(qw[0].payload, kx[0].payload);
  }
  // The clock commands carry the PC's time; the lock falls due at second 0.
  controller().Reset();
  ASSERT_EQ(QW_AdjustTime(&simple), 0);
  ASSERT_EQ(QW_TimeLocker(&simple, 2025, 12, 31, 23, 59), 0);
  const auto sent = Payloads(controller(), tivrel::CMD_SET_PARAMS);
  ASSERT_EQ(sent.size(), 2u);
  // 8 bytes of header and 7 of time. Only the length and the section bit are checked, since the
  // time itself changes from run to run.
  EXPECT_EQ(sent[0].size(), 15u);
  EXPECT_EQ(sent[0][0], SECTION_TIME);
  ASSERT_EQ(sent[1].size(), 23u);
  // The lock section is a flag byte, the PC's time and the due time, so the due time starts at 8 +
  // 1 + 7 = 16. E9 07 is 2025 with the low byte first, then 12, 31, 23, 59 and second 0.
  EXPECT_EQ(std::vector<uint8_t>(sent[1].begin() + 16, sent[1].end()), Hex("E9 07 0C 1F 17 3B 00"));
}

// The other arguments are mostly plausible values, so the missing target is what gets refused. For
// the two sends the program is missing as well.
TEST(QwDeviceCalls, NoTargetIsAnInvalidArgument) {
  const PowerSchedule power{};
  const BrightnessSchedule bright{};
  const std::function<int()> calls[] = {
      [] { return QW_TestOnline(nullptr); },
      [] { return QW_SetBasicInfo(nullptr, 1, 64, 32); },
      [] { return QW_SetOEDA(nullptr, 0, 0); },
      [] { return QW_AdjustTime(nullptr); },
      [] { return QW_PowerOnOff(nullptr, 0); },
      [&] { return QW_TimePowerOnOff(nullptr, &power); },
      [] { return QW_SetBrightness(nullptr, 3); },
      [&] { return QW_TimeBrightness(nullptr, &bright); },
      [] { return QW_SetLanguage(nullptr, 0); },
      [] { return QW_LedTest(nullptr, 0); },
      [] { return QW_TimeLocker(nullptr, 2025, 1, 1, 0, 0); },
      [] { return QW_CancelLocker(nullptr); },
      [] { return QW_Send(nullptr, nullptr); },
      [] { return QW_TcpSend(nullptr, nullptr); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(calls[i](), KX_ERR_INVALID_ARGUMENT) << i;
  // A record the SDK export needs stays needed.
  SimpleCommTarget none{};
  // A target without a link lets a valid call succeed, as the last line shows, so the errors in
  // between can only come from the missing records.
  none.linkType = LINK_NONE;
  EXPECT_EQ(QW_TimePowerOnOff(&none, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QW_TimeBrightness(&none, nullptr), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(QW_PowerOnOff(&none, 0), 0);
}

class QwSendTest : public send_test::SendTest {};

// Builds a one-area program through the simplified calls and sends it without a separate generate
// call. The received bytes are compared with the set's own data, then decoded to look at the
// picture.
TEST_F(QwSendTest, TcpSendDeliversAGeneratedTextProgramWithCardAddressOne) {
  StartTcp(1);
  ProgramSet* set = QW_CreateProgram(64, 16, 1);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(QW_AddProgram(set, 1, 10, 1), 0);
  ASSERT_EQ(QW_AddImageTextArea2(set, 1, 1, 0, 0, 64, 16, 0), 0);
  ASSERT_EQ(QW_AddStaticTextToImageTextArea(set, 1, 1, 0, u"HI", nullptr, 5, 0, 0), 0);
  const std::u16string address = tivrel_test::Wide(tcp_[0]->address());
  // Sent from a thread that ends here: Qt keeps a record of each thread that
  // pumps its events while the library waits, until that thread ends.
  int rc = -1;
  // The join must precede the check of `rc`: the thread writes it and uses `address` by reference.
  // Starting at -1 keeps an unset result from passing as success.
  std::thread([&] { rc = QW_TcpSend(address.c_str(), set); }).join();
  ASSERT_EQ(rc, 0);

  sim::Controller& c = tcp_[0]->controller();
  const auto sent = Payloads(c, tivrel::CMD_SEND_PROGRAM);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Bytes(set));
  // `QW_TcpSend` takes no card address, so each packet must carry the default 1.
  EXPECT_EQ(CardAddresses(c), std::vector<int>(c.PacketCount(), 1));

  sim::ProgramData data;
  std::string why;
  ASSERT_TRUE(sim::DecodeProgramData(sent[0].data(), sent[0].size(), data, &why)) << why;
  ASSERT_EQ(data.programs.size(), 1u);
  ASSERT_EQ(data.programs[0].areas.size(), 1u);
  const auto& pages = data.programs[0].areas[0].pages;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].effect, 1);
  EXPECT_EQ(pages[0].speed, 1);
  EXPECT_EQ(pages[0].delay, 5);
  // "HI" in red, left-aligned: lit pixels at the left, none at the right.
  const sim::Picture& p = pages[0].picture;
  // Counts lit pixels on either side of column 32, the middle of the 64-pixel area. The left side
  // only has a lower bound because the exact number depends on how the font is drawn; the right
  // side must be fully dark.
  int left = 0, right = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) (x < 32 ? left : right) += p.lit(x, y);
  EXPECT_GT(left, 20);
  EXPECT_EQ(right, 0);
  // The expected result is 1, unlike the other calls in this test, which return 0.
  EXPECT_EQ(QW_DeleteProgram(set), 1);
}

// Sends to one target, then a set per target, then one set to all. The controllers are not reset
// in between, so each check takes the last payload received.
TEST_F(QwSendTest, SendsToOneAndToManyTargets) {
  StartTcp(2);
  ProgramSet* a = MakeSet(u"qw_a", 300);
  ProgramSet* b = MakeSet(u"qw_b", 500);
  SimpleCommTarget targets[3] = {SimpleTcp(tcp_[0]->address(), 5), SimpleTcp(tcp_[1]->address(), 6), {}};
  targets[2].linkType = LINK_NONE;  // program sends refuse it

  ASSERT_EQ(QW_Send(&targets[0], a), 0);
  EXPECT_EQ(Payloads(tcp_[0]->controller(), tivrel::CMD_SEND_PROGRAM).back(), ProgramFile("qw_a"));
  EXPECT_EQ(CardAddresses(tcp_[0]->controller()), std::vector<int>(tcp_[0]->controller().PacketCount(), 5));

  ProgramSet* sets[3] = {a, b, a};
  // 9 is none of the expected results, so an entry that was never written shows up.
  int results[3] = {9, 9, 9};
  // The call returns 0 although the third target fails with -37. Failures of single targets are
  // reported in `results` only and do not keep the others from being served.
  EXPECT_EQ(QW_MultiSend(targets, sets, results, 3), 0);
  EXPECT_EQ(std::vector<int>(results, results + 3), (std::vector<int>{0, 0, -37}));
  EXPECT_EQ(Payloads(tcp_[1]->controller(), tivrel::CMD_SEND_PROGRAM).back(), ProgramFile("qw_b"));

  int one[3] = {9, 9, 9};
  EXPECT_EQ(QW_MultiSendOne(targets, b, one, 3), 0);
  EXPECT_EQ(std::vector<int>(one, one + 3), (std::vector<int>{0, 0, -37}));
  // The last payload here was `qw_a` before this call, so finding `qw_b` proves that a new
  // transfer took place.
  EXPECT_EQ(Payloads(tcp_[0]->controller(), tivrel::CMD_SEND_PROGRAM).back(), ProgramFile("qw_b"));
  EXPECT_EQ(CardAddresses(tcp_[1]->controller()), std::vector<int>(tcp_[1]->controller().PacketCount(), 6));

  // No targets: every result says so, as the SDK export does; none at all: nothing to do.
  int none[2] = {9, 9};
  EXPECT_EQ(QW_MultiSend(nullptr, sets, none, 2), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(std::vector<int>(none, none + 2), (std::vector<int>{KX_ERR_INVALID_ARGUMENT, KX_ERR_INVALID_ARGUMENT}));
  // With a count of 0 neither array is looked at, so null results are accepted.
  EXPECT_EQ(QW_MultiSendOne(targets, a, nullptr, 0), 0);
  // Sending does not take over the sets; they were reused for several sends and are released here.
  KX_DeleteProgram(a);
  KX_DeleteProgram(b);
}

}  // namespace
