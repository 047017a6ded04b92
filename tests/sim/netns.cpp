/*
 * Keeps a thread in a network namespace of its own and runs closures on it one at a time. Run
 * queues a closure, Loop takes it out on the thread, and one mutex and condition variable carry
 * the start, new tasks, finished tasks and the stop. Ip and WireTo build on Run, because the ip
 * process inherits the namespace of the thread that spawns it. With a single thread emptying the
 * queue, a closure that calls Run on its own object would wait for itself forever.
 */
#include "netns.h"

#include <fcntl.h>
#include <linux/nsfs.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/net.h"

extern char** environ;

namespace sim {
namespace {

// The inodes of the initial user namespace, and of the initial network
// namespace on kernels that give it a fixed one.
constexpr ino_t kInitialUserNamespace = 0xEFFFFFFDu;
constexpr ino_t kInitialNetNamespace = 0xEFFFFFF9u;

// Where ip lives: not every PATH holds the system folders.
std::string FindIp() {
  for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

}  // namespace

bool InOwnNetworkNamespace(std::string* why) {
  struct stat mine, process, host;
  if (stat("/proc/thread-self/ns/net", &mine) != 0) {
    if (why) *why = std::string("cannot see this thread's network namespace: ") + std::strerror(errno);
    return false;
  }
  // An inode number is unique only within its device, so both must match for two files to name the
  // same namespace.
  const auto same = [&](const struct stat& other) { return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino; };
  // A thread of this process that moved into a namespace of its own.
  if (stat("/proc/self/ns/net", &process) == 0 && !same(process)) return true;
  // Looking at pid 1's namespace takes privilege, so a failed stat decides nothing and the weaker
  // checks below take over.
  if (stat("/proc/1/ns/net", &host) == 0) {
    if (!same(host)) return true;
    if (why) *why = "this is the host's network namespace";
    return false;
  }
  // This number can only prove the host's namespace: another inode may still be the host's on a
  // kernel that gives it no fixed one.
  if (mine.st_ino == kInitialNetNamespace) {
    if (why) *why = "this is the host's network namespace";
    return false;
  }
  // A namespace that an unprivileged user made (unshare -rn).
  const int net = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  // The ioctl returns a new descriptor, for the user namespace that owns this network namespace,
  // so there are two to close. If either step fails, known stays false and the answer is "cannot
  // tell".
  const int owner = net >= 0 ? ioctl(net, NS_GET_USERNS) : -1;
  struct stat user {};
  const bool known = owner >= 0 && fstat(owner, &user) == 0;
  if (owner >= 0) close(owner);
  if (net >= 0) close(net);
  if (known && user.st_ino != kInitialUserNamespace) return true;
  if (why) *why = "cannot tell this network namespace from the host's (run under unshare -rn)";
  return false;
}

// Spawns ip, reads its output to the end, then collects its exit status; only a normal exit with 0
// counts as success. *output is overwritten on success too, with whatever ip printed.
bool RunIp(const std::vector<std::string>& args, std::string* output) {
  const std::string ip = FindIp();
  if (ip.empty()) {
    if (output) *output = "the ip command (iproute2) is not installed";
    return false;
  }
  // argv only borrows the strings' memory, so ip and args must stay unchanged until the spawn. The
  // casts are there because posix_spawn takes char* pointers.
  std::vector<char*> argv{const_cast<char*>(ip.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    if (output) *output = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lose the close-on-exec flag, so the child keeps the pipe only as its
  // stdout and stderr.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, ip.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, read never reports the end of the data and the loop
  // below would hang. After a failed spawn no writer is left, so the loop ends at once.
  close(pipeFds[1]);
  std::string text;
  char buffer[512];
  // Reading comes before waitpid, since a child that fills the pipe blocks until somebody empties
  // it and would never exit.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, size_t(n));
  }
  close(pipeFds[0]);
  // posix_spawn returns the error number itself, so strerror gets rc and not errno.
  if (rc != 0) {
    if (output) *output = "cannot run " + ip + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (output) *output = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

NetNamespace::NetNamespace() {
  thread_ = std::thread([this] { Loop(); });
  std::unique_lock lock(mutex_);
  // Waiting for started_ settles ok_, error_ and tid_ before the constructor returns, which is why
  // they can later be read without the lock.
  changed_.wait(lock, [&] { return started_; });
}

NetNamespace::~NetNamespace() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void NetNamespace::Loop() {
  // Only this thread moves: a network namespace belongs to a thread, and
  // every thread it starts (and every socket made there) inherits it.
  const bool moved = unshare(CLONE_NEWNET) == 0;
  // Saved at once, because the lock and the system call below may change errno.
  const int error = errno;
  {
    std::lock_guard lock(mutex_);
    tid_ = static_cast<pid_t>(syscall(SYS_gettid));
    ok_ = moved;
    if (!moved)
      error_ = std::string("cannot create a network namespace (needs root or CAP_SYS_ADMIN): ") + std::strerror(error);
    started_ = true;
  }
  changed_.notify_all();
  if (!moved) return;  // nothing ever runs in the namespace this thread came from
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
      // Stopping counts only once the queue is empty: tasks already queued still run before the
      // thread ends.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

bool NetNamespace::Run(const std::function<void()>& fn) {
  if (!ok_) return false;
  bool done = false;
  {
    std::lock_guard lock(mutex_);
    // The closure refers to fn and done in this call's frame, so Run must not return before done
    // is set.
    tasks_.push_back([&] {
      fn();
      std::lock_guard inner(mutex_);
      done = true;
      // Loop and the callers of Run wait on the same variable for different conditions; waking
      // just one could pick the wrong one.
      changed_.notify_all();
    });
  }
  changed_.notify_all();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done; });
  return true;
}

bool NetNamespace::Ip(const std::vector<std::string>& args, std::string* error) {
  if (!ok_) {
    if (error) *error = error_;
    return false;
  }
  bool result = false;
  return Run([&] { result = RunIp(args, error); }) && result;
}

bool NetNamespace::WireTo(NetNamespace& peer, const std::string& name, const std::string& address,
                          const std::string& peerName, const std::vector<std::string>& peerAddresses,
                          std::string* why) {
  // The far end is created directly in the peer's namespace, named by its thread id, so the
  // commands for peerName have to go through peer.Ip.
  if (!Ip({"link", "add", name, "type", "veth", "peer", "name", peerName, "netns", std::to_string(peer.tid())}, why) ||
      !Ip({"addr", "add", address + "/24", "dev", name}, why) || !Ip({"link", "set", name, "up"}, why))
    return false;
  for (const std::string& a : peerAddresses)
    if (!peer.Ip({"addr", "add", a + "/24", "dev", peerName}, why)) return false;
  if (!peer.Ip({"link", "set", peerName, "up"}, why)) return false;
  // Without a peer address there is nothing to probe, and both ends being up is enough.
  if (peerAddresses.empty() || WaitUntilWired(address, peer, peerAddresses.front())) return true;
  if (why) *why = name + " never reached " + peerName;
  return false;
}

bool NetNamespace::WaitUntilWired(const std::string& from, NetNamespace& peer, const std::string& to) {
  uint32_t a = 0, b = 0;
  if (!plat::ParseIPv4(from, &a) || !plat::ParseIPv4(to, &b)) return false;
  constexpr uint16_t kProbePort = 9;
  plat::Socket probe;
  bool bound = false;
  if (!peer.Run([&] {
        // A socket stays in the namespace it was made in. Opened on the peer's thread, probe can
        // afterwards be read from this one.
        probe = plat::OpenUdpSocket(false);
        bound = plat::BindSocket(probe, b, kProbePort);
      }) ||
      !bound)
    return false;
  bool arrived = false;
  Run([&] {
    plat::Socket s = plat::OpenUdpSocket(false);
    if (!plat::BindSocket(s, a, 0)) return;
    // Each round sends afresh, as earlier datagrams may have been dropped, then listens for up to
    // 10 ms: 500 rounds make 5 seconds, plus the time spent sending.
    for (int i = 0; i < 500 && !arrived; ++i) {
      const char hello[] = "wired?";
      plat::SendDatagram(s, hello, sizeof hello, b, kProbePort, plat::DeadlineIn(100));
      char buffer[16];
      size_t got = 0;
      arrived = plat::ReceiveDatagram(probe, buffer, sizeof buffer, plat::DeadlineIn(10), &got) == plat::NetStatus::Ok;
    }
  });
  return arrived;
}

}  // namespace sim
