// Shared pieces of the send tests: controller simulators on TCP and on a
// serial line, a USB-disk folder, program sets of a chosen size, and the
// messages each target was posted.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "fixture.h"
#include "generator/renderers.h"
#include "serial_simulator.h"

namespace send_test {

using link_test::kProgressMessage;
using link_test::kResultMessage;

constexpr int kSerialPort = 7;

// The picture-and-text item of the test sets renders one page of this many
// pixel bytes; every rendering is counted.
inline std::atomic<size_t> g_pageBytes{1000};
inline std::atomic<int> g_renders{0};

inline int RenderBulk(tivrel::ImageTextItem& item, const tivrel::InclusiveRect& rect, const tivrel::GenContext&) {
  ++g_renders;
  const size_t n = g_pageBytes.load();
  item.pageCount = 1;
  item.pageData.assign(8 + n, 0);
  tivrel::WritePageHeader(item.pageData.data(), 1, 1, 1, rect.height(), rect.width());
  for (size_t i = 0; i < n; ++i) item.pageData[8 + i] = static_cast<uint8_t>(i * 13 + 7);
  return 0;
}

inline int RenderFailing(tivrel::ImageTextItem&, const tivrel::InclusiveRect&, const tivrel::GenContext&) {
  ++g_renders;
  return -16;
}

// One message as a target got it: a status or result (the result message)
// or a percentage (the progress message).
struct Event {
  bool progress;
  intptr_t value;
  bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << (e.progress ? "progress " : "result ") << e.value;
}

class SendTest : public tivrel_test::TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    g_renders = 0;
    g_pageBytes = 1000;
  }
  void TearDown() override {
    unsetenv("ORVANE_SERIAL_MAP");
    TivrelTest::TearDown();
  }

  // n more TCP simulators.
  void StartTcp(int n) {
    for (int i = 0; i < n; ++i) {
      tcp_.push_back(std::make_unique<sim::TcpSimulator>());
      std::string why;
      ASSERT_TRUE(sim::StartOnFreeLoopback(*tcp_.back(), &why)) << why;
    }
  }
  void StartSerial() {
    std::string why;
    ASSERT_TRUE(serial_.Start(&why)) << why;
    setenv("ORVANE_SERIAL_MAP", (std::to_string(kSerialPort) + "=" + serial_.devicePath()).c_str(), 1);
  }

  CommTarget Tcp(int i) { return link_test::TcpTarget(tcp_[size_t(i)]->address()); }
  static CommTarget Serial() {
    CommTarget t{};
    t.linkType = LINK_SERIAL;
    t.serialPort = kSerialPort;
    t.baudRate = 115200;
    t.cardAddress = 1;
    return t;
  }
  CommTarget Usb(int family = USB_FAMILY_N) {
    CommTarget t{};
    t.linkType = LINK_USB_DISK;
    t.usbFamily = family;
    const std::string root = UsbRoot().string();
    std::copy(root.begin(), root.end(), t.usbRoot);
    return t;
  }
  std::filesystem::path UsbRoot() {
    const auto p = root_ / "usb";
    std::filesystem::create_directories(p);
    return p;
  }
  static CommTarget Of(int linkType) {
    CommTarget t{};
    t.linkType = linkType;
    return t;
  }

  // A named set of one program with one picture-and-text area whose item
  // renders pageBytes bytes (its program data then holds 79 more).
  static ProgramSet* MakeSet(const char16_t* name, size_t pageBytes = 1000, int width = 64) {
    g_pageBytes = pageBytes;
    ProgramSet* set = KX_CreateProgram(width, 32, 1, 0, name, 1);
    EXPECT_NE(set, nullptr);
    EXPECT_EQ(KX_AddProgram(set, 1, 10, 1), 0);
    AreaRect rect{0, 0, width, 32};
    EXPECT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    EXPECT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0, 0, 1, 1), 0);
    return set;
  }

  std::vector<uint8_t> ProgramFile(const std::string& name) const {
    std::ifstream in(DataFile(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Every message by target (its message parameter), in the order posted.
  std::map<uintptr_t, std::vector<Event>> EventsByTarget() const {
    std::map<uintptr_t, std::vector<Event>> out;
    for (const auto& m : recorder_.messages)
      out[m.wParam].push_back(Event{m.message == kProgressMessage, m.lParam});
    return out;
  }

  // A program send's messages: generating, sending, rising percentages that
  // end at 100, then the result.
  static ::testing::AssertionResult IsProgramSend(const std::vector<Event>& events, int result) {
    return IsTransfer(events, {SEND_STATUS_GENERATING, SEND_STATUS_SENDING}, result);
  }
  static ::testing::AssertionResult IsTransfer(const std::vector<Event>& events, const std::vector<int>& statuses,
                                               int result) {
    auto fail = [&] {
      auto f = ::testing::AssertionFailure();
      for (const auto& e : events) f << e << "; ";
      return f;
    };
    if (events.size() < statuses.size() + 2) return fail() << "too few";
    for (size_t i = 0; i < statuses.size(); ++i)
      if (events[i] != Event{false, statuses[i]}) return fail() << "statuses";
    if (events.back() != Event{false, result}) return fail() << "result";
    intptr_t last = 0;
    for (size_t i = statuses.size(); i + 1 < events.size(); ++i) {
      if (!events[i].progress || events[i].value <= last) return fail() << "percentages";
      last = events[i].value;
    }
    if (last != 100) return fail() << "ends below 100";
    return ::testing::AssertionSuccess();
  }

  std::vector<std::unique_ptr<sim::TcpSimulator>> tcp_;
  sim::SerialSimulator serial_;
  link_test::Recorder recorder_;
  tivrel::ScopedRenderer<tivrel::ItemRenderer> bulk_{tivrel::Renderers().effect, &RenderBulk};
};

}  // namespace send_test
