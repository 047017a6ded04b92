#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace plat {

std::string RuntimeFolder() { return PrivateFolder("orvane"); }

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
  Release();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    errno = EINVAL;
    return Result::Failed;
  }
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return Result::Failed;
  // Close-on-exec: a program we start must not keep our lock after we end.
  const int fd = open((folder + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    close(fd);
    errno = e;
    return e == EWOULDBLOCK ? Result::Held : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::Release() {
  // The file stays: removing it would let a third process lock a new file
  // while a second still waits on the old one.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace plat
