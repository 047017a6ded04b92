// The TCP link against the simulator: results, reconnects, replies read
// whole, progress, dispatch while waiting, and cancelling.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

#include "link/links.h"
#include "link_fixture.h"

using namespace link_test;
using sim::Fault;
using sim::FaultKind;
using Clock = std::chrono::steady_clock;

namespace {

// Sends commands over TCP to simulated controllers and checks the result, the blocks that arrived
// and the number of connections. A test plants faults or a packet callback on a controller, sends,
// and then reads the controller's record; Range gives the block list of a whole transfer, 0 to n -
// 1. Tests that post messages send synchronously, so that the calling thread can dispatch while a
// worker transfers. The cancelling tests rest on KX_CancelSend reaching the transfers that are
// running when it is called, and no later ones.
std::vector<uint32_t> Range(uint32_t n) {
  std::vector<uint32_t> v(n);
  std::iota(v.begin(), v.end(), 0u);
  return v;
}

// Polls every millisecond for conditions that other threads bring about. The limit lets a test
// fail instead of hanging, and the condition is tested before the clock, so one that already holds
// succeeds at once.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class TcpLinkTest : public LinkTest {};

TEST_F(TcpLinkTest, ResultsOfTheControllersAnswers) {
  // A status or a malformed reply ends the transfer on the same connection. A lost connection is
  // opened again and just the unanswered block resent: after Drop block 4 had its answer, so the
  // list stays 0 to 9, while CloseNoReply shows block 3 twice. A reply lost directly after the
  // reconnect gives -102 and no third connection.
  const struct {
    const char* name;
    size_t bytes;
    std::vector<Fault> faults;
    int result;
    std::vector<uint32_t> blocksSeen;
    int connections;
    // Last in the row, so that it can be left out where the controller answers with 1.
    uint32_t status = 1;
  } cases[] = {
      {"three blocks", 1100, {}, 0, {0, 1, 2}, 1},
      {"status 0 is success too", 1100, {}, 0, {0, 1, 2}, 1, 0},
      {"a controller status ends the transfer", 1100, {{1, FaultKind::Status, 0xDAB5}}, 55989, {0, 1}, 1},
      {"busy", 1100, {{0, FaultKind::Status, 0xDAA3}}, 55971, {0}, 1},
      {"dropped after block 4 of 10: reconnect, every block once",
       5000, {{4, FaultKind::Drop}}, 0, Range(10), 2},
      {"closed instead of answering block 3: reconnect and resend it",
       2000, {{3, FaultKind::CloseNoReply}}, 0, {0, 1, 2, 3, 3}, 2},
      {"lost reply after a good one: reconnect after the time-out and resend",
       2000, {{2, FaultKind::LoseReply}}, 0, {0, 1, 2, 2, 3}, 2},
      {"reply lost right after the reconnect",
       5000, {{4, FaultKind::Drop}, {5, FaultKind::LoseReply}}, -102, {0, 1, 2, 3, 4, 5}, 2},
      {"wrong magic", 1100, {{1, FaultKind::BadMagic}}, -6, {0, 1}, 1},
      {"27-byte reply", 1100, {{0, FaultKind::Short, 27}}, -6, {0}, 1},
      {"reply cut off inside its header", 1100, {{0, FaultKind::Short, 10}}, -6, {0}, 1},
      {"reply split over many segments",
       1100, {{0, FaultKind::Split, 1}, {1, FaultKind::Split, 7}, {2, FaultKind::Split, 20}}, 0, {0, 1, 2}, 1},
      {"long replies do not spill into the next one",
       1600, {{0, FaultKind::Long, 100}, {1, FaultKind::Long, 60000}, {2, FaultKind::Long, 1}}, 0, {0, 1, 2, 3}, 1},
      {"a long reply still carries its status", 1100, {{1, FaultKind::Status, 0xDAB8}, {1, FaultKind::Long, 700}},
       55992, {0, 1}, 1},
      {"slow reply within the time-out", 1100, {{1, FaultKind::Slow, 400}}, 0, {0, 1, 2}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Packets and connections are counted anew for each row.
    controller().Reset();
    controller().SetStatus(c.status);
    for (const auto& f : c.faults) controller().AddFault(f);
    const auto payload = Pattern(c.bytes);
    EXPECT_EQ(Send(Target(), payload), c.result);
    EXPECT_EQ(BlocksSeen(controller()), c.blocksSeen);
    // The simulator may notice a connection later than Send returns, so the count is awaited
    // rather than read once.
    EXPECT_TRUE(WaitUntil([&] { return controller().Connections() == c.connections; }))
        << controller().Connections() << " connections";
    if (c.result == 0) {
      // After a reconnect this also shows that the resent block was not added to the payload
      // twice.
      EXPECT_EQ(controller().Payload(tivrel::CMD_SEND_PROGRAM), payload);
    }
  }
}

TEST_F(TcpLinkTest, ASilentPeerGivesReceiveFailureAfterTheTimeOutWithoutReconnecting) {
  controller().AddFault({0, FaultKind::Silence});
  const auto start = Clock::now();
  // No reply has come on this connection yet, so the link gives up; a reply lost after a good one
  // makes it reconnect instead.
  EXPECT_EQ(Send(Target(), Pattern(2000)), -102);
  const auto took = Clock::now() - start;
  // The lower limit shows that the link did wait, the upper one that it did not wait again and
  // again.
  EXPECT_GE(took, std::chrono::milliseconds(1500));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(BlocksSeen(controller()), std::vector<uint32_t>{0});
  EXPECT_EQ(controller().Connections(), 1);
}

TEST_F(TcpLinkTest, ConnectFailuresAndUnusableAddressesGiveConnectFailure) {
  sim::RefusingPort refusing;
  std::string why;
  ASSERT_TRUE(sim::ReserveRefusingPort(refusing, &why)) << why;
  const auto start = Clock::now();
  EXPECT_EQ(Send(TcpTarget(refusing.address), Pattern(10)), -100);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "a refused connect fails at once";

  // Texts that a lax parser would read as the simulator's own address must
  // not reach it; neither must texts that are no address at all.
  const std::string a = sim_.address();
  const std::string host = a.substr(a.rfind('.') + 1);
  const std::string net = a.substr(0, a.rfind('.'));
  const std::string texts[] = {
      "",
      net + ".300",
      net + "." + host + ".1",
      net + ".0" + host,          // octal to inet_aton
      "127." + host,              // short form (when the middle parts are 0)
      "0x7f" + a.substr(3),       // hexadecimal first part
      " " + a,
      a + " ",
      "255.255.255.255",
      "1111111111111111",  // fills all 16 characters, no terminator
  };
  for (const auto& text : texts) {
    CommTarget t = TcpTarget(text);
    EXPECT_EQ(Send(t, Pattern(10)), -100) << '"' << text << '"';
  }
  CommTarget wide = Target();
  // Has to make the address unusable, not be turned into an ASCII 1.
  wide.ipAddress[0] = u'１';  // a full-width digit
  EXPECT_EQ(Send(wide, Pattern(10)), -100);
  // Gives a connection made by mistake time to be counted before the checks for zero.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(controller().Connections(), 0);
  EXPECT_EQ(controller().PacketCount(), 0u);
}

TEST_F(TcpLinkTest, ProgressIsPostedWhenThePercentageChanges) {
  // Percentages go by blocks: 1 and 512 bytes are one block each and go straight to 100, 1100
  // bytes are three. An empty payload has no blocks and posts nothing.
  const struct {
    size_t bytes;
    std::vector<intptr_t> progress;
  } cases[] = {
      {1, {100}},
      {512, {100}},
      {1100, {33, 66, 100}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Recorder recorder;
    CommTarget t = Target();
    // 42 differs from the default of 7, so the wParam check shows that the target's own value is
    // handed through.
    recorder.Attach(t, 42);
    ASSERT_EQ(Send(t, Pattern(c.bytes)), 0);
    Tivrel_DispatchMessages();
    EXPECT_EQ(recorder.Progress(), c.progress);
    for (const auto& m : recorder.messages) EXPECT_EQ(m.wParam, 42u);
  }
}

TEST_F(TcpLinkTest, ASynchronousCommandRunsOnAWorkerWhileTheCallerDispatches) {
  // The last block's reply comes late, so the earlier progress messages must
  // be dispatched on this thread while the call is still waiting.
  controller().AddFault({2, FaultKind::Slow, 300});
  Recorder recorder;
  CommTarget t = Target();
  recorder.Attach(t);
  EXPECT_EQ(Send(t, Pattern(1100), 1), 0);
  // Taken before the dispatch below, which would otherwise deliver the messages and hide that none
  // came during the call.
  const size_t seenDuringCall = recorder.messages.size();
  Tivrel_DispatchMessages();
  EXPECT_GE(seenDuringCall, 2u) << "progress arrived during the call";
  EXPECT_EQ(recorder.Progress(), (std::vector<intptr_t>{33, 66, 100}));
  // The transfer runs on a worker, yet the messages must be handled on the thread that registered
  // the recorder.
  for (const auto& m : recorder.messages) EXPECT_EQ(m.thread, std::this_thread::get_id());
}

TEST_F(TcpLinkTest, OtherLinkTypes) {
  // Types the library does not know give -15, whether negative, just past the known ones or very
  // large.
  const struct {
    int linkType;
    int result;
  } cases[] = {
      // UDP broadcasts only inside a namespace of their own (link_udp_test).
      {LINK_NONE, 0},
      {LINK_SERIAL, -30},   // port 0 names no port
      {LINK_USB_DISK, 0},   // a query writes nothing to a disk
      {5, -15},
      {-1, -15},
      {0x7FFFFFFF, -15},
  };
  for (const auto& c : cases)
    for (int synchronous : {0, 1}) {
      // Keeps the simulator's address, so a link type wrongly treated as TCP would show up as a
      // connection at the end.
      CommTarget t = Target();
      t.linkType = c.linkType;
      uint8_t reply[64];
      std::fill(std::begin(reply), std::end(reply), 0xEE);
      int length = sizeof reply;
      // The temporary from Pattern lives until the whole expression ends, so its data stays valid
      // during the call.
      EXPECT_EQ(tivrel::SendCommand(reply, &length, &t, tivrel::CMD_QUERY, Pattern(8).data(), 8, 1, synchronous),
                c.result)
          << c.linkType << " synchronous " << synchronous;
      EXPECT_EQ(length, 64) << "the caller's reply length is untouched";
      for (uint8_t b : reply) ASSERT_EQ(b, 0xEE) << "the caller's reply buffer is untouched";
    }
  EXPECT_EQ(controller().Connections(), 0);
}

TEST_F(TcpLinkTest, CallsWithoutWhatTheyNeedAreRefused) {
  const CommTarget t = Target();
  uint8_t reply[64] = {};
  // One less than the 28 bytes of the shortest reply.
  int small = 27;
  int enough = 64;
  // Each call lacks one thing: the target, the data for a length of 8, the reply buffer, its
  // length, or enough capacity. None of them may get as far as connecting.
  EXPECT_EQ(tivrel::SendCommand(nullptr, nullptr, nullptr, tivrel::CMD_QUERY, reply, 8, 0, 0), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_QUERY, nullptr, 8, 0, 0), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tivrel::SendCommand(nullptr, &enough, &t, tivrel::CMD_QUERY, reply, 8, 1, 0), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tivrel::SendCommand(reply, nullptr, &t, tivrel::CMD_QUERY, reply, 8, 1, 0), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tivrel::SendCommand(reply, &small, &t, tivrel::CMD_QUERY, reply, 8, 1, 0), KX_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(controller().Connections(), 0);
}

TEST_F(TcpLinkTest, WithAReplyBufferTheCallerGetsTheLastReplyAndJudgesItsStatus) {
  // With a reply buffer a bad status no longer ends the transfer: in the second row block 1
  // answers 0xDAB5, block 2 still goes out, and its status 1 is the one returned. A reply of 28 +
  // 200 bytes gives 228, or 64 when that is the capacity; the serial link answers -34 there.
  const struct {
    size_t bytes;
    std::vector<Fault> faults;
    int capacity;
    int result;
    int length;
    uint32_t lastStatus;
  } cases[] = {
      {8, {{0, FaultKind::Status, 0xDAB5}}, 512, 0, 28, 0xDAB5},
      {1100, {{1, FaultKind::Status, 0xDAB5}}, 512, 0, 28, 1},  // not the end of the transfer
      {8, {{0, FaultKind::Long, 200}}, 512, 0, 228, 1},
      {8, {{0, FaultKind::Long, 200}}, 64, 0, 64, 1},  // cut at the capacity
      {600, {{0, FaultKind::Long, 5000}}, 40, 0, 28, 1},  // and the next reply is intact
      {8, {{0, FaultKind::BadMagic}}, 512, -6, 0, 0},
  };
  for (const auto& c : cases) {
    controller().Reset();
    for (const auto& f : c.faults) controller().AddFault(f);
    const CommTarget t = Target();
    std::vector<uint8_t> reply(c.capacity, 0xEE);
    // In: the capacity. Out: the bytes stored, which may be fewer than the reply had.
    int length = c.capacity;
    const auto payload = Pattern(c.bytes);
    EXPECT_EQ(tivrel::SendCommand(reply.data(), &length, &t, tivrel::CMD_QUERY, payload.data(), payload.size(), 1, 1),
              c.result);
    // After a failure neither the length nor the contents are checked; the zeros in that row are
    // placeholders.
    if (c.result != 0) continue;
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(reply[0], 0x55);
    EXPECT_EQ(reply[1], 0xAA);
    // The cast keeps the top byte from being shifted into the sign bit of an int.
    EXPECT_EQ(reply[20] | (reply[21] << 8) | (reply[22] << 16) | (uint32_t(reply[23]) << 24), c.lastStatus);
  }
}

// --- cancelling -----------------------------------------------------------

TEST_F(TcpLinkTest, CancelEndsTheTransferAfterTheBlockInProgress) {
  // The request arrives while block 1 is with the controller.
  controller().SetOnPacket([](const sim::Packet& p) {
    // Called before block 1 is answered; the link still takes that answer and then stops, so block
    // 2 is not sent.
    if (p.blockIndex == 1) KX_CancelSend();
  });
  EXPECT_EQ(Send(Target(), Pattern(3000)), -38);
  EXPECT_EQ(BlocksSeen(controller()), (std::vector<uint32_t>{0, 1}));
  // A transfer that ended early has no complete payload to return.
  EXPECT_FALSE(controller().Payload(tivrel::CMD_SEND_PROGRAM).has_value());
}

TEST_F(TcpLinkTest, CancelFromAMessageHandlerDuringASynchronousCall) {
  controller().AddFault({1, FaultKind::Slow, 300});
  Recorder recorder;
  recorder.onMessage = [](Recorder&, const Recorder::Message& m) {
    // 16 is the first percentage of six blocks, 100 / 6 rounded down.
    if (m.message == kProgressMessage && m.lParam == 16) KX_CancelSend();
  };
  CommTarget t = Target();
  recorder.Attach(t);
  EXPECT_EQ(Send(t, Pattern(3000), 1), -38);  // six blocks; cancelled at the first progress
  // The cancel lands during the pause before block 1 or while block 1 is
  // with the controller, depending on how fast the handler runs; either way
  // nothing after block 1 is sent.
  const auto seen = BlocksSeen(controller());
  EXPECT_TRUE(seen == (std::vector<uint32_t>{0}) || seen == (std::vector<uint32_t>{0, 1}));
}

TEST_F(TcpLinkTest, ACancelBeforeTheCommandStartsDoesNotConcernIt) {
  // Nothing is running, so these calls have nothing to stop; two of them show that requests do not
  // pile up for later commands either.
  KX_CancelSend();
  KX_CancelSend();
  EXPECT_EQ(Send(Target(), Pattern(1100)), 0);
  EXPECT_EQ(BlocksSeen(controller()), (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(TcpLinkTest, CancelStopsEveryRunningTransferEvenWhenAnotherCommandStartsRightAfter) {
  // A and B are in their block loops when the cancel comes; C starts right
  // after it, before A and B have had a reply to look at the request with.
  sim::TcpSimulator simB, simC;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(simB, &why)) << why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(simC, &why)) << why;

  // B's block 1 is held until the cancel has been given, and A's block 1 until B has got that far.
  // So both transfers are in their loops when A's callback cancels.
  std::atomic<bool> bInLoop{false}, cancelled{false};
  // Starts at a value no check expects, so a send that never ran cannot pass.
  std::atomic<int> resultC{1};
  std::thread threadC;
  simB.controller().SetOnPacket([&](const sim::Packet& p) {
    if (p.blockIndex != 1) return;
    bInLoop = true;
    // The wait is limited, so a mistake in the order fails the checks below instead of blocking
    // the simulator.
    WaitUntil([&] { return cancelled.load(); });
  });
  controller().SetOnPacket([&](const sim::Packet& p) {
    if (p.blockIndex != 1) return;
    WaitUntil([&] { return bInLoop.load(); });
    KX_CancelSend();
    cancelled = true;
    // Started after the cancel but before A's block 1 is answered: the request must stay in force
    // for A and B and must not touch C.
    threadC = std::thread([&] { resultC = Send(TcpTarget(simC.address()), Pattern(1100), 0); });
    simC.controller().WaitForPackets(1, 5000);  // C has started its command
  });

  std::atomic<int> resultB{1};
  std::thread threadB([&] { resultB = Send(TcpTarget(simB.address()), Pattern(3000), 0); });
  const int resultA = Send(Target(), Pattern(3000), 0);
  threadB.join();
  // If A never reached block 1 no thread was started, and joining it would throw.
  if (threadC.joinable()) threadC.join();

  EXPECT_EQ(resultA, -38);
  EXPECT_EQ(resultB.load(), -38);
  EXPECT_EQ(resultC.load(), 0);
  EXPECT_EQ(BlocksSeen(controller()), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(BlocksSeen(simB.controller()), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(BlocksSeen(simC.controller()), (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(TcpLinkTest, ParallelTransfersToSeveralControllers) {
  constexpr int kTargets = 4;
  sim::TcpSimulator sims[kTargets];
  std::string why;
  for (auto& s : sims) ASSERT_TRUE(sim::StartOnFreeLoopback(s, &why)) << why;
  // Shared with the threads by reference, like sims, so the threads are joined before either is
  // read or destroyed.
  std::atomic<int> results[kTargets];
  std::vector<std::thread> threads;
  for (int i = 0; i < kTargets; ++i)
    threads.emplace_back([&, i] { results[i] = Send(TcpTarget(sims[i].address()), Pattern(2000 + i), 0); });
  // Four transfers run at once; a failed one must not be covered by another's success, so each
  // result is kept apart.
  for (auto& th : threads) th.join();
  for (int i = 0; i < kTargets; ++i) {
    EXPECT_EQ(results[i].load(), 0);
    // Lengths from 2000 to 2003 differ per target, so a payload that reached the wrong controller
    // is noticed.
    EXPECT_EQ(sims[i].controller().Payload(tivrel::CMD_SEND_PROGRAM), Pattern(2000 + i));
  }
}

}  // namespace
