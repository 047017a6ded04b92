// Command dispatch: SendCommand, the links it hands blocks to, and the block
// loop's rules that every link shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/protocol.h"
#include "tivrel.h"

namespace tivrel {

// One command for one target, as a link gets it.
struct LinkCall {
  CommTarget target{};  // the caller's record, read for the length of the call
  uint16_t command = 0;
  const uint8_t* payload = nullptr;
  uint32_t length = 0;
  bool wantReply = false;
  uint8_t* replyBuffer = nullptr;  // wantReply: the caller's buffer
  int* replyLength = nullptr;      // wantReply: receives the last reply's length
  size_t replyCapacity = 0;        // wantReply: the buffer's capacity on entry
  uint64_t cancelGeneration = 0;   // taken when the command started
  // When not -1: an open file whose bytes from its start are the payload's,
  // for a link that puts the payload into a file to copy it from there.
  int payloadFile = -1;
};

// A link: carries one command's payload and returns its result.
using LinkProc = int (*)(const LinkCall& call);

// The links by LinkType (LINK_TCP .. LINK_USB_DISK).
struct LinkTable {
  LinkProc byType[4] = {};
};
LinkTable& Links();

// SendCommand: cuts payload into blocks and hands them to the target's link.
//  - replyBuffer/replyLength are used only with wantReply: *replyLength holds
//    the buffer's capacity (at least 28) on entry and the byte count of the
//    last reply on return; the buffer holds that reply, header included, and
//    only its length and magic are checked.
//  - synchronous 1: TCP, UDP and serial transfers run on a worker thread
//    while the calling thread keeps dispatching its messages; any other value
//    runs the transfer on the calling thread.
int SendCommand(uint8_t* replyBuffer, int* replyLength, const CommTarget* target, uint16_t command,
                const uint8_t* payload, size_t length, int wantReply, int synchronous);
// SendCommand as one part of a larger call (a program send, a multi-target
// export) that took its cancel generation when it started: a cancel made
// since then ends this transfer too, however late it starts. payloadFile is
// LinkCall's.
int SendCommandSince(uint64_t generation, uint8_t* replyBuffer, int* replyLength, const CommTarget* target,
                     uint16_t command, const uint8_t* payload, size_t length, int wantReply, int synchronous,
                     int payloadFile = -1);

// Runs job on a worker thread while the calling thread keeps dispatching its
// messages, and returns the job's result (the job runs on the calling thread
// when no thread can be had).
int RunOnWorker(const std::function<int()>& job);

// What every block loop shares: the packets, where replies go and how they
// are accepted, progress messages and the cancel check.
class BlockTransfer {
 public:
  explicit BlockTransfer(const LinkCall& call);

  uint32_t blocks() const { return blocks_; }
  // Writes block index's packet into out (kMaxPacket bytes); its length.
  size_t Packet(uint32_t index, uint8_t* out) const;

  // Where a reply goes: the link's own 32 bytes, or the caller's buffer.
  uint8_t* replyBuffer() { return call_.wantReply ? call_.replyBuffer : own_; }
  size_t replyCapacity() const { return capacity_; }

  // A reply of length bytes arrived, min(length, replyCapacity()) of them in
  // the buffer: records its length for the caller and checks it (0, -6, or a
  // controller status).
  int Accept(size_t length);

  // After the accepted reply of block index: the progress message when the
  // percentage changed, then the cancel check (0 or -38).
  int Acknowledged(uint32_t index);

 private:
  const LinkCall& call_;
  uint32_t blocks_ = 0;
  size_t capacity_ = 0;
  int lastPercent_ = -1;
  uint8_t own_[kOwnReplyBuffer] = {};
};

// Bytes that can carry a secret (the network command and its query reply
// hold Wi-Fi passwords): packets and reply copies of the links, wiped when
// they go.
class WipedBytes {
 public:
  explicit WipedBytes(size_t n) : bytes_(n) {}
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  ~WipedBytes();
  uint8_t* data() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

// The pause before every block: 10 ms in which the calling thread keeps
// dispatching its messages (a wait, not a spin).
void BlockPause();

}  // namespace tivrel
