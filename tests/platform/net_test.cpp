/*
 * Checks the IPv4 text parser and the TCP helpers against real sockets on the loopback address.
 * Listeners ask for port 0, so the system picks a free port, and PortOf reads it back for the
 * connecting side. The connection tests then tell success, refusal, time-out and a closed peer
 * apart by NetStatus. Waits are bounded by time-outs or deadlines, so a broken helper should fail
 * a test and not hang it.
 */
#include "platform/net.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr uint32_t kLocalHost = 0x7F000001;

// The port is stored in network byte order, hence ntohs. The address starts zeroed, so a failed
// getsockname gives port 0.
uint16_t PortOf(const plat::Socket& s) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(s.fd(), reinterpret_cast<sockaddr*>(&sa), &len);
  return ntohs(sa.sin_port);
}

TEST(Net, ParseIPv4TakesOnlyStrictDottedText) {
  const struct {
    std::string text;
    bool ok;
    uint32_t address;
  } cases[] = {
      {"127.0.0.1", true, 0x7F000001},
      {"0.0.0.0", true, 0},
      {"255.255.255.255", true, 0xFFFFFFFF},
      {"10.200.3.45", true, 0x0AC8032D},
      {"", false, 0},
      {"1.2.3", false, 0},
      {"127.1", false, 0},
      {"1.2.3.4.5", false, 0},
      {"256.1.1.1", false, 0},
      {"1.2.3.300", false, 0},
      {"1234.1.1.1", false, 0},
      {"01.2.3.4", false, 0},
      {"1.2.3.04", false, 0},
      {"0177.0.0.1", false, 0},
      {"0x7f.0.0.1", false, 0},
      {" 1.2.3.4", false, 0},
      {"1.2.3.4 ", false, 0},
      {"1.2.3.4\n", false, 0},
      {"1.2.3.4x", false, 0},
      {std::string("1.2.3.4\0", 8), false, 0},
      {"1..3.4", false, 0},
      {".1.2.3", false, 0},
      {"1.2.3.", false, 0},
      {"+1.2.3.4", false, 0},
      {"1.-2.3.4", false, 0},
      {"\xEF\xBC\x91.2.3.4", false, 0},  // a full-width digit
  };
  for (const auto& c : cases) {
    // No accepted case has this value, so an untouched output differs even from a written 0.
    uint32_t a = 0xDEADBEEF;
    EXPECT_EQ(plat::ParseIPv4(c.text, &a), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(a, c.address) << c.text;
      // The round trip can be exact because leading zeros are refused, which leaves one spelling
      // for each address.
      EXPECT_EQ(plat::FormatIPv4(a), c.text);
    } else {
      EXPECT_EQ(a, 0xDEADBEEF) << "a refused text leaves the address alone: " << c.text;
    }
  }
}

TEST(Net, ConnectTellsConnectedRefusedAndUnansweredApart) {
  // Accepting.
  plat::Socket listener = plat::ListenTcp(kLocalHost, 0, 4);
  ASSERT_TRUE(listener.valid());
  plat::Socket a = plat::OpenTcpSocket();
  // No Accept is needed: the system completes the handshake and queues the connection on the
  // listener.
  EXPECT_EQ(plat::ConnectWithTimeout(a, kLocalHost, PortOf(listener), 2000), plat::NetStatus::Ok);

  // Bound but not listening: refused, at once, through SO_ERROR.
  plat::Socket reserved = plat::ReserveTcpPort(kLocalHost, 0);
  // The socket stays open through the connect, so no other program can start listening on that
  // port meanwhile.
  ASSERT_TRUE(reserved.valid());
  plat::Socket b = plat::OpenTcpSocket();
  EXPECT_EQ(plat::ConnectWithTimeout(b, kLocalHost, PortOf(reserved), 2000), plat::NetStatus::Error);

  // A listener whose queue is full drops further handshakes: the connect
  // gives up after its time-out instead of hanging.
  plat::Socket full = plat::ListenTcp(kLocalHost, 0, 0);
  ASSERT_TRUE(full.valid());
  plat::Socket first = plat::OpenTcpSocket();
  // This connection is never accepted, so it keeps occupying the queue that was opened with a
  // backlog of 0.
  ASSERT_EQ(plat::ConnectWithTimeout(first, kLocalHost, PortOf(full), 2000), plat::NetStatus::Ok);
  plat::Socket late = plat::OpenTcpSocket();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(plat::ConnectWithTimeout(late, kLocalHost, PortOf(full), 300), plat::NetStatus::Timeout);
  const auto took = std::chrono::steady_clock::now() - start;
  // The lower bound sits a little under the 300 ms asked for to allow for timer differences; the
  // upper one is wide for a loaded machine.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(10));
}

TEST(Net, ReceiveWaitsForTheWholeRequestAcrossSegmentsAndReportsEndings) {
  plat::Socket listener = plat::ListenTcp(kLocalHost, 0, 4);
  ASSERT_TRUE(listener.valid());
  plat::Socket client = plat::OpenTcpSocket();
  ASSERT_EQ(plat::ConnectWithTimeout(client, kLocalHost, PortOf(listener), 2000), plat::NetStatus::Ok);
  plat::Socket server = plat::Accept(listener, 2000);
  ASSERT_TRUE(server.valid());

  // One byte at a time with pauses makes it likely that ReceiveExact has to gather its six bytes
  // from several reads.
  std::thread writer([&] {
    for (uint8_t i = 0; i < 6; ++i) {
      ASSERT_EQ(plat::SendAll(server, &i, 1, plat::DeadlineIn(2000)), plat::NetStatus::Ok);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  uint8_t buf[6] = {};
  size_t got = 0;
  EXPECT_EQ(plat::ReceiveExact(client, buf, 6, plat::DeadlineIn(5000), &got), plat::NetStatus::Ok);
  writer.join();
  EXPECT_EQ(got, 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buf[i], i);

  // Only part of what is wanted arrives: a time-out that says how much came.
  const uint8_t two[2] = {7, 8};
  ASSERT_EQ(plat::SendAll(server, two, 2, plat::DeadlineIn(2000)), plat::NetStatus::Ok);
  // The two bytes count as consumed: the receive after the close reports Closed and does not
  // return them again.
  EXPECT_EQ(plat::ReceiveExact(client, buf, 4, plat::DeadlineIn(100), &got), plat::NetStatus::Timeout);
  EXPECT_EQ(got, 2u);

  // The peer closes: Closed for the receiver; sending to it fails without a
  // SIGPIPE ending the process.
  server.Close();
  EXPECT_EQ(plat::ReceiveSome(client, buf, 4, plat::DeadlineIn(2000), &got), plat::NetStatus::Closed);
  plat::NetStatus s = plat::NetStatus::Ok;
  // The first send after the close can still succeed, because the system only buffers it and
  // learns of the closed peer later. So it is repeated, with pauses, until one fails.
  for (int i = 0; i < 50 && s == plat::NetStatus::Ok; ++i) {
    s = plat::SendAll(client, buf, sizeof buf, plat::DeadlineIn(200));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_NE(s, plat::NetStatus::Ok);
}

TEST(Net, ListeningTwiceOnOneAddressSaysInUse) {
  plat::Socket a = plat::ListenTcp(kLocalHost, 0, 1);
  ASSERT_TRUE(a.valid());
  plat::Socket b = plat::ListenTcp(kLocalHost, PortOf(a), 1);
  EXPECT_FALSE(b.valid());
  // ListenTcp has to leave errno as the failing call set it, even if it closes its socket
  // afterwards.
  EXPECT_EQ(errno, EADDRINUSE);
}

}  // namespace
