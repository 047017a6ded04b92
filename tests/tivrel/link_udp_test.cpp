// The UDP broadcast link and the controller search. Everything that sends a
// datagram runs inside two network namespaces that the test makes: the PC's,
// whose only adapters are veth ends a0, a1, … (10.9.k.1/24), and the
// controllers', which holds their peers b0, b1, … (10.9.k.2/24 and more) and
// the simulators. Nothing can leave them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>

#include "device_fixture.h"
#include "link/udp_link.h"
#include "link_fixture.h"
#include "netns.h"
#include "platform/adapters.h"
#include "tivrel_cxx.h"
#include "udp_simulator.h"

using namespace link_test;
using device_test::Hex;
using sim::Fault;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;

namespace {

std::string Address(int adapter, int host) { return "10.9." + std::to_string(adapter) + "." + std::to_string(host); }

// The data of a search reply (status first), worked out from the layout.
// A full-colour controller "KX-N5V" with MAC 00-11-22-33-44-55.
const std::vector<uint8_t> kFullColorReply = Hex(
    "01000000"                          // status
    "4B582D4E3556 00000000000000000000" // name "KX-N5V"
    "01050700"                          // serial: code 1, card 5, extra 7
    "0002 2000 03 0000"                 // basic: 512 x 32, colour 3
    "01001008 000000000000000000000000" // OE/DA: 1, 0, module 16 x 8
    "0406010000000210"                  // scan: route 4, HanXu 6, RG 1, type 2, data height 16
    "C0A80163 FFFFFF00 C0A80101 001122334455"  // network
    "3412 7856"                         // net values
    "0A000005 1027 09 FF 0B 0C"         // second address
    "030102 00 01 2A 2B 00000000"       // full colour: 3 1 2, HanXu flag 1, 42, 43
    "0E 04 00 0500 0600 03 00000000");  // advanced: clock 14, x4, gray 0, 5, 6, mode 3

// A controller whose name has no N: its full-colour and advanced bytes are
// not taken.
std::vector<uint8_t> SingleColorReply(const std::string& macHex) {
  return Hex("01000000"
             "4B582D4D3237 00000000000000000000"  // "KX-M27"
             "02010000"
             "8000 1000 01 0000"
             "00010000 000000000000000000000000"
             "0100000000000000"
             "0A000063 FF000000 0A000001" + macHex +
             "0000 0000"
             "00000000 0000 00 00 00 00"
             "050403 00 01 07 07 00000000"
             "20 08 09 0900 0900 05 00000000");
}

CommTarget UdpTarget() {
  CommTarget t{};
  t.linkType = LINK_UDP;
  t.cardAddress = 1;
  return t;
}

std::u16string Text(const kxchar* field, size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n && field[i]; ++i) s.push_back(field[i]);
  return s;
}

// The PC and the controllers, each in a namespace of its own.
class UdpLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = !pc_.ok() ? pc_.error() : controllers_.error();
    if (!pc_.ok() || !controllers_.ok()) {
      // CI runs as root and must run these; elsewhere they need root.
      if (std::getenv("CI")) FAIL() << why;
      GTEST_SKIP() << "no network namespace to broadcast in: " << why;
    }
    tivrel::g_lastUdpAdapter.store(0);
  }

  // Adapters a0 .. a(n-1) on the PC, each wired to its peer bk on the
  // controllers' side; up lists the peers whose cable is plugged in.
  void MakeAdapters(int n) {
    std::string out;
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(pc_.WireTo(controllers_, "a" + std::to_string(k), Address(k, 1), "b" + std::to_string(k),
                             {Address(k, 2), Address(k, 3), Address(k, 4)}, &out))
          << out;
    }
    pc_.Run([&] {
      const auto adapters = plat::LocalIpv4Adapters();
      ASSERT_EQ(adapters.size(), size_t(n)) << "the PC sees only the test's adapters";
      for (int k = 0; k < n; ++k) EXPECT_EQ(plat::FormatIPv4(adapters[k].address), Address(k, 1));
    });
  }

  // Starts a simulator on the controllers' side.
  void Start(sim::UdpSimulator& s, const std::string& device = {}, const std::string& answerFrom = {}) {
    controllers_.Run([&] {
      std::string why;
      ASSERT_TRUE(s.Start(sim::UdpOptions{"0.0.0.0", sim::kBroadcastPort, device, answerFrom}, &why)) << why;
    });
  }

  // Runs the body on the PC.
  void OnPc(const std::function<void()>& body) { ASSERT_TRUE(pc_.Run(body)); }

  static void AnswerSearch(sim::Controller& c, std::vector<uint8_t> data) {
    c.SetReplyData([data](const sim::Packet& p) -> std::optional<std::vector<uint8_t>> {
      if (p.command == tivrel::CMD_QUERY) return data;
      return std::nullopt;
    });
  }

  static int Send(const CommTarget& t, const std::vector<uint8_t>& payload) {
    return tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_SEND_PROGRAM, payload.data(), payload.size(), 0, 1);
  }

  sim::NetNamespace pc_, controllers_;
};

std::vector<std::pair<std::string, uint32_t>> PeersAndBlocks(const sim::Controller& c) {
  std::vector<std::pair<std::string, uint32_t>> v;
  for (const auto& p : c.Packets()) v.emplace_back(p.peer.substr(0, p.peer.find(':')), p.blockIndex);
  return v;
}

TEST_F(UdpLinkTest, FailsOverToTheAdapterThatReachesTheController) {
  MakeAdapters(3);
  // A listener that hears every adapter and never answers, and the
  // controller, reached through the third adapter only.
  sim::UdpSimulator listener, controller;
  listener.controller().AddFault({0, FaultKind::Silence});
  Start(listener);
  Start(controller, "b2");
  const auto payload = Pattern(1100);
  OnPc([&] {
    Recorder recorder;
    CommTarget t = UdpTarget();
    recorder.Attach(t);
    const auto start = Clock::now();
    EXPECT_EQ(Send(t, payload), 0);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(3500)) << "two 2-second time-outs";
    EXPECT_EQ(tivrel::g_lastUdpAdapter.load(), 2);
    ASSERT_TRUE(listener.controller().WaitForPackets(5, 2000));
    using PB = std::vector<std::pair<std::string, uint32_t>>;
    EXPECT_EQ(PeersAndBlocks(listener.controller()),
              (PB{{Address(0, 1), 0}, {Address(1, 1), 0}, {Address(2, 1), 0}, {Address(2, 1), 1}, {Address(2, 1), 2}}))
        << "each adapter starts again at block 0";
    EXPECT_EQ(BlocksSeen(controller.controller()), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(controller.controller().Payload(tivrel::CMD_SEND_PROGRAM), payload);
    Tivrel_DispatchMessages();
    EXPECT_EQ(recorder.Progress(), (std::vector<intptr_t>{33, 66, 100}));

    // The next transfer starts on the adapter that answered.
    listener.controller().Reset();
    EXPECT_EQ(Send(t, Pattern(600)), 0);
    ASSERT_TRUE(listener.controller().WaitForPackets(2, 2000));
    EXPECT_EQ(PeersAndBlocks(listener.controller()), (PB{{Address(2, 1), 0}, {Address(2, 1), 1}}));
  });
}

TEST_F(UdpLinkTest, TakesRepliesOnlyFromTheFirstController) {
  MakeAdapters(1);
  // Both hear the broadcast. The first answers block 0 at once and block 1
  // late; the other answers block 0 late and block 1 at once, busy, so its
  // answers arrive while the link waits for the first one's.
  sim::UdpSimulator first, other;
  first.controller().AddFault({1, FaultKind::Slow, 150});
  other.controller().SetStatus(0xDAA3);
  other.controller().AddFault({0, FaultKind::Slow, 60});
  Start(first, {}, Address(0, 2));
  Start(other, {}, Address(0, 3));
  const auto payload = Pattern(1500);
  OnPc([&] {
    EXPECT_EQ(Send(UdpTarget(), payload), 0);
    EXPECT_EQ(first.controller().Payload(tivrel::CMD_SEND_PROGRAM), payload);
  });
}

TEST_F(UdpLinkTest, ResultsOfTheControllersAnswers) {
  MakeAdapters(1);
  sim::UdpSimulator s;
  Start(s);
  const struct {
    const char* name;
    std::vector<Fault> faults;
    int result;
    uint32_t status = 1;
  } cases[] = {
      {"status 1", {}, 0},
      {"status 0", {}, 0, 0},
      {"a controller status", {{1, FaultKind::Status, 0xDAB5}}, 55989},
      {"wrong magic", {{1, FaultKind::BadMagic}}, -6},
      {"27 bytes", {{0, FaultKind::Short, 27}}, -6},
      {"a reply longer than the link keeps", {{0, FaultKind::Long, 700}}, 0},
      {"no answer on the only adapter", {{1, FaultKind::Silence}}, -102},
  };
  OnPc([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      s.controller().Reset();
      s.controller().SetStatus(c.status);
      for (const auto& f : c.faults) s.controller().AddFault(f);
      EXPECT_EQ(Send(UdpTarget(), Pattern(1100)), c.result);
    }
    // A reply the caller asked for arrives in the caller's buffer.
    s.controller().Reset();
    s.controller().SetStatus(1);
    AnswerSearch(s.controller(), Hex("01000000 4B582D4E"));
    uint8_t reply[64] = {};
    int length = sizeof reply;
    const CommTarget t = UdpTarget();
    const uint8_t mask[8] = {0x03};
    EXPECT_EQ(tivrel::SendCommand(reply, &length, &t, tivrel::CMD_QUERY, mask, 8, 1, 1), 0);
    EXPECT_EQ(length, 32);
    EXPECT_EQ(std::vector<uint8_t>(reply + 20, reply + 28), Hex("01000000 4B582D4E"));
  });
}

TEST_F(UdpLinkTest, AdaptersAreTheUpIpv4OnesOtherThanLoopback) {
  MakeAdapters(2);
  std::string out;
  ASSERT_TRUE(pc_.Ip({"link", "set", "lo", "up"}, &out)) << out;
  ASSERT_TRUE(pc_.Ip({"addr", "add", "10.9.0.7/24", "dev", "a0"}, &out)) << out;
  ASSERT_TRUE(pc_.Ip({"link", "set", "a1", "down"}, &out)) << out;
  OnPc([&] {
    std::vector<std::string> seen;
    for (const auto& a : plat::LocalIpv4Adapters())
      seen.push_back(a.name + " " + plat::FormatIPv4(a.address) + "/" + plat::FormatIPv4(a.netmask));
    EXPECT_EQ(seen, (std::vector<std::string>{"a0 10.9.0.1/255.255.255.0", "a0 10.9.0.7/255.255.255.0"}));
  });
}

TEST_F(UdpLinkTest, NoAdapter) {
  OnPc([&] {
    EXPECT_EQ(Send(UdpTarget(), Pattern(10)), -104);
    LedSettingInfo records[2];
    int count = 7;
    EXPECT_EQ(KX_SearchLed(records, 2, &count), 0);
    EXPECT_EQ(count, 0);
  });
}

TEST_F(UdpLinkTest, SearchListsEachControllerOnce) {
  MakeAdapters(2);
  // One controller heard on both adapters (the same MAC twice), and one on
  // the second adapter only.
  sim::UdpSimulator fullColor, singleColor;
  AnswerSearch(fullColor.controller(), kFullColorReply);
  AnswerSearch(singleColor.controller(), SingleColorReply("001122334466"));
  Start(fullColor);
  Start(singleColor, "b1", Address(1, 3));
  OnPc([&] {
    LedSettingList* list = KX_CreateLedSettingList();
    ASSERT_EQ(KX_SearchLedToList(list), 0);
    ASSERT_EQ(KX_GetLedSettingListCount(list), 2);
    LedSettingInfo a, b;
    ASSERT_EQ(KX_GetLedSettingListItem(list, 0, &a), 0);
    ASSERT_EQ(KX_GetLedSettingListItem(list, 1, &b), 0);
    EXPECT_EQ(KX_GetLedSettingListItem(list, 2, &b), -1);
    EXPECT_EQ(KX_DeleteLedSettingList(list), 0);
    EXPECT_EQ(KX_GetLedSettingListCount(list), -1) << "a deleted list is refused";

    // Section by section, as the reply's bytes above give them.
    using Ints = std::vector<int>;
    EXPECT_EQ(Text(a.name, 16), u"KX-N5V");
    EXPECT_EQ((Ints{a.baudRate, a.cardAddress, a.serialExtra}), (Ints{115200, 5, 7}));
    EXPECT_EQ((Ints{a.width, a.height, a.colorType}), (Ints{512, 32, 3}));
    EXPECT_EQ((Ints{a.oePolarity, a.dataPolarity, a.moduleWidth, a.moduleHeight}), (Ints{1, 0, 16, 8}));
    EXPECT_EQ((Ints{a.routeValue, a.hanXuCode, a.redGreenExchange, a.scanType, a.dataHeight}), (Ints{4, 6, 1, 2, 16}));
    EXPECT_EQ(Text(a.ipAddress, 16) + u" " + Text(a.subnetMask, 16) + u" " + Text(a.gateway, 16),
              u"192.168.1.99 255.255.255.0 192.168.1.1");
    EXPECT_EQ(Text(a.macAddress, 18), u"00-11-22-33-44-55");
    EXPECT_EQ((Ints{a.netValue1, a.netValue2}), (Ints{0x1234, 0x5678}));
    EXPECT_EQ(Text(a.secondAddress, 16), u"10.0.0.5");
    EXPECT_EQ((Ints{a.secondValue, a.secondByte1, a.secondByte2, a.secondByte3}), (Ints{10000, 9, 12, 11}));
    EXPECT_EQ((Ints{a.rgbOrder, a.hanXuFlag, a.fullColorParam1, a.fullColorParam2}), (Ints{3, 1, 42, 43}));
    // A wire gray level of 0 gives 0.
    EXPECT_EQ((Ints{a.clockRate, a.refreshRate, a.grayLevel, a.hsBlanking, a.oeBlanking, a.grayMode}),
              (Ints{14, 2, 0, 5, 6, 2}));

    EXPECT_EQ(Text(b.name, 16), u"KX-M27");
    EXPECT_EQ(Text(b.macAddress, 18), u"00-11-22-33-44-66");
    EXPECT_EQ((Ints{b.baudRate, b.width}), (Ints{57600, 128}));
    // Not the full-colour family: the defaults, whatever the reply carries.
    EXPECT_EQ((Ints{b.clockRate, b.grayLevel, b.grayMode, b.hsBlanking, b.oeBlanking}), (Ints{14, 7, 1, 3, 3}));
    EXPECT_EQ((Ints{b.rgbOrder, b.hanXuFlag, b.fullColorParam1, b.fullColorParam2, b.refreshRate}), Ints(5, 0));

    // The C++ form appends only controllers the caller's list does not hold.
    std::list<LedSettingInfo> known{b};
    EXPECT_EQ(KX_SearchLedToList(known), 0);
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(Text(known.back().name, 16), u"KX-N5V");
  });
  // The request, byte for byte, on each adapter.
  const auto packets = fullColor.controller().Packets();
  ASSERT_GE(packets.size(), 2u);
  EXPECT_EQ(packets[0].raw, Hex("55AA0000 01 01 00A3 0000 00000000 08000000 0800 BF030000 03000000 00000D0A"));
  EXPECT_EQ(packets[0].peer.substr(0, packets[0].peer.find(':')), Address(0, 1));
  EXPECT_EQ(packets[1].peer.substr(0, packets[1].peer.find(':')), Address(1, 1));
}

TEST_F(UdpLinkTest, SearchWithoutControllers) {
  MakeAdapters(1);
  OnPc([&] {
    LedSettingInfo records[4];
    int count = -1;
    EXPECT_EQ(KX_SearchLed(records, 4, &count), 0);
    EXPECT_EQ(count, 0);
  });
}

TEST_F(UdpLinkTest, ACrowdedAndChattyNetworkCannotHoldTheSearch) {
  MakeAdapters(1);
  // One sender answers with far more controllers than a search lists (and a
  // few datagrams that are no replies); another keeps answering long after.
  sim::UdpSimulator crowd, chatter;
  crowd.SetFollowUps(
      [](const sim::Packet& request) {
        std::vector<std::vector<uint8_t>> out{Hex("55AA0000"), Hex("55AB0000 0000000000000000000000000000000000000000")};
        for (int i = 0; i < KX_SEARCH_MAX_RECORDS + 40; ++i) {
          char mac[16];
          std::snprintf(mac, sizeof mac, "02000000%04X", i);
          out.push_back(sim::Controller::MakeReply(request, SingleColorReply(mac)));
        }
        return out;
      },
      1);
  chatter.SetFollowUps(
      [](const sim::Packet& request) {
        return std::vector<std::vector<uint8_t>>(2000, sim::Controller::MakeReply(request, kFullColorReply));
      },
      5);
  Start(crowd, {}, Address(0, 2));
  Start(chatter, {}, Address(0, 3));
  OnPc([&] {
    LedSettingList* list = KX_CreateLedSettingList();
    const auto start = Clock::now();
    EXPECT_EQ(KX_SearchLedToList(list), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(tivrel::kSearchAdapterDeadlineMs + 3000))
        << "the adapter's deadline ends it while datagrams still arrive";
    EXPECT_EQ(KX_GetLedSettingListCount(list), KX_SEARCH_MAX_RECORDS);
    KX_DeleteLedSettingList(list);
  });
}

// Parsing alone: replies shorter than the layout, and names that need care.
TEST(SearchReply, ShortRepliesAndNames) {
  const auto full = sim::Controller::MakeReply(sim::Packet{}, kFullColorReply);
  struct Case {
    const char* name;
    std::vector<uint8_t> reply;
    std::u16string text, mac;
    int width, clockRate;
  };
  std::vector<uint8_t> controlName = full;
  std::copy_n(Hex("4B0158 2D4E3132 3334353637383941 42").begin(), 16, controlName.begin() + 24);
  const Case cases[] = {
      {"28 bytes: nothing but the defaults", Hex("55AA0000 00000000000000000000000000000000 01000000 00000D0A"), u"",
       u"", 0, 14},
      {"ends inside the network section: no MAC",
       std::vector<uint8_t>(full.begin(), full.begin() + 20 + 60), u"KX-N5V", u"", 512, 0},
      {"ends before the full-colour section", std::vector<uint8_t>(full.begin(), full.begin() + 20 + 87), u"KX-N5V",
       u"00-11-22-33-44-55", 512, 0},
      {"a name of 16 bytes with a control character", controlName, u"K?X-N123456789A", u"00-11-22-33-44-55", 512,
       14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LedSettingInfo r{};
    tivrel::ParseSearchReply(c.reply.data(), c.reply.size(), r);
    EXPECT_EQ(Text(r.name, 16), c.text);
    EXPECT_EQ(r.name[15], 0) << "terminated";
    EXPECT_EQ(Text(r.macAddress, 18), c.mac);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.clockRate, c.clockRate);
  }
}

TEST(SearchReply, ListHandlesTheLibraryDidNotMake) {
  LedSettingInfo r;
  auto* fake = reinterpret_cast<LedSettingList*>(&r);
  EXPECT_EQ(KX_GetLedSettingListCount(fake), -1);
  EXPECT_EQ(KX_GetLedSettingListItem(fake, 0, &r), -1);
  EXPECT_EQ(KX_DeleteLedSettingList(fake), -1);
  EXPECT_EQ(KX_SearchLedToList(fake), -1) << "refused before anything is sent";
  EXPECT_EQ(KX_SearchLedToList(static_cast<LedSettingList*>(nullptr)), -1);
  EXPECT_EQ(KX_SearchLed(nullptr, 0, nullptr), KX_ERR_INVALID_ARGUMENT);
}

}  // namespace
