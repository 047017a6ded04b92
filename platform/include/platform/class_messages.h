// Messages between programs addressed by a window class name, in place of
// finding another program's window by its class and posting to it.
//
// A program that owns a class ("Orvane6", "Orvane6 Update") listens on a
// local datagram socket named after it in the private runtime folder
// (instance_lock.h: RuntimeFolder). A message is one datagram of a fixed
// frame: the message number and its two parameters. The class exists while
// its socket takes a connection. The receiver takes only datagrams whose
// sender the kernel vouches for as a process of the same user, of the frame's
// exact size and magic, with a message number it knows; anything else is
// dropped without a word.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace plat {

// The frame, little-endian: 'K' 'X' 'W' 'M', message (32 bits), wParam
// (64 bits), lParam (64 bits, signed).
inline constexpr size_t kClassFrameSize = 24;

struct ClassMessage {
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

void EncodeClassFrame(const ClassMessage& m, uint8_t out[kClassFrameSize]);
// False when size is not the frame's size or the magic is wrong.
bool DecodeClassFrame(const uint8_t* data, size_t size, ClassMessage* out);

// The socket path of a class: runtime folder + name + ".sock". Empty when
// the name is not a plain file name of at most 64 bytes, or the path does
// not fit a local socket address.
std::string ClassSocketPath(const std::string& className);

// True when a program listens as that class now.
bool ClassExists(const std::string& className);

// Posts the message to the class without waiting. False when no program
// listens as that class (or its queue is full).
bool PostClassMessage(const std::string& className, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);

class ClassListener {
 public:
  using Handler = std::function<void(const ClassMessage&)>;

  ClassListener() = default;
  ~ClassListener() { Close(); }
  ClassListener(const ClassListener&) = delete;
  ClassListener& operator=(const ClassListener&) = delete;

  // Listens as the class, taking only the message numbers in accepted. The
  // caller holds the class's instance lock, so a socket file that nobody
  // listens on is left over from an ended process and is replaced. False
  // (errno EADDRINUSE) when a program listens as that class already, or
  // (errno set) when the socket cannot be made.
  bool Listen(const std::string& className, std::initializer_list<uint32_t> accepted);
  // Stops listening and removes the socket file (when it is still ours).
  void Close();
  bool listening() const { return fd_ >= 0; }

  // The descriptor to watch for reading (a host's event loop), -1 when closed.
  int fd() const { return fd_; }

  // Takes what is waiting, without blocking, and hands every message that
  // passes the checks to handler; at most 64 per call, so that a flood
  // cannot starve the caller (the descriptor stays readable). The handler may
  // close the listener. Returns the number of messages handed on.
  int Receive(const Handler& handler);

  // The user whose messages are taken: our own effective user unless set.
  void SetPeerUid(uid_t uid) {
    peerUid_ = uid;
    peerUidSet_ = true;
  }

 private:
  int fd_ = -1;
  std::string path_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::vector<uint32_t> accepted_;
  uid_t peerUid_ = static_cast<uid_t>(-1);
  bool peerUidSet_ = false;
};

}  // namespace plat
