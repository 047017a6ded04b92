// POSIX sockets with poll-based time-outs, in place of Windows sockets.
//
// Sockets stay in blocking mode between calls; every wait is a poll() with a
// time-out, and sends never raise SIGPIPE. Addresses and ports are given in
// host byte order.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Strict dotted IPv4 text: exactly four decimal parts of 1 to 3 digits, each
// 0..255, no leading zeros ("0" itself is fine), no sign, no white space and
// nothing before or after. Writes the address in host order.
bool ParseIPv4(std::string_view text, uint32_t* address);
std::string FormatIPv4(uint32_t address);

// An owned socket descriptor; closes on destruction. Move-only.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { Close(); }
  Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Socket& operator=(Socket&& o) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Close();

 private:
  int fd_ = -1;
};

// A TCP stream socket, or a UDP datagram socket with broadcast allowed.
// Invalid (errno set) on failure.
Socket OpenTcpSocket();
Socket OpenUdpSocket(bool allowBroadcast);

enum class NetStatus {
  Ok,
  Timeout,  // nothing (or not all) within the time-out
  Closed,   // the peer closed the connection
  Error,    // any other failure (errno set)
};

using Deadline = std::chrono::steady_clock::time_point;
inline Deadline DeadlineIn(int ms) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); }

// Connects without blocking longer than timeoutMs: non-blocking connect, a
// wait until writable, then SO_ERROR tells refused from connected; the socket
// is switched back to blocking mode. Never closes the socket.
NetStatus ConnectWithTimeout(const Socket& s, uint32_t address, uint16_t port, int timeoutMs);

// Sends all n bytes before the deadline (partial sends are continued).
NetStatus SendAll(const Socket& s, const void* data, size_t n, Deadline deadline);

// Receives exactly n bytes before the deadline; *got holds how many arrived
// (also on failure).
NetStatus ReceiveExact(const Socket& s, void* buffer, size_t n, Deadline deadline, size_t* got);

// Receives whatever is there (1..capacity bytes) once something arrives
// before the deadline.
NetStatus ReceiveSome(const Socket& s, void* buffer, size_t capacity, Deadline deadline, size_t* got);

// Binds a socket to address:port (port 0: any free port). False with errno set.
bool BindSocket(const Socket& s, uint32_t address, uint16_t port);

// Sends one datagram of n bytes to address:port, waiting for room at most
// until the deadline.
NetStatus SendDatagram(const Socket& s, const void* data, size_t n, uint32_t address, uint16_t port,
                       Deadline deadline);

// Receives one datagram from any sender before the deadline. At most capacity
// bytes are kept (*got); the rest of a longer datagram is dropped. The
// sender's address and port are written when asked for.
NetStatus ReceiveDatagram(const Socket& s, void* buffer, size_t capacity, Deadline deadline, size_t* got,
                          uint32_t* fromAddress = nullptr, uint16_t* fromPort = nullptr);

// A listening TCP socket on address:port (SO_REUSEADDR). Invalid with errno
// set when it cannot be bound (EADDRINUSE when someone else listens there).
Socket ListenTcp(uint32_t address, uint16_t port, int backlog);

// Binds a TCP socket to address:port without listening: the port is taken,
// and connects to it are refused.
Socket ReserveTcpPort(uint32_t address, uint16_t port);

// Accepts one connection, waiting at most timeoutMs (-1: no limit). Invalid
// on time-out or failure.
Socket Accept(const Socket& listener, int timeoutMs);

}  // namespace plat
