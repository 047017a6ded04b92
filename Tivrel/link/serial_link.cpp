#include "link/serial_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "generator/bytes.h"
#include "link/cancel.h"
#include "platform/msgqueue.h"
#include "platform/serial_ports.h"

namespace tivrel {
namespace {

using Clock = std::chrono::steady_clock;

speed_t SpeedOf(int rate) {
  switch (rate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

bool Expired(Clock::time_point deadline) { return Clock::now() >= deadline; }

// One millisecond's pause that keeps the calling thread's messages flowing.
void PauseDispatching() {
  pollfd none{};
  poll(&none, 0, 1);
  plat::DispatchPendingMessages();
}

// Waits until at least n bytes are queued: 0, -36 after the phase, -34 when
// the queue cannot be read.
int WaitQueued(const CCommport& port, size_t n, Clock::time_point deadline) {
  for (;;) {
    const int queued = port.Queued();
    if (queued < 0) return KX_ERR_SERIAL_RECEIVE;
    if (static_cast<size_t>(queued) >= n) return 0;
    if (Expired(deadline)) return KX_ERR_SERIAL_TIMEOUT;
    PauseDispatching();
  }
}

// Reads n bytes as they arrive before the deadline; into null they are
// dropped. 0, -36 when they do not all arrive, -34 on a read failure.
int ReadArriving(const CCommport& port, uint8_t* into, size_t n, Clock::time_point deadline) {
  uint8_t scratch[512];
  size_t done = 0;
  while (done < n) {
    uint8_t* at = into ? into + done : scratch;
    const size_t want = into ? n - done : std::min(sizeof scratch, n - done);
    const ssize_t r = read(port.handle(), at, want);
    if (r > 0) {
      done += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return KX_ERR_SERIAL_RECEIVE;
    if (Expired(deadline)) return KX_ERR_SERIAL_TIMEOUT;
    PauseDispatching();
  }
  return 0;
}

// One read of exactly n queued bytes.
bool ReadQueued(const CCommport& port, uint8_t* into, size_t n) {
  ssize_t r;
  do r = read(port.handle(), into, n);
  while (r < 0 && errno == EINTR);
  return r == static_cast<ssize_t>(n);
}

// Writes the whole packet within the write time-out (50 ms per byte plus
// 500 ms).
bool WritePacket(const CCommport& port, const uint8_t* packet, size_t n) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(500 + 50 * n);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = write(port.handle(), packet + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{port.handle(), POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace

int AcceptedBaudRate(int requested) {
  switch (requested) {
    case 1200:
    case 2400:
    case 4800:
    case 9600:
    case 19200:
    case 38400:
    case 57600:
    case 115200: return requested;
    default: return 9600;
  }
}

CCommport::~CCommport() { Close(); }

void CCommport::Close() {
  if (handle_ < 0) return;
  // The exclusive mode stays with the device, not with this handle: give it
  // back so that the next transfer (run by anyone) can open the port.
  if (exclusive_) ioctl(handle_, TIOCNXCL);
  ::close(handle_);  // also releases the lock
  handle_ = -1;
  exclusive_ = false;
}

int CCommport::Open(int baudRate, int port) {
  Close();
  const speed_t speed = SpeedOf(AcceptedBaudRate(baudRate));
  const std::string device = plat::SerialPortDevice(port);
  if (device.empty()) return KX_ERR_SERIAL_OPEN;
  handle_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (handle_ < 0) return KX_ERR_SERIAL_OPEN;
  // Not shared: a lock that every transfer takes (it also holds against
  // privileged programs), and the terminal's exclusive mode against others.
  if (flock(handle_, LOCK_EX | LOCK_NB) != 0) {
    Close();
    return KX_ERR_SERIAL_OPEN;
  }
  termios mode;
  if (tcgetattr(handle_, &mode) != 0) {
    Close();
    return KX_ERR_SERIAL_SETTINGS;
  }
  if (ioctl(handle_, TIOCEXCL) != 0) {
    Close();
    return KX_ERR_SERIAL_OPEN;
  }
  exclusive_ = true;

  // "%d,n,8,1": raw bytes, 8 data bits, no parity, 1 stop bit, no flow control.
  cfmakeraw(&mode);
  mode.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  mode.c_cflag |= CS8 | CLOCAL | CREAD;
  mode.c_iflag &= ~(IXON | IXOFF | IXANY);
  termios applied;
  if (cfsetispeed(&mode, speed) != 0 || cfsetospeed(&mode, speed) != 0 || tcsetattr(handle_, TCSANOW, &mode) != 0 ||
      tcgetattr(handle_, &applied) != 0 || cfgetospeed(&applied) != speed ||
      (applied.c_cflag & (CSIZE | PARENB | CSTOPB)) != CS8) {
    Close();
    return KX_ERR_SERIAL_SETTINGS;
  }
  // Time-outs: reads never wait in the driver; the link polls with its own.
  applied.c_cc[VMIN] = 0;
  applied.c_cc[VTIME] = 0;
  if (tcsetattr(handle_, TCSANOW, &applied) != 0) {
    Close();
    return KX_ERR_SERIAL_TIMEOUTS;
  }
  // The queues are the driver's own; there is no size to set here.
  Purge();
  return 0;
}

int CCommport::Queued() const {
  int n = 0;
  return ioctl(handle_, TIOCINQ, &n) == 0 ? n : -1;
}

void CCommport::Purge() {
  tcflush(handle_, TCIFLUSH);
  tcflush(handle_, TCOFLUSH);
}

int SerialReadReply(CCommport& port, uint8_t* buffer, size_t capacity, size_t* outLength) {
  int rc = WaitQueued(port, kMinReply, Clock::now() + std::chrono::milliseconds(kSerialPhaseMs));
  if (rc != 0) return rc;
  uint8_t header[kPacketHeader];
  if (!ReadQueued(port, header, sizeof header)) return KX_ERR_SERIAL_RECEIVE;
  if (!HasReplyMagic(header)) return KX_ERR_BAD_REPLY;
  const size_t rest = GetLE16(header + 18) + kPacketTrailer;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kSerialPhaseMs);
  if (kPacketHeader + rest > capacity) {
    // More than the buffer holds: read what the header announces and drop it,
    // so that it cannot be taken for the next reply.
    ReadArriving(port, nullptr, rest, deadline);
    return KX_ERR_SERIAL_RECEIVE;
  }
  std::memcpy(buffer, header, kPacketHeader);
  rc = ReadArriving(port, buffer + kPacketHeader, rest, deadline);
  if (rc != 0) return rc;
  *outLength = kPacketHeader + rest;
  return 0;
}

int SerialSendBlocks(const LinkCall& call) {
  if (CancelRequestedSince(call.cancelGeneration)) return KX_ERR_CANCELLED;
  CCommport port;
  int rc = port.Open(call.target.baudRate, call.target.serialPort);
  if (rc != 0) return rc;
  BlockTransfer transfer(call);
  WipedBytes packet(kMaxPacket);
  for (uint32_t i = 0; i < transfer.blocks(); ++i) {
    port.Purge();
    const size_t n = transfer.Packet(i, packet.data());
    if (!WritePacket(port, packet.data(), n)) return KX_ERR_SERIAL_SEND;
    size_t length = 0;
    rc = SerialReadReply(port, transfer.replyBuffer(), transfer.replyCapacity(), &length);
    if (rc == 0) rc = transfer.Accept(length);
    if (rc == 0) rc = transfer.Acknowledged(i);
    if (rc != 0) return rc;  // the port closes with the object
  }
  return 0;
}

}  // namespace tivrel
