// The serial link against the simulator on a pseudo-terminal: the port map,
// opening, the reply reading rule, results and cancelling.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "link/serial_link.h"
#include "link_fixture.h"
#include "serial_simulator.h"

using namespace link_test;
using sim::Fault;
using sim::FaultKind;

namespace {

// Drives the serial link against a simulated controller on a pseudo-terminal. MapPort ties port 7
// to a device through an environment variable, SerialTarget addresses that port, and a send opens
// it, so the map has to be set first. The fixture sets the map before a test and removes it
// afterwards; a test that points it elsewhere must put it back before using the simulator again.
// The reading rule test does without the fixture and writes reply bytes to the terminal's master
// side itself.
constexpr int kPort = 7;

// Port kPort stands for the device given; the map is the process's
// environment, read at every open.
void MapPort(const std::string& device) { setenv("ORVANE_SERIAL_MAP", (std::to_string(kPort) + "=" + device).c_str(), 1); }

// The remaining fields stay zero, so no messages are posted unless a Recorder is attached.
CommTarget SerialTarget(int baudRate = 115200) {
  CommTarget t{};
  t.linkType = LINK_SERIAL;
  t.serialPort = kPort;
  t.baudRate = baudRate;
  t.cardAddress = 1;
  return t;
}

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(sim_.Start(&why)) << why;
    MapPort(sim_.devicePath());
  }
  void TearDown() override { unsetenv("ORVANE_SERIAL_MAP"); }
  sim::Controller& controller() { return sim_.controller(); }
  int Send(const CommTarget& t, const std::vector<uint8_t>& payload, int synchronous = 1) {
    return tivrel::SendCommand(nullptr, nullptr, &t, tivrel::CMD_SEND_PROGRAM, payload.data(), payload.size(), 0,
                               synchronous);
  }
  sim::SerialSimulator sim_;
};

TEST_F(SerialLinkTest, ResultsOfTheControllersAnswers) {
  // A fault gives the block it strikes, its kind and, for some kinds, a value. Bytes that fail to
  // come end in -36, also when 27 of 28 have arrived; over TCP that short answer is -6. Five extra
  // bytes make an answer of 33, one more than the link's 32, hence -34.
  const struct {
    const char* name;
    std::vector<Fault> faults;
    int result;
    std::vector<uint32_t> blocksSeen;
    // Last in the row, so that rows with the usual success status can leave it out.
    uint32_t status = 1;
  } cases[] = {
      {"three blocks", {}, 0, {0, 1, 2}},
      {"status 0 is success too", {}, 0, {0, 1, 2}, 0},
      {"a controller status", {{1, FaultKind::Status, 0xDAB5}}, 55989, {0, 1}},
      {"wrong magic", {{1, FaultKind::BadMagic}}, -6, {0, 1}},
      {"no answer", {{1, FaultKind::Silence}}, -36, {0, 1}},
      {"27 bytes of an answer", {{0, FaultKind::Short, 27}}, -36, {0}},
      {"an answer in pieces", {{0, FaultKind::Split, 1}, {2, FaultKind::Split, 9}}, 0, {0, 1, 2}},
      {"a slow answer within the wait", {{1, FaultKind::Slow, 400}}, 0, {0, 1, 2}},
      // Announced lengths beyond the link's own 32 bytes: read and dropped.
      {"an answer longer than the buffer", {{1, FaultKind::Long, 5}}, -34, {0, 1}},
      {"an answer announcing 60,000 bytes", {{0, FaultKind::Long, 60000}}, -34, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller().Reset();
    controller().SetStatus(c.status);
    for (const auto& f : c.faults) controller().AddFault(f);
    // Three blocks: 512, 512 and 76 bytes.
    const auto payload = Pattern(1100);
    EXPECT_EQ(Send(SerialTarget(), payload), c.result);
    // After an error in block 1, block 2 must not have been sent.
    EXPECT_EQ(BlocksSeen(controller()), c.blocksSeen);
    if (c.result == 0) {
      EXPECT_EQ(controller().Payload(tivrel::CMD_SEND_PROGRAM), payload);
    }
    // Whatever the last answer left on the line does not disturb the next transfer.
    controller().Reset();
    EXPECT_EQ(Send(SerialTarget(), Pattern(10)), 0);
  }
}

TEST_F(SerialLinkTest, RepliesTheCallerAsksFor) {
  // A query whose answer carries 100 data bytes.
  std::vector<uint8_t> data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  data[0] = 1;
  controller().SetReplyData([&](const sim::Packet&) { return std::optional<std::vector<uint8_t>>(data); });
  const CommTarget t = SerialTarget();
  const uint8_t mask[8] = {0x03};
  // The whole answer is 20 header bytes, 100 data bytes and 4 tail bytes, 124 in all. A failed
  // call leaves length at the capacity passed in, which is why the failing rows expect 100 and
  // 512.
  const struct {
    const char* name;
    std::vector<Fault> faults;
    int capacity, result, length;
  } cases[] = {
      {"read whole", {}, 512, 0, 124},
      {"more than the caller's buffer", {}, 100, -34, 100},
      // Last: the rest of this answer is still under way when the test ends.
      {"the data 1.5 s after the first bytes", {{0, FaultKind::LateData, 1500}}, 512, -36, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller().Reset();
    for (const auto& f : c.faults) controller().AddFault(f);
    std::vector<uint8_t> reply(c.capacity);
    // Goes in as the capacity and comes back as the number of bytes received.
    int length = c.capacity;
    EXPECT_EQ(tivrel::SendCommand(reply.data(), &length, &t, tivrel::CMD_QUERY, mask, 8, 1, 1), c.result);
    EXPECT_EQ(length, c.length);
    if (c.result == 0) {
      // The data starts at offset 20, right behind the header.
      EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 20, reply.begin() + 120), data);
    }
  }
}

TEST_F(SerialLinkTest, ProgressAndCancel) {
  Recorder recorder;
  CommTarget t = SerialTarget();
  recorder.Attach(t);
  EXPECT_EQ(Send(t, Pattern(1100)), 0);
  // Delivers what is still queued when Send returns; without it the last percentages could be
  // absent.
  Tivrel_DispatchMessages();
  // Counted in blocks, not bytes: one of three is 33, two are 66, three are 100.
  EXPECT_EQ(recorder.Progress(), (std::vector<intptr_t>{33, 66, 100}));

  // A cancel from the first progress message ends the transfer after the
  // answer of the block in progress: block 0's, or block 1's when the link
  // has looked before the message was handled.
  controller().Reset();
  recorder.messages.clear();
  // onMessage is a plain function pointer, so the lambda cannot capture anything.
  recorder.onMessage = [](Recorder&, const Recorder::Message& m) {
    if (m.message == kProgressMessage) KX_CancelSend();
  };
  // The delay on block 1 gives the handler time to cancel before that answer is in; 1600 bytes are
  // four blocks, so a transfer that went on would show.
  controller().AddFault({1, FaultKind::Slow, 300});
  EXPECT_EQ(Send(t, Pattern(1600)), -38);
  const auto seen = BlocksSeen(controller());
  EXPECT_TRUE(seen == (std::vector<uint32_t>{0}) || seen == (std::vector<uint32_t>{0, 1})) << seen.size();
}

// Opening the port: the map, a port in use, a device that is no serial port,
// the rates and the mode.
TEST_F(SerialLinkTest, OpeningThePort) {
  const CommTarget t = SerialTarget();
  {
    // Holds the port until the end of this scope; its destructor frees it for the send that
    // follows.
    tivrel::CCommport holder;
    ASSERT_EQ(holder.Open(9600, kPort), 0);
    EXPECT_EQ(Send(t, Pattern(10)), -30) << "a port in use";
    tivrel::CCommport second;
    // A second open is refused within the same process too, not just between processes.
    EXPECT_EQ(second.Open(9600, kPort), -30);
  }
  EXPECT_EQ(Send(t, Pattern(10)), 0) << "free again once closed";

  // A device that cannot be opened gives -30; /dev/null opens but cannot be set up as a serial
  // line, hence -35. Sending and opening directly must agree.
  const struct {
    const char* name;
    int port;
    std::string device;
    int result;
  } cases[] = {
      {"port 0", 0, "", -30},
      {"a device that does not exist", kPort, "/dev/orvane-no-such-port", -30},
      {"a device that is no serial port", kPort, "/dev/null", -35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Port 0 needs no device, so its row leaves the map alone.
    if (!c.device.empty()) MapPort(c.device);
    CommTarget target = SerialTarget();
    target.serialPort = c.port;
    EXPECT_EQ(Send(target, Pattern(10)), c.result);
    tivrel::CCommport port;
    EXPECT_EQ(port.Open(9600, c.port), c.result);
  }
  // The last row left the port on /dev/null; the rates below need the simulator's terminal again.
  MapPort(sim_.devicePath());

  // Rates outside the supported set, here 28800 and 0, open at 9600 instead of failing.
  const struct {
    int requested;
    speed_t opened;
  } rates[] = {{1200, B1200}, {9600, B9600}, {38400, B38400}, {115200, B115200}, {28800, B9600}, {0, B9600}};
  for (const auto& r : rates) {
    tivrel::CCommport port;
    ASSERT_EQ(port.Open(r.requested, kPort), 0);
    termios mode;
    ASSERT_EQ(tcgetattr(port.handle(), &mode), 0);
    EXPECT_EQ(cfgetospeed(&mode), r.opened) << r.requested;
    // Comparing the masked bits with CS8 alone also proves that parity, the second stop bit and
    // hardware flow control are off.
    EXPECT_EQ(mode.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t(CS8)) << "8N1 without flow control";
    EXPECT_EQ(mode.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw";
    EXPECT_EQ(mode.c_oflag & OPOST, 0u) << "raw";
  }
}

// The reading rule on a bare pseudo-terminal that the test writes to.
TEST(SerialReadReply, TheReadingRule) {
  // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  char name[128];
  ASSERT_EQ(grantpt(master), 0);
  // The other side cannot be opened until the master is unlocked, so this comes before the port is
  // opened.
  ASSERT_EQ(unlockpt(master), 0);
  ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
  MapPort(name);
  tivrel::CCommport port;
  ASSERT_EQ(port.Open(9600, kPort), 0);

  const auto status = sim::Controller::MakeReply(sim::Packet{}, sim::Controller::StatusData(1));
  auto badMagic = status;
  badMagic[1] = 0xAB;
  // 40 data bytes give a reply of 64 with header and tail: too long for a capacity of 32, an exact
  // fit for 64.
  const auto long40 = sim::Controller::MakeReply(sim::Packet{}, std::vector<uint8_t>(40, 7));
  const struct {
    const char* name;
    std::vector<uint8_t> queued;
    size_t capacity;
    int result;
    size_t length;
  } cases[] = {
      {"a whole reply already queued", status, 32, 0, 28},
      {"a wrong magic", badMagic, 32, -6, 0},
      {"announces more than the buffer holds", long40, 32, -34, 0},
      {"the same reply into a buffer that holds it", long40, 64, 0, 64},
      {"only a header", std::vector<uint8_t>(status.begin(), status.begin() + 20), 32, -36, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what an earlier case may have left, so that each reply is read from its first byte.
    port.Purge();
    ASSERT_EQ(write(master, c.queued.data(), c.queued.size()), ssize_t(c.queued.size()));
    // Sixteen extra bytes of 0xEE behind the capacity show any write past it.
    std::vector<uint8_t> buffer(c.capacity + 16, 0xEE);
    size_t length = 0;
    EXPECT_EQ(tivrel::SerialReadReply(port, buffer.data(), c.capacity, &length), c.result);
    // Zero on every failure here, even when 20 header bytes did arrive.
    EXPECT_EQ(length, c.length);
    for (size_t i = c.capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << "nothing past the buffer";
    if (c.result == 0) {
      EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + length), c.queued);
    }
    if (c.result == -34) {
      EXPECT_EQ(port.Queued(), 0) << "what it announced was read and dropped";
    }
  }
  port.Close();
  close(master);
  // There is no fixture to remove the map from the environment.
  unsetenv("ORVANE_SERIAL_MAP");
}

}  // namespace
