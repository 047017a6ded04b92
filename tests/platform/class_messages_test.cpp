// Messages by class name between programs: the frame, delivery, and what
// the listener refuses (other users, unknown numbers, malformed frames).
#include "platform/class_messages.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/instance_lock.h"
#include "runtime_dir.h"

namespace plat {
namespace {

using Frame = std::vector<uint8_t>;

// Sends small numbered messages between a ClassListener and its senders over a Unix datagram
// socket named after a class, and checks what arrives. A listener takes a name and the message
// numbers it accepts; PostClassMessage encodes a frame and sends it, and Receive hands the queued
// messages to a handler. A successful send does not mean acceptance, because the listener drops
// bad frames, unlisted numbers and other users' messages when it reads them. The tests therefore
// check the sending and the draining separately.
constexpr uint32_t kWake = 1057, kExit = 1060;
const std::string kUpdate = "Orvane6 Update";

class ClassMessagesTest : public plat_test::RuntimeDirTest {
 protected:
  // Collects what is queued now, in order of arrival. It also returns when nothing is queued, so
  // an empty result means that all waiting frames were refused.
  std::vector<ClassMessage> Drain(ClassListener& l) {
    std::vector<ClassMessage> got;
    l.Receive([&](const ClassMessage& m) { got.push_back(m); });
    return got;
  }
  // Sends raw bytes to the class's socket, optionally with a descriptor.
  bool SendRaw(const std::string& cls, const Frame& bytes, int passFd = -1) {
    // A datagram keeps its bounds, so a frame that is too short or too long reaches the listener
    // with just that length.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = ClassSocketPath(cls);
    // The address was zeroed, so the copied path ends in a zero byte. Nothing checks the length
    // here: the path must be shorter than sun_path.
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
      close(fd);
      return false;
    }
    iovec iov{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    msghdr h{};
    h.msg_iov = &iov;
    h.msg_iovlen = 1;
    // The buffer is aligned for the cmsghdr read from it. CMSG_SPACE includes the padding after
    // the descriptor; cmsg_len below takes CMSG_LEN, which does not.
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(int))] = {};
    if (passFd >= 0) {
      h.msg_control = control;
      h.msg_controllen = sizeof(control);
      cmsghdr* c = CMSG_FIRSTHDR(&h);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int));
      std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
    }
    // True says that the kernel took the whole datagram, not that the listener accepts it. An
    // empty frame counts as sent too, since 0 bytes equal its size.
    const bool ok = sendmsg(fd, &h, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return ok;
  }
  static Frame Encoded(uint32_t message, uint64_t w = 0, int64_t l = 0) {
    Frame f(kClassFrameSize);
    EncodeClassFrame(ClassMessage{message, w, l}, f.data());
    return f;
  }
};

TEST_F(ClassMessagesTest, FrameIsFixedLittleEndian) {
  const Frame f = Encoded(kExit, 0x0102030405060708ull, -2);
  // Four bytes of mark, four of message number, then eight each for wParam and lParam: 24 in all.
  // 1060 is 0x424, so its bytes are 24 04 00 00, and -2 becomes FE followed by seven FF.
  const Frame expected = {'K', 'X', 'W', 'M', 0x24, 0x04, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1,
                          0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(f, expected);
  ClassMessage m;
  ASSERT_TRUE(DecodeClassFrame(f.data(), f.size(), &m));
  EXPECT_EQ(m.message, kExit);
  EXPECT_EQ(m.wParam, 0x0102030405060708ull);
  EXPECT_EQ(m.lParam, -2);

  Frame badMagic = f;
  badMagic[3] = 'X';
  Frame longer = f;
  longer.push_back(0);
  for (const Frame& bad : {Frame(f.begin(), f.end() - 1), longer, badMagic, Frame{}})
    EXPECT_FALSE(DecodeClassFrame(bad.data(), bad.size(), &m)) << bad.size();
}

TEST_F(ClassMessagesTest, PostedMessagesArriveWhileTheClassListens) {
  EXPECT_FALSE(ClassExists(kUpdate));
  EXPECT_FALSE(PostClassMessage(kUpdate, kExit));
  ClassListener listener;
  ASSERT_TRUE(listener.Listen(kUpdate, {kWake, kExit}));
  EXPECT_TRUE(ClassExists(kUpdate));
  EXPECT_FALSE(ClassExists("Orvane6"));

  struct stat st;
  // lstat does not follow links, so a link to a socket would fail the check.
  ASSERT_EQ(lstat(ClassSocketPath(kUpdate).c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(RuntimeFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(RuntimeFolder(), dir_ + "/orvane/");

  // Both messages wait in the socket's queue until Drain, and must come out in the order they were
  // posted.
  ASSERT_TRUE(PostClassMessage(kUpdate, kExit, 7, -1));
  ASSERT_TRUE(PostClassMessage(kUpdate, kWake));
  const auto got = Drain(listener);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, kExit);
  EXPECT_EQ(got[0].wParam, 7u);
  EXPECT_EQ(got[0].lParam, -1);
  EXPECT_EQ(got[1].message, kWake);

  listener.Close();
  EXPECT_FALSE(ClassExists(kUpdate));
  EXPECT_FALSE(std::filesystem::exists(ClassSocketPath(kUpdate)));
}

TEST_F(ClassMessagesTest, UnknownNumbersAndMalformedFramesAreDropped) {
  ClassListener listener;
  ASSERT_TRUE(listener.Listen(kUpdate, {kExit}));
  Frame badMagic = Encoded(kExit);
  badMagic[0] = 'k';
  Frame longer = Encoded(kExit);
  longer.resize(kClassFrameSize + 8);
  Frame shorter = Encoded(kExit);
  shorter.pop_back();
  // The first one is a well-formed frame, refused only because kWake is not in the list given to
  // Listen.
  const Frame rejected[] = {Encoded(kWake), Encoded(0), shorter, longer, badMagic, Frame{}};
  for (const Frame& f : rejected) ASSERT_TRUE(SendRaw(kUpdate, f)) << f.size();
  EXPECT_TRUE(Drain(listener).empty());
  // The listener goes on taking good frames after the bad ones.
  ASSERT_TRUE(PostClassMessage(kUpdate, kExit));
  EXPECT_EQ(Drain(listener).size(), 1u);
}

TEST_F(ClassMessagesTest, OtherUsersAreRefused) {
  ClassListener listener;
  ASSERT_TRUE(listener.Listen(kUpdate, {kExit}));
  // Changes the user the listener expects, which makes this process's own messages foreign without
  // needing root.
  listener.SetPeerUid(geteuid() + 1);  // as if we were someone else
  ASSERT_TRUE(PostClassMessage(kUpdate, kExit));
  EXPECT_TRUE(Drain(listener).empty());
  listener.SetPeerUid(geteuid());
  ASSERT_TRUE(PostClassMessage(kUpdate, kExit));
  // One and not two: the refused message was taken off the queue, not kept for later.
  EXPECT_EQ(Drain(listener).size(), 1u);

  // Without root the test ends here as skipped; the checks above have run by then.
  if (geteuid() != 0) GTEST_SKIP() << "a sender of another user needs root";
  // A real sender of another user: it reaches the socket as root, then
  // drops to "nobody" before it sends.
  const std::string path = ClassSocketPath(kUpdate);
  // The child leaves through _exit, so it does not run the test program's own clean-up a second
  // time. Its codes 2, 3 and 4 tell whether connecting, changing user or sending failed.
  const pid_t child = fork();
  if (child == 0) {
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    // Connects while still root, because the runtime folder has mode 0700 and would keep the other
    // user out.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(2);
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    uint8_t f[kClassFrameSize];
    EncodeClassFrame(ClassMessage{kExit, 0, 0}, f);
    _exit(send(fd, f, sizeof(f), 0) == static_cast<ssize_t>(sizeof(f)) ? 0 : 4);
  }
  int status = 0;
  // Once the child has ended, its datagram is in the queue, so an empty Drain means refused and
  // not late.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Drain(listener).empty());
}

TEST_F(ClassMessagesTest, PassedDescriptorsAreClosed) {
  ClassListener listener;
  ASSERT_TRUE(listener.Listen(kUpdate, {kExit}));
  // The directory iterator holds a descriptor of its own while it counts, but does so both times,
  // so the comparison is fair.
  auto openCount = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto before = openCount();
  const int passed = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_TRUE(SendRaw(kUpdate, Encoded(kExit), passed));
  // After this the only copy that could remain is the one received with the message. The message
  // itself is still accepted.
  close(passed);
  EXPECT_EQ(Drain(listener).size(), 1u);
  EXPECT_EQ(openCount(), before);
}

TEST_F(ClassMessagesTest, OneListenerPerClassAndStaleSocketsAreReplaced) {
  ClassListener first, second;
  ASSERT_TRUE(first.Listen(kUpdate, {kExit}));
  // Cleared so that EADDRINUSE can only come from the second Listen.
  errno = 0;
  EXPECT_FALSE(second.Listen(kUpdate, {kExit}));
  EXPECT_EQ(errno, EADDRINUSE);
  EXPECT_TRUE(ClassExists(kUpdate));  // the first still listens

  // A socket file that nobody listens on (a crashed program's) is replaced.
  const std::string path = ClassSocketPath(kUpdate);
  {
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    // Removes the first listener's socket file; with the file still there the bind below would
    // fail.
    first.Close();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // Closing a bound socket leaves its file behind, which is just what a crashed program would
    // leave.
    close(fd);
  }
  EXPECT_FALSE(ClassExists(kUpdate));
  ASSERT_TRUE(second.Listen(kUpdate, {kExit}));
  ASSERT_TRUE(PostClassMessage(kUpdate, kExit));
  EXPECT_EQ(Drain(second).size(), 1u);
  second.Close();

  // Anything but a socket under the name stays as it is.
  std::ofstream(path) << "keep";
  // The name is now an ordinary file, so Listen fails and must not delete it.
  EXPECT_FALSE(second.Listen(kUpdate, {kExit}));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(ClassMessagesTest, NamesThatAreNoPlainFileNameAreRefused) {
  // Empty, with a slash, the parent folder, a line break, 65 characters, and a zero byte inside;
  // the length 3 keeps that last name from being cut at the zero.
  for (const std::string& name : {std::string(), std::string("a/b"), std::string(".."), std::string("x\ny"),
                                 std::string(65, 'n'), std::string("a\0b", 3)}) {
    EXPECT_TRUE(ClassSocketPath(name).empty()) << name;
    ClassListener l;
    EXPECT_FALSE(l.Listen(name, {kExit})) << name;
    EXPECT_FALSE(PostClassMessage(name, kExit)) << name;
  }
  EXPECT_EQ(ClassSocketPath(kUpdate), dir_ + "/orvane/Orvane6 Update.sock");
}

TEST_F(ClassMessagesTest, AFullQueueRefusesWithoutWaitingAndAHandlerMayClose) {
  ClassListener listener;
  ASSERT_TRUE(listener.Listen(kUpdate, {kExit}));
  // Each message carries its own number, so the last one received must hold posted - 1. The limit
  // of 1000 ends the loop even if no post is ever refused.
  size_t posted = 0;
  while (posted < 1000 && PostClassMessage(kUpdate, kExit, posted)) ++posted;
  ASSERT_GT(posted, 0u);
  ASSERT_LT(posted, 1000u);  // the receiver's queue is bounded; the sender never blocks
  const auto got = Drain(listener);
  ASSERT_EQ(got.size(), posted);
  EXPECT_EQ(got.back().wParam, posted - 1);

  ASSERT_TRUE(PostClassMessage(kUpdate, kExit));
  ASSERT_TRUE(PostClassMessage(kUpdate, kExit));
  int seen = 0;
  // Two messages are queued, but the handler closes the listener during the first. Receive must
  // notice this, stop there and return 1, without going back to the closed socket for the second.
  EXPECT_EQ(listener.Receive([&](const ClassMessage&) {
    ++seen;
    listener.Close();  // an updater that ends on the first message
  }), 1);
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(ClassExists(kUpdate));
}

}  // namespace
}  // namespace plat
