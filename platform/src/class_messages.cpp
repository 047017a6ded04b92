/*
 * Carries small fixed-size messages between processes over Unix datagram sockets, one socket file
 * per class name in the runtime folder. A sender connects, encodes one frame and sends it without
 * waiting. A receiver calls Listen once, then Receive whenever its descriptor is readable; Receive
 * checks the sender's user, decodes the frame and filters by message number before the handler
 * runs. Both sides get the path from ClassSocketPath, so they agree on it.
 */
#include "platform/class_messages.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/bytes.h"
#include "platform/instance_lock.h"

namespace plat {
namespace {

// Begins each frame, so that a datagram in another format is dropped. The message follows at byte
// 4, wParam at 8 and lParam at 16.
constexpr uint8_t kMagic[4] = {'K', 'X', 'W', 'M'};
constexpr size_t kMaxClassName = 64;
// Bounds one Receive call, so a steady stream of datagrams cannot keep the host from its other
// work. Dropped datagrams count too.
constexpr int kMaxPerReceive = 64;

// The name becomes a file name in the runtime folder, so a '/' or a dot name, which could lead
// elsewhere, is refused. Bytes above 0x7F pass.
bool IsClassName(const std::string& name) {
  if (name.empty() || name.size() > kMaxClassName || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || c == '/';
  });
}

bool MakeAddress(const std::string& path, sockaddr_un* addr) {
  // A path as long as sun_path is refused too, since the zero byte left by the memset must still
  // fit behind it.
  if (path.empty() || path.size() >= sizeof(addr->sun_path)) return false;
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return true;
}

// A datagram socket connected to the class's socket; -1 when nobody listens.
int ConnectToClass(const std::string& className) {
  sockaddr_un addr;
  if (!MakeAddress(ClassSocketPath(className), &addr)) return -1;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Connecting also tests for life: a socket file left by a process that ended still exists, but
  // connecting to it fails.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    // close() may change errno, and the caller should see why the connect failed.
    const int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

}  // namespace

void EncodeClassFrame(const ClassMessage& m, uint8_t out[kClassFrameSize]) {
  std::memcpy(out, kMagic, 4);
  PutLE32(out + 4, m.message);
  PutLE64(out + 8, m.wParam);
  PutLE64(out + 16, static_cast<uint64_t>(m.lParam));
}

bool DecodeClassFrame(const uint8_t* data, size_t size, ClassMessage* out) {
  if (!data || size != kClassFrameSize || std::memcmp(data, kMagic, 4) != 0) return false;
  out->message = GetLE32(data + 4);
  out->wParam = GetLE64(data + 8);
  out->lParam = static_cast<int64_t>(GetLE64(data + 16));
  return true;
}

std::string ClassSocketPath(const std::string& className) {
  if (!IsClassName(className)) return {};
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return {};
  std::string path = folder + className + ".sock";
  if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
  return path;
}

// Sends nothing, so the listener does not notice the probe. Any failure to connect reads as
// absent.
bool ClassExists(const std::string& className) {
  const int fd = ConnectToClass(className);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// True means the datagram was handed to the listener's socket, not that the message was accepted
// or handled. A full queue gives false instead of a wait.
bool PostClassMessage(const std::string& className, uint32_t message, uint64_t wParam, int64_t lParam) {
  const int fd = ConnectToClass(className);
  if (fd < 0) return false;
  uint8_t frame[kClassFrameSize];
  EncodeClassFrame(ClassMessage{message, wParam, lParam}, frame);
  ssize_t sent;
  do sent = send(fd, frame, sizeof(frame), MSG_DONTWAIT | MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  close(fd);
  return sent == static_cast<ssize_t>(sizeof(frame));
}

// The order matters: a live listener is detected before the file is touched, and a stale file is
// removed before bind, which fails on an existing name. On failure errno tells why and the object
// stays closed.
bool ClassListener::Listen(const std::string& className, std::initializer_list<uint32_t> accepted) {
  Close();
  sockaddr_un addr;
  const std::string path = ClassSocketPath(className);
  if (!MakeAddress(path, &addr)) {
    errno = EINVAL;
    return false;
  }
  if (ClassExists(className)) {
    errno = EADDRINUSE;
    return false;
  }
  // Only a socket file is replaced; anything else under that name stays.
  struct stat st;
  // lstat does not follow links, so a symbolic link under this name is refused even when it points
  // to a socket.
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      errno = EEXIST;
      return false;
    }
    unlink(path.c_str());
  }
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The kernel then attaches the sender's credentials to every datagram.
  const int on = 1;
  // Credentials are switched on before bind gives the socket a name, so no datagram can arrive
  // ahead of the option. The closing lstat records which file is ours, for Close().
  if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || chmod(path.c_str(), 0600) != 0 ||
      lstat(path.c_str(), &st) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    return false;
  }
  fd_ = fd;
  path_ = path;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  accepted_.assign(accepted.begin(), accepted.end());
  return true;
}

void ClassListener::Close() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  // A later listener may have replaced the file; only our own is removed.
  struct stat st;
  if (lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) unlink(path_.c_str());
  path_.clear();
}

int ClassListener::Receive(const Handler& handler) {
  // Without an explicit peer user, senders must run under this process's own effective user.
  const uid_t peerUid = peerUidSet_ ? peerUid_ : geteuid();
  int handed = 0;
  // fd_ is tested again each round because the handler may close the listener.
  for (int round = 0; round < kMaxPerReceive && fd_ >= 0; ++round) {
    // One byte more than a frame, so an oversized datagram shows a wrong size instead of passing
    // as a frame cut to fit.
    uint8_t buffer[kClassFrameSize + 1];
    iovec iov{buffer, sizeof(buffer)};
    // Room for the credentials and for descriptors a sender may have pushed
    // along, which are closed at once.
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))];
    msghdr header{};
    header.msg_iov = &iov;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    const ssize_t got = recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (got < 0) {
      if (errno == EINTR) continue;
      break;  // nothing more waiting (or the socket failed: the host sees it readable again)
    }
    bool fromPeer = false;
    // The walk goes on after the credentials are found: descriptors passed along are already open
    // in this process and would leak, even when the datagram is dropped below.
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level != SOL_SOCKET) continue;
      if (c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len == CMSG_LEN(sizeof(ucred))) {
        ucred cred;
        std::memcpy(&cred, CMSG_DATA(c), sizeof(cred));
        fromPeer = cred.uid == peerUid;
      } else if (c->cmsg_type == SCM_RIGHTS) {
        // cmsg_len includes the header; with 8 bytes left after it and 4-byte ints, two
        // descriptors were passed.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
          int passed;
          std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
          close(passed);
        }
      }
    }
    // Without matching credentials, or with data or control parts cut off, the datagram is skipped
    // and the next one is tried.
    if (!fromPeer || (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) continue;
    ClassMessage m;
    if (!DecodeClassFrame(buffer, static_cast<size_t>(got), &m)) continue;
    if (std::find(accepted_.begin(), accepted_.end(), m.message) == accepted_.end()) continue;
    ++handed;
    handler(m);
  }
  return handed;
}

}  // namespace plat
