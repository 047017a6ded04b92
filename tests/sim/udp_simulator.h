// The simulator on UDP: takes the datagrams sent to its port (9999 by
// default, broadcasts included) and answers each request to its sender as
// its Controller says, from the address it is told to answer from.
//
// Bind it only to a loopback address, or inside a network namespace that the
// test made itself: it answers whoever asks.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller.h"
#include "front.h"
#include "platform/net.h"

namespace sim {

constexpr uint16_t kBroadcastPort = 9999;

struct UdpOptions {
  std::string bindAddress = "0.0.0.0";  // 0.0.0.0 hears broadcasts
  uint16_t port = kBroadcastPort;
  std::string device;      // hear only what arrives on this interface
  std::string answerFrom;  // the source address of the answers; empty: the routing's choice
};

class UdpSimulator : public Front {
 public:
  explicit UdpSimulator(Controller* controller = nullptr);
  ~UdpSimulator();

  // Several simulators may share the port (each hears every broadcast).
  bool Start(const UdpOptions& options, std::string* error = nullptr);
  void Stop();

  // Datagrams to send the sender of a request after the answer, gapMs apart
  // (a chatty or crowded network); composed by the test for each request.
  void SetFollowUps(std::function<std::vector<std::vector<uint8_t>>(const Packet&)> followUps, int gapMs);


 private:
  void Serve();
  void Answer(const std::vector<uint8_t>& bytes, size_t n, const sockaddr_in& to);

  UdpOptions options_;
  uint32_t answerFrom_ = 0;
  plat::Socket socket_;
  std::thread server_;
  std::mutex mutex_;
  std::function<std::vector<std::vector<uint8_t>>(const Packet&)> followUps_;
  int followUpGapMs_ = 0;
};

}  // namespace sim
