// Shared pieces of the link tests: a simulator on a free loopback address,
// link records that point at it, and a recorder of posted messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "link/links.h"
#include "tcp_simulator.h"
#include "tivrel.h"

namespace link_test {

// Runs a simulated controller for a test, makes targets that address it and collects the messages
// a transfer posts. A test takes Target(), may attach a Recorder to it, and sends through
// LinkTest::Send into tivrel::SendCommand. What arrived is then read from the simulator's
// controller, and what was posted from Recorder::messages once it has been dispatched.
constexpr unsigned kProgressMessage = 0x8001;
constexpr unsigned kResultMessage = 0x8002;

// Clears the whole field first, so a shorter text leaves no rest of an old one. Sixteen characters
// fill it without a terminator.
inline void SetAddress(CommTarget& t, const std::string& text) {
  std::fill(std::begin(t.ipAddress), std::end(t.ipAddress), 0);
  for (size_t i = 0; i < text.size() && i < 16; ++i) t.ipAddress[i] = static_cast<kxchar>(text[i]);
}

inline CommTarget TcpTarget(const std::string& address) {
  CommTarget t{};
  t.linkType = LINK_TCP;
  SetAddress(t, address);
  t.cardAddress = 1;
  return t;
}

// Bytes run 3, 10, 17 and so on, wrapping at 256: byte 36 is 255 and byte 37 is 6.
inline std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

// In order of arrival, so a block sent again appears twice.
inline std::vector<uint32_t> BlocksSeen(const sim::Controller& c) {
  std::vector<uint32_t> v;
  for (const auto& p : c.Packets()) v.push_back(p.blockIndex);
  return v;
}

// Records what the library posts to a notify target of the calling thread.
struct Recorder {
  struct Message {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
    std::thread::id thread;
  };
  std::vector<Message> messages;
  // Runs after the message is stored; its reference points into messages and ends when that vector
  // grows or is cleared.
  void (*onMessage)(Recorder&, const Message&) = nullptr;
  KX_NOTIFY handle = 0;

  Recorder() { handle = Tivrel_RegisterNotifyTarget(&Recorder::Proc, this); }
  ~Recorder() { Tivrel_UnregisterNotifyTarget(handle); }
  // The registration holds this object's address, so a copy would not receive messages.
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<intptr_t> Progress() const {
    std::vector<intptr_t> v;
    for (const auto& m : messages)
      if (m.message == kProgressMessage) v.push_back(m.lParam);
    return v;
  }
  void Attach(CommTarget& t, unsigned param = 7) {
    t.notifyWindow = handle;
    t.progressMessage = kProgressMessage;
    t.resultMessage = kResultMessage;
    t.messageParam = param;
  }

 private:
  static void Proc(void* context, unsigned message, uintptr_t wParam, intptr_t lParam) {
    auto* r = static_cast<Recorder*>(context);
    r->messages.push_back({message, wParam, lParam, std::this_thread::get_id()});
    if (r->onMessage) r->onMessage(*r, r->messages.back());
  }
};

// A simulator of its own per test, on the first free 127.0.0.x address.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(sim::StartOnFreeLoopback(sim_, &why)) << why;
  }
  sim::Controller& controller() { return sim_.controller(); }
  CommTarget Target() const { return TcpTarget(sim_.address()); }
  // Asks for no reply, so a controller's error status comes back as the result.
  int Send(const CommTarget& t, const std::vector<uint8_t>& payload, int synchronous = 1,
           uint16_t command = tivrel::CMD_SEND_PROGRAM) {
    return tivrel::SendCommand(nullptr, nullptr, &t, command, payload.data(), payload.size(), 0, synchronous);
  }

  sim::TcpSimulator sim_;
};

}  // namespace link_test
