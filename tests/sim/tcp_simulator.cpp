/*
 * Serves the controller's answers over TCP with one accepting thread and one thread per
 * connection. Each connection thread cuts the stream into packets by the length in their header,
 * hands them to the shared controller and sends back the pieces of its reply. Every blocking wait
 * for input goes through Wait, whose false result ends the thread, and Stop relies on that to join
 * them all. Two helpers walk a fixed pool of loopback addresses, one to start a simulator and one
 * to hold a port that refuses connections.
 */
#include "tcp_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim {
namespace {

bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

// The candidates of the loopback pool, in order: 127.0.0.2 .. 127.0.0.254,
// then 127.0.1.1 .. and so on.
uint32_t Candidate(int i) {
  // Hosts run from 1 to 254, so .0 and .255 never occur. For i = 0 this gives net 0, host 2; for i
  // = 253, net 1, host 1; for the last, i = 2047, net 8, host 17, which is 127.0.8.17.
  const int hostsPerNet = 254;
  const int net = (i + 1) / hostsPerNet;
  const int host = (i + 1) % hostsPerNet + 1;
  return (127u << 24) | (uint32_t(net) << 8) | uint32_t(host);
}
constexpr int kCandidates = 2048;

}  // namespace

TcpSimulator::TcpSimulator(Controller* controller) : Front(controller) {}

TcpSimulator::~TcpSimulator() { Stop(); }

bool TcpSimulator::Start(const std::string& address, uint16_t port, std::string* error, bool* inUse) {
  if (inUse) *inUse = false;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (listener_.valid()) return fail("already started");
  uint32_t ip = 0;
  if (!plat::ParseIPv4(address, &ip) || !IsLoopback(ip)) return fail(address + " is not a loopback address");
  listener_ = plat::ListenTcp(ip, port, 16);
  if (!listener_.valid()) {
    // Saved at once, since building the message below may change errno.
    const int e = errno;
    if (inUse) *inUse = e == EADDRINUSE;
    return fail("cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(e));
  }
  if (!OpenWake()) {
    listener_.Close();
    return fail(std::string("pipe: ") + std::strerror(errno));
  }
  address_ = address;
  port_ = port;
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

// The acceptor is joined first, so no connection thread can be added after the list is taken. The
// listener and the wake pipe are closed last, when no thread uses them any more. A second call
// finds nothing to join and returns.
void TcpSimulator::Stop() {
  if (!acceptor_.joinable()) return;
  Wake();
  acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threadsMutex_);
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
  listener_.Close();
  CloseWake();
}

void TcpSimulator::AcceptLoop() {
  for (;;) {
    if (!Wait(listener_.fd(), POLLIN, -1)) return;
    plat::Socket c = plat::Accept(listener_, 0);
    if (!c.valid()) continue;
    const int ordinal = controller_->NewConnection();
    std::lock_guard lock(threadsMutex_);
    // The lambda is mutable because it moves its socket on into Serve. A finished thread stays in
    // the list until Stop joins it.
    threads_.emplace_back([this, s = std::move(c), ordinal]() mutable { Serve(std::move(s), ordinal); });
  }
}

bool TcpSimulator::ReadFull(int fd, uint8_t* into, size_t n) {
  size_t got = 0;
  while (got < n) {
    if (!Wait(fd, POLLIN, -1)) return false;
    // Does not block even if the data is gone after the wait; the loop then returns to Wait, where
    // a stop is noticed.
    const ssize_t r = recv(fd, into + got, n - got, MSG_DONTWAIT);
    if (r == 0) return false;
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return false;
    }
    got += size_t(r);
  }
  return true;
}

bool TcpSimulator::SendReply(int fd, const Action& a) {
  for (const ReplyPiece& piece : Pieces(a)) {
    // With no descriptor to watch, Wait serves as a pause that a stop can cut short.
    if (piece.pauseMs > 0 && !Wait(-1, 0, piece.pauseMs)) return false;
    size_t sent = 0;
    while (sent < piece.size) {
      // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE and could end the whole
      // process.
      const ssize_t r = send(fd, a.reply.data() + piece.offset + sent, piece.size - sent, MSG_NOSIGNAL);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      sent += size_t(r);
    }
  }
  return true;
}

void TcpSimulator::Serve(plat::Socket connection, int ordinal) {
  const int fd = connection.fd();
  std::vector<uint8_t> packet;
  for (;;) {
    packet.resize(kHeaderBytes);
    if (!ReadFull(fd, packet.data(), kHeaderBytes)) return;
    // The data length is little-endian: bytes 0x00 0x04 mean 1024 bytes of data, followed by the
    // trailer.
    const size_t rest = size_t(packet[18] | (packet[19] << 8)) + kTrailerBytes;
    packet.resize(kHeaderBytes + rest);
    const bool magicOk = packet[0] == 0x55 && packet[1] == 0xAA && packet[2] == 0 && packet[3] == 0;
    // A stream with a wrong start cannot be brought back into step, so the connection ends without
    // an answer.
    if (!magicOk || !ReadFull(fd, packet.data() + kHeaderBytes, rest)) return;
    const Action action = controller_->Handle(packet.data(), packet.size(), ordinal);
    // An empty reply sends nothing, yet the connection goes on to the next packet unless
    // closeAfter is set.
    if (!action.reply.empty() && !SendReply(fd, action)) return;
    if (action.closeAfter) return;
  }
}

bool StartOnFreeLoopback(TcpSimulator& sim, std::string* error, uint16_t port) {
  std::string why;
  for (int i = 0; i < kCandidates; ++i) {
    bool inUse = false;
    if (sim.Start(plat::FormatIPv4(Candidate(i)), port, &why, &inUse)) return true;
    // Only a taken address is worth passing over; another failure would most likely repeat for the
    // whole pool.
    if (!inUse) break;
  }
  if (error) *error = "no loopback address to listen on (127.0.0.2 and up): " + why;
  return false;
}

bool ReserveRefusingPort(RefusingPort& out, std::string* error, uint16_t port) {
  std::string why;
  for (int i = 0; i < kCandidates; ++i) {
    const uint32_t ip = Candidate(kCandidates - 1 - i);  // from the far end of the pool
    out.socket = plat::ReserveTcpPort(ip, port);
    if (out.socket.valid()) {
      out.address = plat::FormatIPv4(ip);
      return true;
    }
    why = std::strerror(errno);
    if (errno != EADDRINUSE) break;
  }
  if (error) *error = "no loopback address to bind: " + why;
  return false;
}

}  // namespace sim
