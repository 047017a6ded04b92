// The simulator on TCP: listens on one address and port (10000 by default),
// serves every connection on a thread of its own and answers each block as
// its Controller says.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller.h"
#include "front.h"
#include "platform/net.h"

namespace sim {

class TcpSimulator : public Front {
 public:
  // Serves the given controller (which must outlive the simulator), or one of
  // its own.
  explicit TcpSimulator(Controller* controller = nullptr);
  ~TcpSimulator();

  // Binds and starts serving. Only loopback addresses (127.0.0.0/8) are
  // accepted. False with the reason in *error; *inUse tells that someone
  // else already listens there.
  bool Start(const std::string& address, uint16_t port = kControllerPort, std::string* error = nullptr,
             bool* inUse = nullptr);
  // Closes the listener and every connection, and joins the threads.
  void Stop();

  const std::string& address() const { return address_; }
  uint16_t port() const { return port_; }

 private:
  void AcceptLoop();
  void Serve(plat::Socket connection, int ordinal);
  bool ReadFull(int fd, uint8_t* into, size_t n);
  bool SendReply(int fd, const Action& action);

  std::string address_;
  uint16_t port_ = 0;
  plat::Socket listener_;
  std::thread acceptor_;
  std::mutex threadsMutex_;
  std::vector<std::thread> threads_;
};

// Starts sim on the first free loopback address from 127.0.0.2 on, at the
// port. Addresses that others (other test processes) hold are skipped. False
// with a clear reason when loopback addresses cannot be bound here.
bool StartOnFreeLoopback(TcpSimulator& sim, std::string* error, uint16_t port = kControllerPort);

// A loopback address whose port is bound but not listening, so that connects
// to it are refused; the port stays taken as long as the socket lives.
struct RefusingPort {
  std::string address;
  plat::Socket socket;
};
bool ReserveRefusingPort(RefusingPort& out, std::string* error, uint16_t port = kControllerPort);

}  // namespace sim
