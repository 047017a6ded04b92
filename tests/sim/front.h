// What the simulator's transports share: the controller they serve (their own
// unless they are given one) and a pipe whose one byte stops their threads.
#pragma once

#include <memory>

#include "controller.h"

namespace sim {

class Front {
 public:
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;

  Controller& controller() { return *controller_; }

 protected:
  // Serves the given controller (which must outlive the front), or one of its own.
  explicit Front(Controller* controller);
  ~Front();

  bool OpenWake();   // before the threads start; false with errno set
  void Wake();       // tells every thread to stop
  void CloseWake();  // once they have ended
  // Waits for events on fd (fd < 0: only the time), at most timeoutMs (-1:
  // no limit). True when ready or the time is up; false when stopping.
  bool Wait(int fd, short events, int timeoutMs);

  Controller* controller_;

 private:
  std::unique_ptr<Controller> own_;
  int wake_[2] = {-1, -1};
};

}  // namespace sim
