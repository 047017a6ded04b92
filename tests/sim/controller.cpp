/*
 * Plays the controller in tests: it parses a request packet, records it, joins its block to the
 * payload of its command and works out the answer. Handle is the centre of this; a transport calls
 * it per packet, then uses Pieces to turn the returned Action into timed writes. Scripted faults
 * are matched by packet ordinal and change the answer. One mutex guards the shared state, but the
 * callbacks run outside it. Tests read the results as copies, usually after WaitForPackets.
 */
#include "controller.h"

#include <algorithm>
#include <chrono>

#include "platform/bytes.h"

namespace sim {

bool ParsePacket(const uint8_t* b, size_t n, Packet* out) {
  // The length is checked first, so the fixed header reads below stay inside the buffer. The magic
  // is little-endian: 55 AA 00 00 on the wire.
  if (n < kHeaderBytes + kTrailerBytes || plat::GetLE32(b) != 0x0000AA55) return false;
  const uint16_t blockLength = plat::GetLE16(b + 18);
  // The size must match exactly: a block of 512 bytes needs n = 20 + 512 + 4 = 536. Until this
  // passes, out is left untouched.
  if (n != kHeaderBytes + blockLength + kTrailerBytes) return false;
  out->cardAddress = b[4];
  out->constant = b[5];
  out->command = plat::GetLE16(b + 6);
  out->reserved = plat::GetLE16(b + 8);
  out->blockIndex = plat::GetLE32(b + 10);
  out->totalLength = plat::GetLE32(b + 14);
  out->blockLength = blockLength;
  out->data.assign(b + kHeaderBytes, b + kHeaderBytes + blockLength);
  out->raw.assign(b, b + n);
  return true;
}

std::vector<uint8_t> Controller::StatusData(uint32_t status) {
  std::vector<uint8_t> d(4);
  plat::PutLE32(d.data(), status);
  return d;
}

std::vector<uint8_t> Controller::MakeReply(const Packet& request, const std::vector<uint8_t>& data) {
  // Zero filling supplies the bytes not set below: 8 and 9 of the header and the first two of the
  // trailer. A plain four-byte status gives 20 + 4 + 4 = 28 bytes.
  std::vector<uint8_t> r(kHeaderBytes + data.size() + kTrailerBytes, 0);
  plat::PutLE32(r.data(), 0x0000AA55);
  r[4] = request.cardAddress;
  r[5] = 1;
  plat::PutLE16(r.data() + 6, request.command);
  plat::PutLE32(r.data() + 10, request.blockIndex);
  plat::PutLE32(r.data() + 14, static_cast<uint32_t>(data.size()));
  plat::PutLE16(r.data() + 18, static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), r.begin() + kHeaderBytes);
  uint8_t* t = r.data() + kHeaderBytes + data.size();
  t[2] = 0x0D;
  t[3] = 0x0A;
  return r;
}

void Controller::SetStatus(uint32_t status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void Controller::AddFault(const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void Controller::SetOnPacket(std::function<void(const Packet&)> hook) {
  std::lock_guard lock(mutex_);
  // A packet already being handled keeps the hook it copied, so the old one may still run after
  // this returns.
  onPacket_ = std::move(hook);
}

void Controller::SetReplyData(std::function<std::optional<std::vector<uint8_t>>(const Packet&)> data) {
  std::lock_guard lock(mutex_);
  replyData_ = std::move(data);
}

// The status and both callbacks survive a reset. Clearing packets_ also restarts the ordinals, so
// new faults count from 0 again.
void Controller::Reset() {
  std::lock_guard lock(mutex_);
  faults_.clear();
  packets_.clear();
  transfers_.clear();
  assemblies_.clear();
  connections_ = 0;
  handled_ = 0;
  silent_ = false;
}

int Controller::NewConnection() {
  std::lock_guard lock(mutex_);
  return connections_++;
}

// The caller holds mutex_. Assemblies are keyed by command alone, so blocks of one command join up
// even when they come over different connections.
void Controller::Reassemble(const Packet& p) {
  constexpr uint32_t kLargestPayload = 64u << 20;  // more than any controller takes
  if (p.totalLength > kLargestPayload) return;
  Assembly& a = assemblies_[p.command];
  // Block 0 or a changed total starts afresh and drops what was gathered. A total of 1000 gives
  // (1000 + 511) / 512 = 2 blocks.
  if (p.blockIndex == 0 || a.total != p.totalLength) {
    a.total = p.totalLength;
    a.bytes.assign(p.totalLength, 0);
    const size_t blocks = (size_t(p.totalLength) + kBlockData - 1) / kBlockData;
    a.have.assign(blocks, false);
    a.missing = blocks;
  }
  const size_t at = size_t(p.blockIndex) * kBlockData;
  // A block outside the payload is ignored and the assembly stays as it was. A total of 0 has no
  // blocks, so it ends here and records no transfer.
  if (p.blockIndex >= a.have.size() || at + p.data.size() > a.bytes.size()) return;
  std::copy(p.data.begin(), p.data.end(), a.bytes.begin() + at);
  // A repeated block overwrites its bytes but is counted once, so missing cannot drop too far.
  if (!a.have[p.blockIndex]) {
    a.have[p.blockIndex] = true;
    if (--a.missing == 0) {
      // The payload is copied before the erase, which destroys the assembly that a refers to.
      transfers_.push_back(Transfer{p.command, a.bytes});
      assemblies_.erase(p.command);
    }
  }
}

Action Controller::Handle(const uint8_t* bytes, size_t n, int connection, const std::string& peer) {
  Packet packet;
  Action action;
  if (!ParsePacket(bytes, n, &packet)) {
    action.closeAfter = true;
    return action;
  }
  packet.connection = connection;
  packet.peer = peer;

  std::function<void(const Packet&)> hook;
  std::function<std::optional<std::vector<uint8_t>>(const Packet&)> replyData;
  std::vector<Fault> faults;
  uint32_t status = 0;
  {
    std::lock_guard lock(mutex_);
    // Taken before the push, so the first packet is 0. Packets that fail to parse use up no
    // ordinal.
    const uint64_t ordinal = packets_.size();
    packets_.push_back(packet);
    for (const Fault& f : faults_)
      if (f.atPacket == ordinal) faults.push_back(f);
    // A block refused with an error status is not taken.
    bool refused = status_ > 1;
    // A Status fault overrides the standing status: value 1 lets the block in even while status_
    // is 5. With several, the last decides, as it does for the answer.
    for (const Fault& f : faults)
      if (f.kind == FaultKind::Status) refused = f.value > 1;
    if (!refused) Reassemble(packet);
    for (const Fault& f : faults)
      if (f.kind == FaultKind::Silence) silent_ = true;
    // silent_ lasts until Reset. The packet is still recorded and counted, so waiting tests wake
    // up, but its hook is skipped.
    if (silent_) {
      ++handled_;
      arrived_.notify_all();
      return action;
    }
    // Copied under the lock and called after it is released: the mutex is not recursive, so a
    // callback that used this Controller would otherwise deadlock.
    hook = onPacket_;
    replyData = replyData_;
    status = status_;
  }
  if (hook) hook(packet);

  std::vector<uint8_t> data = StatusData(status);
  if (replyData)
    if (auto d = replyData(packet)) data = std::move(*d);
  bool lose = false;
  // Faults apply in the order they were added, on top of the callback's data. A Status after a
  // Long replaces the lengthened data; the other way round keeps both.
  for (const Fault& f : faults) {
    switch (f.kind) {
      case FaultKind::Status: data = StatusData(f.value); break;
      case FaultKind::Long: data.resize(data.size() + f.value, 0x5A); break;
      case FaultKind::Drop: action.closeAfter = true; break;
      case FaultKind::CloseNoReply: lose = action.closeAfter = true; break;
      case FaultKind::LoseReply: lose = true; break;
      case FaultKind::Slow: action.delayMs = static_cast<int>(f.value); break;
      // At least 1, because Pieces takes 0 to mean an unsplit answer.
      case FaultKind::Split: action.pieceBytes = std::max<uint32_t>(1, f.value); break;
      case FaultKind::LateData: action.restDelayMs = static_cast<int>(f.value); break;
      case FaultKind::Short: action.closeAfter = true; break;
      default: break;
    }
  }
  if (!lose) {
    action.reply = MakeReply(packet, data);
    action.sendBytes = action.reply.size();
    // These two need the finished reply. Short is capped at its size, so a larger value sends the
    // whole answer and then closes.
    for (const Fault& f : faults) {
      if (f.kind == FaultKind::BadMagic) action.reply[1] = 0xAB;
      if (f.kind == FaultKind::Short) action.sendBytes = std::min<size_t>(f.value, action.reply.size());
    }
  }
  {
    // Counted as arrived only now, so that a test that waits for a packet
    // also sees what its hook did.
    std::lock_guard lock(mutex_);
    ++handled_;
    arrived_.notify_all();
  }
  return action;
}

// With 40 bytes, delayMs 10, restDelayMs 50 and pieceBytes 5, the pieces are 28 bytes after 10 ms,
// 5 after 50 ms, then 5 and 2 after 3 ms each. An empty answer gives no pieces, so its delay is
// lost too.
std::vector<ReplyPiece> Pieces(const Action& a) {
  constexpr int kPieceGapMs = 3;
  std::vector<ReplyPiece> pieces;
  size_t at = 0;
  int pause = a.delayMs;
  constexpr size_t kFirstBytes = 28;  // the shortest whole answer
  if (a.restDelayMs > 0 && a.sendBytes > kFirstBytes) {
    pieces.push_back({0, kFirstBytes, pause});
    at = kFirstBytes;
    pause = a.restDelayMs;
  }
  const size_t piece = a.pieceBytes ? a.pieceBytes : a.sendBytes;
  while (at < a.sendBytes) {
    const size_t n = std::min(piece, a.sendBytes - at);
    pieces.push_back({at, n, pause});
    at += n;
    pause = kPieceGapMs;
  }
  return pieces;
}

std::vector<Packet> Controller::Packets() const {
  std::lock_guard lock(mutex_);
  return packets_;
}

size_t Controller::PacketCount() const {
  std::lock_guard lock(mutex_);
  return packets_.size();
}

std::vector<Transfer> Controller::Transfers() const {
  std::lock_guard lock(mutex_);
  return transfers_;
}

std::optional<std::vector<uint8_t>> Controller::Payload(uint16_t command) const {
  std::lock_guard lock(mutex_);
  // Searched from the newest, so a command sent twice gives its latest payload.
  for (auto it = transfers_.rbegin(); it != transfers_.rend(); ++it)
    if (it->command == command) return it->payload;
  return std::nullopt;
}

int Controller::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

bool Controller::WaitForPackets(size_t n, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  // Tests handled_ and not packets_.size(), which grows before the hook runs. The wait releases
  // the mutex, so Handle can go on meanwhile.
  return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handled_ >= n; });
}

}  // namespace sim
