// The simulator on a serial line: a pseudo-terminal whose other end
// (devicePath()) stands for the controller's COM port. Request packets are
// taken from the byte stream and answered as the Controller says.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "controller.h"
#include "front.h"

namespace sim {

class SerialSimulator : public Front {
 public:
  explicit SerialSimulator(Controller* controller = nullptr);
  ~SerialSimulator();

  // Opens the pseudo-terminal and starts serving it.
  bool Start(std::string* error = nullptr);
  void Stop();

  // The device a link opens, e.g. "/dev/pts/7".
  const std::string& devicePath() const { return devicePath_; }

 private:
  void Serve();
  bool Write(const Action& action);

  int master_ = -1;
  int slave_ = -1;  // kept open, so that the line stays up between transfers
  std::string devicePath_;
  std::thread server_;
};

}  // namespace sim
