// WithOwnMounts: runs a test step on a thread with a mount namespace of its
// own, so that the small or read-only file systems it mounts are seen
// nowhere else and go away with it.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace test_support {

// False (fn not run, *why set) when no namespace can be had (it needs root).
inline bool WithOwnMounts(const std::function<void()>& fn, std::string* why) {
  bool ran = false;
  std::thread t([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      *why = std::string("cannot make a mount namespace (needs root): ") + std::strerror(errno);
      return;
    }
    ran = true;
    fn();
  });
  t.join();
  return ran;
}

}  // namespace test_support
