/*
 * Plays a controller behind a pseudo-terminal: one thread reads the master end, cuts the byte
 * stream into packets, passes each to the Controller and writes the reply back in pieces. Start
 * has both ends and the wake pipe open before the thread begins. Stop wakes the thread and joins
 * it before closing the descriptors it works on. Pauses and waits for the line go through Front's
 * Wait, so that a stop can cut them short.
 */
#include "serial_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

SerialSimulator::SerialSimulator(Controller* controller) : Front(controller) {}

SerialSimulator::~SerialSimulator() { Stop(); }

bool SerialSimulator::Start(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + std::strerror(errno);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    master_ = slave_ = -1;
    return false;
  };
  if (server_.joinable()) return fail("already started");
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  char name[128];
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
    return fail("pseudo-terminal");
  devicePath_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail("open " + devicePath_);
  // A serial line carries bytes as they are: no echo, no line editing.
  termios mode;
  if (tcgetattr(slave_, &mode) != 0) return fail("tcgetattr");
  cfmakeraw(&mode);
  if (tcsetattr(slave_, TCSANOW, &mode) != 0) return fail("tcsetattr");
  // With a blocking master, a write to a full line could hold the thread where Wake cannot reach
  // it, and Stop would hang in join.
  const int flags = fcntl(master_, F_GETFL);
  if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) return fail("fcntl");
  if (!OpenWake()) return fail("pipe");
  server_ = std::thread([this] { Serve(); });
  return true;
}

void SerialSimulator::Stop() {
  if (!server_.joinable()) return;
  Wake();
  server_.join();
  ::close(slave_);
  ::close(master_);
  master_ = slave_ = -1;
  CloseWake();
}

// False means that the simulator is stopping and Serve must end; a reply lost to a broken line
// still returns true.
bool SerialSimulator::Write(const Action& a) {
  for (const ReplyPiece& piece : Pieces(a)) {
    if (piece.pauseMs > 0 && !Wait(-1, 0, piece.pauseMs)) return false;
    size_t done = 0;
    while (done < piece.size) {
      const ssize_t w = write(master_, a.reply.data() + piece.offset + done, piece.size - done);
      if (w > 0) {
        done += size_t(w);
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        return true;  // the line is gone; the answer is lost
      } else if (!Wait(master_, POLLOUT, 50)) {
        return false;
      }
    }
  }
  return true;
}

void SerialSimulator::Serve() {
  std::vector<uint8_t> line;  // bytes received and not yet taken as a packet
  uint8_t buffer[4096];
  for (;;) {
    if (!Wait(master_, POLLIN, -1)) return;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      // A broken line can make poll return at once each time; the 5 ms pause keeps this loop from
      // spinning.
      if (n < 0 && errno != EAGAIN && errno != EINTR && !Wait(-1, 0, 5)) return;
      continue;
    }
    line.insert(line.end(), buffer, buffer + n);
    // Take every whole packet; bytes that cannot begin one are skipped.
    for (;;) {
      // Fewer than four bytes are left alone, since the rest of the mark may still be on its way.
      // From 01 55 AA 00 00 just the first byte is dropped.
      while (line.size() >= 4 && !(line[0] == 0x55 && line[1] == 0xAA && line[2] == 0 && line[3] == 0))
        line.erase(line.begin());
      if (line.size() < kHeaderBytes) break;
      // Bytes 18 and 19 hold the data length, low byte first: 0x2C, 0x01 means 300 bytes between
      // header and trailer.
      const size_t total = kHeaderBytes + size_t(line[18] | (line[19] << 8)) + kTrailerBytes;
      if (line.size() < total) break;
      const Action action = controller_->Handle(line.data(), total, 0);
      line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(total));
      if (!action.reply.empty() && !Write(action)) return;
    }
  }
}

}  // namespace sim
