// One running instance per user, in place of a named mutex: a lock file in
// the private runtime folder, held with flock(). The kernel drops the lock
// when the process ends in any way, so a crash never leaves a stale lock.
#pragma once

#include <string>

namespace plat {

// The private per-user folder of the lock files and the class sockets
// (class_messages.h), with a trailing '/': $XDG_RUNTIME_DIR/orvane, else
// $TMPDIR/orvane-<uid>, else /tmp/orvane-<uid>; mode 0700, our own. Empty
// when none can be had.
std::string RuntimeFolder();

class InstanceLock {
 public:
  enum class Result {
    Acquired,  // this object holds the lock now
    Held,      // another process (or another object) holds it
    Failed,    // no lock could be made (errno set); nothing is known
  };

  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of that name ("Orvane6" holds "<runtime folder>/Orvane6.lock").
  // The name must be a plain file name. Never waits.
  Result Acquire(const std::string& name);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plat
