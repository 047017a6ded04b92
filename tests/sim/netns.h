// Network namespaces for tests that broadcast: a thread that has moved into
// a network namespace of its own, so that what runs on it (and every thread
// and socket made there) sees only the interfaces made inside, and no
// datagram can leave.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class NetNamespace {
 public:
  // Starts the thread and moves it into a new network namespace (this needs
  // CAP_SYS_ADMIN, as root has).
  NetNamespace();
  ~NetNamespace();
  NetNamespace(const NetNamespace&) = delete;
  NetNamespace& operator=(const NetNamespace&) = delete;

  // False, with the reason in error(), when no namespace could be made.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // The thread's id: names the namespace for "ip link set ... netns".
  pid_t tid() const { return tid_; }

  // Runs fn on the namespace's thread and waits until it has run; false
  // (fn not run) when there is no namespace.
  bool Run(const std::function<void()>& fn);

  // Runs the ip command inside the namespace with these arguments (an
  // argument vector, no shell); false with its output in *error.
  bool Ip(const std::vector<std::string>& args, std::string* error);

  // A veth link that was just set up drops what is sent before the kernel
  // has activated it, which its link watch does up to a second later (more
  // on a loaded machine): waits until a datagram sent from the address
  // `from` of this namespace reaches the address `to` in `peer`. False after
  // about five seconds.
  bool WaitUntilWired(const std::string& from, NetNamespace& peer, const std::string& to);

  // Wires this namespace to peer with a veth pair: `name` here with
  // address/24, `peerName` in peer with each of peerAddresses/24, both ends
  // up; returns once the first peer address is reached. False with what
  // failed in *why.
  bool WireTo(NetNamespace& peer, const std::string& name, const std::string& address, const std::string& peerName,
              const std::vector<std::string>& peerAddresses, std::string* why);

 private:
  void Loop();

  bool ok_ = false;
  std::string error_;
  pid_t tid_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  bool started_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// True when the calling thread's network namespace is shown not to be the
// host's: another than this process's main thread's, or than pid 1's, or one
// that belongs to a user namespace other than the initial one. *why says what
// was found otherwise.
bool InOwnNetworkNamespace(std::string* why);

// Runs ip with the arguments on the calling thread's namespace; false with
// its output (or why it could not run) in *output.
bool RunIp(const std::vector<std::string>& args, std::string* output);

}  // namespace sim
