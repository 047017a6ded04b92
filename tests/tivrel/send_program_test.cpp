// Program sends: KX_Send and the multi-target exports against TCP
// simulators, a serial simulator on a pseudo-terminal and a USB-disk folder.
// What each target is posted and in which order, the result arrays, shared
// and failing generations, cancelling, and workers that cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "link/multi_send.h"
#include "send_fixture.h"
#include "usb_disk.h"

using namespace send_test;
using device_test::Payloads;
using Many = std::vector<std::vector<uint8_t>>;

namespace {

class SendProgramTest : public SendTest {};

TEST_F(SendProgramTest, MultiSendToNetworkSerialAndUsbTargets) {
  StartTcp(2);
  StartSerial();
  ProgramSet* set = MakeSet(u"multi", 3000);
  CommTarget targets[4] = {Tcp(0), Serial(), Usb(), Tcp(1)};
  for (int i = 0; i < 4; ++i) recorder_.Attach(targets[i], i);
  ProgramSet* sets[4] = {set, set, set, set};
  int results[4] = {9, 9, 9, 9};
  ASSERT_EQ(KX_MultiSend(targets, sets, results, 4), 0);

  EXPECT_EQ(std::vector<int>(results, results + 4), (std::vector<int>{0, 0, -37, 0}));
  auto events = EventsByTarget();
  EXPECT_TRUE(IsProgramSend(events[0], 0));
  EXPECT_TRUE(IsProgramSend(events[1], 0));
  EXPECT_EQ(events[2], (std::vector<Event>{{false, -37}}));
  EXPECT_TRUE(IsProgramSend(events[3], 0));
  for (const auto& m : recorder_.messages) EXPECT_EQ(m.thread, std::this_thread::get_id());

  const auto file = ProgramFile("multi");
  ASSERT_EQ(file.size(), 3000u + 79u);
  EXPECT_EQ(Payloads(tcp_[0]->controller(), tivrel::CMD_SEND_PROGRAM), Many{file});
  EXPECT_EQ(Payloads(tcp_[1]->controller(), tivrel::CMD_SEND_PROGRAM), Many{file});
  EXPECT_EQ(Payloads(serial_.controller(), tivrel::CMD_SEND_PROGRAM), Many{file});
  EXPECT_TRUE(sim::ReadUsbDisk(UsbRoot().string()).files.empty());
  EXPECT_EQ(g_renders.load(), 1) << "one set is rendered once";
  EXPECT_EQ(KX_IsProgramChanged(set), PROGRAM_GENERATED);
  KX_DeleteProgram(set);
}

TEST_F(SendProgramTest, MultiSendOneGivesEveryTargetTheSameData) {
  StartTcp(3);
  StartSerial();
  ProgramSet* set = MakeSet(u"one", 1500);
  CommTarget targets[5] = {Tcp(0), Tcp(1), Serial(), Tcp(2), Serial()};
  for (int i = 0; i < 5; ++i) recorder_.Attach(targets[i], i);
  int results[5];
  ASSERT_EQ(KX_MultiSendOne(targets, set, results, 5), 0);
  EXPECT_EQ(std::vector<int>(results, results + 5), std::vector<int>(5, 0));
  const auto file = ProgramFile("one");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Payloads(tcp_[size_t(i)]->controller(), tivrel::CMD_SEND_PROGRAM), Many{file});
  EXPECT_EQ(Payloads(serial_.controller(), tivrel::CMD_SEND_PROGRAM), (Many{file, file}))
      << "the serial targets one after the other";
  auto events = EventsByTarget();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(IsProgramSend(events[uintptr_t(i)], 0)) << i;
  EXPECT_EQ(g_renders.load(), 1);
  KX_DeleteProgram(set);
}

TEST_F(SendProgramTest, RefusedTargetsAndSets) {
  StartTcp(1);
  ProgramSet* good = MakeSet(u"good");
  ProgramSet* gone = MakeSet(u"gone");
  KX_DeleteProgram(gone);
  const struct {
    const char* name;
    CommTarget target;
    ProgramSet* set;
    std::vector<Event> events;  // empty: a whole program send with this result
    int result;
  } cases[] = {
      {"UDP broadcast", Of(LINK_UDP), good, {{false, -37}}, -37},
      {"USB disk", Usb(), good, {{false, -37}}, -37},
      {"no link", Of(LINK_NONE), good, {{false, -37}}, -37},
      {"a link type above the known ones", Of(7), good, {{false, -37}}, -37},
      {"a negative link type", Of(-1), good, {{false, -1001}, {false, -1000}, {false, -15}}, -15},
      {"a null set", Tcp(0), nullptr, {{false, -1}}, -1},
      {"the debug heap's pattern", Tcp(0), reinterpret_cast<ProgramSet*>(uintptr_t(0xCCCCCCCC)), {{false, -1}}, -1},
      {"a deleted set", Tcp(0), gone, {{false, -1}}, -1},
      {"a good set", Tcp(0), good, {}, 0},
  };
  std::vector<CommTarget> targets;
  std::vector<ProgramSet*> sets;
  for (const auto& c : cases) {
    targets.push_back(c.target);
    recorder_.Attach(targets.back(), targets.size() - 1);
    sets.push_back(c.set);
  }
  std::vector<int> results(targets.size());
  ASSERT_EQ(KX_MultiSend(targets.data(), sets.data(), results.data(), int(targets.size())), 0);
  auto events = EventsByTarget();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(results[i], cases[i].result);
    if (cases[i].events.empty())
      EXPECT_TRUE(IsProgramSend(events[i], cases[i].result));
    else
      EXPECT_EQ(events[i], cases[i].events);
  }
  EXPECT_EQ(Payloads(tcp_[0]->controller(), tivrel::CMD_SEND_PROGRAM).size(), 1u);
  KX_DeleteProgram(good);
}

TEST_F(SendProgramTest, GenerationFailuresReachEveryTargetOfTheSet) {
  StartTcp(2);
  StartSerial();
  ProgramSet* failing = MakeSet(u"failing");
  ProgramSet* good = MakeSet(u"fine", 1000, 96);
  int results[4];
  {
    tivrel::ScopedRenderer<tivrel::ItemRenderer> fail{tivrel::Renderers().effect, &RenderFailing};
    CommTarget targets[3] = {Tcp(0), Serial(), Tcp(1)};
    for (int i = 0; i < 3; ++i) recorder_.Attach(targets[i], i);
    ASSERT_EQ(KX_MultiSendOne(targets, failing, results, 3), 0);
  }
  EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, -16));
  auto events = EventsByTarget();
  for (uintptr_t i = 0; i < 3; ++i) EXPECT_EQ(events[i], (std::vector<Event>{{false, -1001}, {false, -16}})) << i;
  EXPECT_EQ(tcp_[0]->controller().PacketCount() + tcp_[1]->controller().PacketCount() +
                serial_.controller().PacketCount(),
            0u);
  EXPECT_EQ(KX_IsProgramChanged(failing), PROGRAM_CHANGED);

  // One target's failure does not stop the others: the narrow set fails.
  g_renders = 0;
  tivrel::ScopedRenderer<tivrel::ItemRenderer> narrowFails{
      tivrel::Renderers().effect,
      [](tivrel::ImageTextItem& item, const tivrel::InclusiveRect& r, const tivrel::GenContext& ctx) {
        return ctx.width == 64 ? RenderFailing(item, r, ctx) : RenderBulk(item, r, ctx);
      }};
  CommTarget two[2] = {Tcp(0), Tcp(1)};
  ProgramSet* sets[2] = {failing, good};
  ASSERT_EQ(KX_MultiSend(two, sets, results, 2), 0);
  EXPECT_EQ(results[0], -16);
  EXPECT_EQ(results[1], 0);
  KX_DeleteProgram(failing);
  KX_DeleteProgram(good);
}

TEST_F(SendProgramTest, AControllerStatusEqualToThePendingMarkerEndsTheWait) {
  StartTcp(1);
  StartSerial();
  tcp_[0]->controller().SetStatus(tivrel::RESULT_PENDING);
  serial_.controller().SetStatus(tivrel::RESULT_PENDING);
  ProgramSet* set = MakeSet(u"pending");
  CommTarget targets[2] = {Tcp(0), Serial()};
  int results[2];
  ASSERT_EQ(KX_MultiSendOne(targets, set, results, 2), 0);
  EXPECT_EQ(results[0], tivrel::RESULT_PENDING);
  EXPECT_EQ(results[1], tivrel::RESULT_PENDING);
  KX_DeleteProgram(set);
}

TEST_F(SendProgramTest, WorkersThatCannotStartFillTheirSlots) {
  StartTcp(1);
  StartSerial();
  ProgramSet* set = MakeSet(u"nothread");
  tivrel::WorkerStarter saved = tivrel::StartWorker();
  tivrel::StartWorker() = [](std::thread&, std::function<void()>) { return false; };
  CommTarget targets[3] = {Tcp(0), Serial(), Serial()};
  for (int i = 0; i < 3; ++i) recorder_.Attach(targets[i], i);
  int results[3];
  const int rc = KX_MultiSendOne(targets, set, results, 3);
  tivrel::StartWorker() = saved;
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, KX_ERR_NO_WORKER));
  auto events = EventsByTarget();
  for (uintptr_t i = 0; i < 3; ++i) EXPECT_EQ(events[i], (std::vector<Event>{{false, KX_ERR_NO_WORKER}})) << i;
  KX_DeleteProgram(set);
}

TEST_F(SendProgramTest, CancelStopsEveryRunningTransfer) {
  StartTcp(2);
  StartSerial();
  for (uint64_t i = 0; i < 300; ++i) serial_.controller().AddFault({i, sim::FaultKind::Slow, 5});
  ProgramSet* set = MakeSet(u"cancel", 200 * 512);  // a few seconds per target
  CommTarget targets[3] = {Tcp(0), Serial(), Tcp(1)};
  for (int i = 0; i < 3; ++i) recorder_.Attach(targets[i], i);
  // Cancel from the caller's own message handler once all transfers run.
  static bool s_cancelled;
  s_cancelled = false;
  recorder_.onMessage = [](link_test::Recorder& r, const link_test::Recorder::Message&) {
    bool running[3] = {false, false, false};
    for (const auto& m : r.messages)
      if (m.message == kProgressMessage && m.wParam < 3) running[m.wParam] = true;
    if (running[0] && running[1] && running[2] && !s_cancelled) {
      s_cancelled = true;
      KX_CancelSend();
    }
  };
  int results[3];
  ASSERT_EQ(KX_MultiSendOne(targets, set, results, 3), 0);
  EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, -38));
  for (sim::Controller* c : {&tcp_[0]->controller(), &tcp_[1]->controller(), &serial_.controller()}) {
    EXPECT_TRUE(Payloads(*c, tivrel::CMD_SEND_PROGRAM).empty()) << "stopped before its last block";
  }
  serial_.controller().Reset();

  // The cancel concerned those transfers only.
  recorder_.onMessage = nullptr;
  g_pageBytes = 1000;
  ProgramSet* next = MakeSet(u"after");
  ASSERT_EQ(KX_MultiSendOne(targets, next, results, 3), 0);
  EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, 0));
  KX_DeleteProgram(set);
  KX_DeleteProgram(next);
}

// A renderer that holds the sets of one width until released (bounded).
std::atomic<bool> g_holding{false};
std::atomic<bool> g_released{false};
int RenderHeld(tivrel::ImageTextItem& item, const tivrel::InclusiveRect& r, const tivrel::GenContext& ctx) {
  if (ctx.width == 64) {
    g_holding = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!g_released && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return RenderBulk(item, r, ctx);
}

TEST_F(SendProgramTest, CancelEndsTargetsThatAreGeneratingOrWaitingForTheirTurn) {
  StartTcp(1);
  StartSerial();
  for (uint64_t i = 0; i < 100; ++i) serial_.controller().AddFault({i, sim::FaultKind::Slow, 5});
  g_holding = false;
  g_released = false;
  tivrel::ScopedRenderer<tivrel::ItemRenderer> held{tivrel::Renderers().effect, &RenderHeld};
  ProgramSet* generating = MakeSet(u"held", 1000, 64);
  ProgramSet* serialSet = MakeSet(u"queued", 40 * 512, 96);
  CommTarget targets[3] = {Tcp(0), Serial(), Serial()};
  targets[2].cardAddress = 2;
  for (int i = 0; i < 3; ++i) recorder_.Attach(targets[i], i);
  // Cancel once the first serial target transfers and the network target
  // generates; the generation is released only after the cancel.
  recorder_.onMessage = [](link_test::Recorder&, const link_test::Recorder::Message& m) {
    if (m.message == kProgressMessage && m.wParam == 1 && g_holding && !g_released) {
      KX_CancelSend();
      g_released = true;
    }
  };
  ProgramSet* sets[3] = {generating, serialSet, serialSet};
  int results[3];
  ASSERT_EQ(KX_MultiSend(targets, sets, results, 3), 0);
  EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, -38));
  auto events = EventsByTarget();
  EXPECT_EQ(events[0], (std::vector<Event>{{false, -1001}, {false, -38}})) << "generated, never sent";
  EXPECT_EQ(tcp_[0]->controller().PacketCount(), 0u);
  ASSERT_GE(events[1].size(), 4u);
  EXPECT_EQ(events[1].back(), (Event{false, -38}));
  EXPECT_EQ(events[2], (std::vector<Event>{{false, -38}})) << "its turn never came";
  const auto packets = serial_.controller().Packets();
  ASSERT_FALSE(packets.empty());
  EXPECT_LT(packets.size(), 40u);
  for (size_t i = 0; i < packets.size(); ++i) {
    EXPECT_EQ(packets[i].cardAddress, 1) << "no packet of the queued target";
    EXPECT_EQ(packets[i].blockIndex, i);
  }

  // KX_Send keeps to the cancel generation of its start too: a cancel while
  // its set generates ends it before the transfer.
  serial_.controller().Reset();
  recorder_.messages.clear();
  g_holding = false;
  g_released = false;
  recorder_.onMessage = [](link_test::Recorder&, const link_test::Recorder::Message& m) {
    if (m.message == kResultMessage && m.lParam == SEND_STATUS_GENERATING) {
      for (int i = 0; i < 20000 && !g_holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      KX_CancelSend();
      g_released = true;
    }
  };
  KX_DeleteProgram(generating);
  generating = MakeSet(u"held2", 1000, 64);
  sets[0] = generating;
  CommTarget one = Tcp(0);
  recorder_.Attach(one, 0);
  EXPECT_EQ(KX_Send(&one, generating), -38);
  EXPECT_EQ(EventsByTarget()[0], (std::vector<Event>{{false, -1001}, {false, -38}}));
  EXPECT_EQ(tcp_[0]->controller().PacketCount(), 0u);

  // Later calls are not concerned.
  recorder_.onMessage = nullptr;
  g_released = true;
  EXPECT_EQ(KX_Send(&one, generating), 0);
  serial_.controller().Reset();
  ASSERT_EQ(KX_MultiSend(targets, sets, results, 3), 0);
  EXPECT_EQ(std::vector<int>(results, results + 3), std::vector<int>(3, 0));
  KX_DeleteProgram(generating);
  KX_DeleteProgram(serialSet);
}

TEST_F(SendProgramTest, CountsAndArraysAtTheEdges) {
  StartTcp(1);
  ProgramSet* set = MakeSet(u"edges");
  CommTarget t = Tcp(0);
  recorder_.Attach(t, 0);
  EXPECT_EQ(KX_MultiSendOne(&t, set, nullptr, 0), 0);
  EXPECT_EQ(KX_MultiSend(&t, nullptr, nullptr, -3), 0);
  EXPECT_TRUE(recorder_.messages.empty());

  // Without a results array the codes are only posted.
  ASSERT_EQ(KX_MultiSendOne(&t, set, nullptr, 1), 0);
  EXPECT_TRUE(IsProgramSend(EventsByTarget()[0], 0));
  // Without sets every target has a null set.
  recorder_.messages.clear();
  int result = 9;
  ASSERT_EQ(KX_MultiSend(&t, nullptr, &result, 1), 0);
  EXPECT_EQ(result, -1);
  // Without targets nothing can be done.
  int results[2] = {9, 9};
  EXPECT_EQ(KX_MultiSendOne(nullptr, set, results, 2), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(results[0], KX_ERR_INVALID_ARGUMENT);
  KX_DeleteProgram(set);
}

TEST_F(SendProgramTest, SendToOneTargetOfAnyLink) {
  StartTcp(1);
  ProgramSet* set = MakeSet(u"single", 2000);
  CommTarget t = Tcp(0);
  recorder_.Attach(t, 0);
  ASSERT_EQ(KX_Send(&t, set), 0);
  EXPECT_TRUE(IsProgramSend(EventsByTarget()[0], 0)) << "posted and dispatched within the call";
  const auto file = ProgramFile("single");
  EXPECT_EQ(Payloads(tcp_[0]->controller(), tivrel::CMD_SEND_PROGRAM), Many{file});

  // A USB disk gets the program file, no link at all succeeds.
  CommTarget usb = Usb();
  ASSERT_EQ(KX_Send(&usb, set), 0);
  const auto disk = sim::ReadUsbDisk(UsbRoot().string());
  ASSERT_EQ(disk.files.count("KX-N/kx_dat.usb"), 1u);
  EXPECT_EQ(disk.files.at("KX-N/kx_dat.usb"), file);
  CommTarget none = Of(LINK_NONE);
  EXPECT_EQ(KX_Send(&none, set), 0);

  recorder_.messages.clear();
  EXPECT_EQ(KX_Send(&t, nullptr), -1);
  EXPECT_EQ(EventsByTarget()[0], (std::vector<Event>{{false, -1}}));
  EXPECT_EQ(KX_Send(nullptr, set), KX_ERR_INVALID_ARGUMENT);
  tcp_[0]->controller().SetStatus(0xDAB8);
  EXPECT_EQ(KX_Send(&t, set), 55992);
  KX_DeleteProgram(set);
}

}  // namespace
