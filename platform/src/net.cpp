/*
 * Wraps IPv4 TCP and UDP sockets in calls that give up after a set time. Sends and receives first
 * poll for readiness and then make a non-blocking call; if the readiness proves stale, they poll
 * again. They take an absolute deadline, so retries and partial transfers share one time budget.
 * Addresses and ports are in host byte order on the caller's side and are converted at the system
 * call. Descriptors are held by Socket objects, where -1 means none.
 */
#include "platform/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace plat {
namespace {

sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(address);
  return sa;
}

// Gives poll its time-out. A passed deadline becomes 0, since poll takes a negative value as "wait
// forever", and a distant one is capped at the largest int. Fractions are cut off, so 0.9 ms left
// also gives 0.
int MillisecondsLeft(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return left.count() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left.count());
}

// Waits for events on fd until the deadline. 1 ready, 0 time-out, -1 error.
int WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // The time left is worked out again on each round, so signals do not stretch the deadline.
    // With 0 ms left, poll still reports a socket that is ready now.
    const int r = poll(&p, 1, MillisecondsLeft(deadline));
    // Errors and hang-ups also count as ready; the socket call that follows reports what happened.
    if (r > 0) return 1;
    if (r == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

// Changes only O_NONBLOCK and keeps the other status flags; the second fcntl is skipped if the
// mode is already right.
bool SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return wanted == flags || fcntl(fd, F_SETFL, wanted) == 0;
}

// Shared loop of ReceiveExact and ReceiveSome. With n = 8 and chunks of 5 and 3 bytes, exact mode
// loops twice and returns 8, while the other mode returns after the first 5. On Timeout, Closed or
// Error, *got still tells how many bytes are already in the buffer. If n is 0 the result is Ok
// without touching the socket.
NetStatus Receive(const Socket& s, uint8_t* buffer, size_t n, Deadline deadline, size_t* got, bool exact) {
  *got = 0;
  while (*got < n) {
    const int w = WaitFor(s.fd(), POLLIN, deadline);
    if (w == 0) return NetStatus::Timeout;
    if (w < 0) return NetStatus::Error;
    const ssize_t r = recv(s.fd(), buffer + *got, n - *got, MSG_DONTWAIT);
    // On a stream, 0 bytes means the peer has finished sending.
    if (r == 0) return NetStatus::Closed;
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return NetStatus::Error;
    }
    *got += static_cast<size_t>(r);
    if (!exact) break;
  }
  return NetStatus::Ok;
}

}  // namespace

bool ParseIPv4(std::string_view text, uint32_t* address) {
  uint32_t value = 0;
  size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    const size_t start = pos;
    unsigned n = 0;
    // Stops after three digits, so n cannot overflow; a fourth digit then fails the test for a dot
    // or for the end of the text.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3)
      n = n * 10 + static_cast<unsigned>(text[pos++] - '0');
    const size_t digits = pos - start;
    // A leading zero is refused because some parsers read it as octal: "010" could mean 10 or 8.
    if (digits == 0 || n > 255 || (digits > 1 && text[start] == '0')) return false;
    value = (value << 8) | n;
  }
  if (pos != text.size()) return false;
  if (address) *address = value;
  return true;
}

std::string FormatIPv4(uint32_t a) {
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
         "." + std::to_string(a & 0xFF);
}

Socket& Socket::operator=(Socket&& o) noexcept {
  if (this != &o) {
    // The old descriptor is closed before the new one is taken over, and the source is set to -1
    // so that only one object closes it.
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

void Socket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Socket OpenTcpSocket() {
  Socket s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
  if (s.valid()) {
    // One small packet per block and one reply each: do not let Nagle hold
    // a block back waiting for the previous acknowledgement.
    const int one = 1;
    setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return s;
}

Socket OpenUdpSocket(bool allowBroadcast) {
  Socket s(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
  if (s.valid() && allowBroadcast) {
    const int one = 1;
    // Linux refuses sends to a broadcast address without this option, so failing to set it makes
    // the call return an invalid socket.
    if (setsockopt(s.fd(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) s.Close();
  }
  return s;
}

// Makes the socket non-blocking so that connect returns at once, then polls for the outcome.
// Blocking mode is restored afterwards, whether the connection succeeded or not.
NetStatus ConnectWithTimeout(const Socket& s, uint32_t address, uint16_t port, int timeoutMs) {
  if (!s.valid() || !SetBlocking(s.fd(), false)) return NetStatus::Error;
  const sockaddr_in sa = MakeAddress(address, port);
  NetStatus status = NetStatus::Ok;
  if (connect(s.fd(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    // After EINTR the connection attempt carries on in the background, so it is awaited like
    // EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR) {
      status = NetStatus::Error;
    } else {
      const int w = WaitFor(s.fd(), POLLOUT, DeadlineIn(timeoutMs));
      if (w == 0) {
        status = NetStatus::Timeout;
      } else if (w < 0) {
        status = NetStatus::Error;
      } else {
        // Writable also means "failed": SO_ERROR says which.
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
          status = NetStatus::Error;
        } else if (error != 0) {
          errno = error;
          status = NetStatus::Error;
        }
      }
    }
  }
  // SetBlocking comes first in the condition so that it runs even after a failure; an earlier
  // Timeout or Error is kept.
  if (!SetBlocking(s.fd(), true) && status == NetStatus::Ok) status = NetStatus::Error;
  return status;
}

NetStatus SendAll(const Socket& s, const void* data, size_t n, Deadline deadline) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t sent = 0;
  while (sent < n) {
    const int w = WaitFor(s.fd(), POLLOUT, deadline);
    if (w == 0) return NetStatus::Timeout;
    if (w < 0) return NetStatus::Error;
    // MSG_NOSIGNAL turns a closed connection into EPIPE instead of a SIGPIPE that would end the
    // process. The call may take only part: if 6 of 10 bytes go out, the next round sends the
    // other 4.
    const ssize_t r = send(s.fd(), p + sent, n - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return errno == EPIPE ? NetStatus::Closed : NetStatus::Error;
    }
    sent += static_cast<size_t>(r);
  }
  return NetStatus::Ok;
}

NetStatus ReceiveExact(const Socket& s, void* buffer, size_t n, Deadline deadline, size_t* got) {
  return Receive(s, static_cast<uint8_t*>(buffer), n, deadline, got, true);
}

NetStatus ReceiveSome(const Socket& s, void* buffer, size_t capacity, Deadline deadline, size_t* got) {
  return Receive(s, static_cast<uint8_t*>(buffer), capacity, deadline, got, false);
}

bool BindSocket(const Socket& s, uint32_t address, uint16_t port) {
  const sockaddr_in sa = MakeAddress(address, port);
  return s.valid() && bind(s.fd(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

NetStatus SendDatagram(const Socket& s, const void* data, size_t n, uint32_t address, uint16_t port,
                       Deadline deadline) {
  const sockaddr_in sa = MakeAddress(address, port);
  for (;;) {
    const int w = WaitFor(s.fd(), POLLOUT, deadline);
    if (w == 0) return NetStatus::Timeout;
    if (w < 0) return NetStatus::Error;
    const ssize_t r = sendto(s.fd(), data, n, MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&sa),
                             sizeof sa);
    // A datagram is sent whole or not at all, so there is no loop for a remainder as in SendAll.
    if (r >= 0) return static_cast<size_t>(r) == n ? NetStatus::Ok : NetStatus::Error;
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return NetStatus::Error;
  }
}

NetStatus ReceiveDatagram(const Socket& s, void* buffer, size_t capacity, Deadline deadline, size_t* got,
                          uint32_t* fromAddress, uint16_t* fromPort) {
  *got = 0;
  for (;;) {
    const int w = WaitFor(s.fd(), POLLIN, deadline);
    if (w == 0) return NetStatus::Timeout;
    if (w < 0) return NetStatus::Error;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t r =
        recvfrom(s.fd(), buffer, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
    // Unlike on a stream, 0 is a valid result here: an empty datagram, returned as Ok with *got at
    // 0.
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return NetStatus::Error;
    }
    *got = static_cast<size_t>(r);
    if (fromAddress) *fromAddress = ntohl(from.sin_addr.s_addr);
    if (fromPort) *fromPort = ntohs(from.sin_port);
    return NetStatus::Ok;
  }
}

namespace {
Socket BoundTcp(uint32_t address, uint16_t port) {
  Socket s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!s.valid()) return s;
  const int one = 1;
  // Must come before bind: it allows binding while old connections on the port are still in
  // TIME_WAIT.
  setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const sockaddr_in sa = MakeAddress(address, port);
  if (bind(s.fd(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    // Saves errno because close may overwrite it, and the caller needs the reason bind failed.
    const int e = errno;
    s.Close();
    errno = e;
  }
  return s;
}
}  // namespace

Socket ListenTcp(uint32_t address, uint16_t port, int backlog) {
  Socket s = BoundTcp(address, port);
  if (s.valid() && listen(s.fd(), backlog) != 0) {
    const int e = errno;
    s.Close();
    errno = e;
  }
  return s;
}

// Bound but not listening: the port stays taken while the returned socket is open, yet no
// connection is accepted on it.
Socket ReserveTcpPort(uint32_t address, uint16_t port) { return BoundTcp(address, port); }

// Both a time-out and an error give an invalid socket. A negative timeoutMs waits without limit.
Socket Accept(const Socket& listener, int timeoutMs) {
  for (;;) {
    pollfd p{listener.fd(), POLLIN, 0};
    const int r = poll(&p, 1, timeoutMs);
    if (r == 0) return Socket();
    if (r < 0) {
      if (errno == EINTR) continue;
      return Socket();
    }
    Socket c(accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC));
    // ECONNABORTED means the client gave up before it was accepted; that is no fault of the
    // listener, so the wait goes on.
    if (c.valid() || (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED)) {
      if (c.valid()) {
        const int one = 1;
        setsockopt(c.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      }
      return c;
    }
  }
}

}  // namespace plat
