/*
 * Holds the stop signal that a transport's threads wait on: nothing here reads the byte that Wake
 * writes, so one write makes each later Wait return false until CloseWake.
 */
#include "front.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace sim {

Front::Front(Controller* controller) {
  if (!controller) {
    own_ = std::make_unique<Controller>();
    controller = own_.get();
  }
  controller_ = controller;
}

Front::~Front() { CloseWake(); }

bool Front::OpenWake() { return pipe2(wake_, O_CLOEXEC) == 0; }

void Front::Wake() {
  const char c = 1;
  if (wake_[1] >= 0) (void)!write(wake_[1], &c, 1);
}

void Front::CloseWake() {
  for (int& fd : wake_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

bool Front::Wait(int fd, short events, int timeoutMs) {
  for (;;) {
    // poll skips a negative fd, which leaves only the pipe and the timeout.
    pollfd p[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
    const int r = poll(p, 2, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || p[1].revents) return false;
    return true;  // ready, or the time is up
  }
}

}  // namespace sim
