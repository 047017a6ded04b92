// The controller side of the block protocol, independent of the transport:
// takes request packets, reassembles each transfer, keeps the payload of
// every command, and says how to answer each packet, following a script of
// faults. Thread-safe: transports and tests may use it from any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

constexpr uint16_t kControllerPort = 10000;
constexpr size_t kHeaderBytes = 20;
constexpr size_t kTrailerBytes = 4;
constexpr size_t kBlockData = 512;

// One request packet as it arrived.
struct Packet {
  int connection = 0;  // the transport's connection it came on (0, 1, …)
  std::string peer;    // the sender "address:port" (datagram transports)
  uint8_t cardAddress = 0;
  uint8_t constant = 0;
  uint16_t command = 0;
  uint16_t reserved = 0;
  uint32_t blockIndex = 0;
  uint32_t totalLength = 0;
  uint16_t blockLength = 0;
  std::vector<uint8_t> data;
  std::vector<uint8_t> raw;  // the whole packet, header and trailer included
};

// A whole payload that arrived for a command.
struct Transfer {
  uint16_t command = 0;
  std::vector<uint8_t> payload;
};

enum class FaultKind {
  Status,        // answer with status `value`
  Drop,          // answer, then close the connection
  CloseNoReply,  // close the connection without answering
  LoseReply,     // do not answer this packet (the connection stays open)
  Slow,          // answer after `value` milliseconds
  BadMagic,      // answer with a wrong magic
  Short,         // send only the first `value` bytes of the answer, then close
  Split,         // send the answer in pieces of `value` bytes, a few ms apart
  Long,          // answer with `value` more data bytes behind the status
  Silence,       // from this packet on, answer nothing at all
  LateData,      // send the first 28 bytes of the answer at once, the rest `value` ms later
};

// A fault for the packet with this ordinal: packets are counted from 0 in the
// order they arrive, over all connections, since the start or Reset().
struct Fault {
  uint64_t atPacket = 0;
  FaultKind kind = FaultKind::Status;
  uint32_t value = 0;
};

// How the transport is to answer one packet.
struct Action {
  std::vector<uint8_t> reply;  // empty: no answer
  size_t sendBytes = 0;        // of the reply (all unless Short)
  int delayMs = 0;
  size_t pieceBytes = 0;  // > 0: in pieces of this size
  int restDelayMs = 0;    // > 0: the first 28 bytes first, the rest this much later
  bool closeAfter = false;
};

// A part of an answer that a stream transport writes after a pause.
struct ReplyPiece {
  size_t offset = 0;
  size_t size = 0;
  int pauseMs = 0;
};
// The pieces to write an answer in, in order: the delay before the first,
// the first 28 bytes apart when restDelayMs asks for it, pieces of pieceBytes
// a few milliseconds apart.
std::vector<ReplyPiece> Pieces(const Action& action);

class Controller {
 public:
  Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // The status of every plain answer (1 at the start; 0 also means success).
  void SetStatus(uint32_t status);
  void AddFault(const Fault& fault);
  // Runs when a packet has arrived, before it is answered (on the
  // transport's thread).
  void SetOnPacket(std::function<void(const Packet&)> hook);
  // The data of the answer (status first) for a command, in place of the
  // plain status; nullopt keeps the plain answer.
  void SetReplyData(std::function<std::optional<std::vector<uint8_t>>(const Packet&)> data);
  // Forgets packets, transfers, connections and faults.
  void Reset();

  // Transport side. A packet is the header, blockLength data bytes and the
  // trailer; one that is not (wrong magic, wrong length) is not answered and
  // its connection is closed.
  int NewConnection();
  Action Handle(const uint8_t* packet, size_t n, int connection, const std::string& peer = {});

  std::vector<Packet> Packets() const;
  size_t PacketCount() const;
  std::vector<Transfer> Transfers() const;
  // The last whole payload of a command, or nullopt.
  std::optional<std::vector<uint8_t>> Payload(uint16_t command) const;
  int Connections() const;
  // Waits until at least n packets arrived and their hooks ran; false after
  // timeoutMs.
  bool WaitForPackets(size_t n, int timeoutMs) const;

  // A 24 + data.size() byte answer to a request: the request's header fields
  // with the block length of the data, the data, the trailer.
  static std::vector<uint8_t> MakeReply(const Packet& request, const std::vector<uint8_t>& data);
  static std::vector<uint8_t> StatusData(uint32_t status);

 private:
  struct Assembly {
    uint32_t total = 0;
    std::vector<uint8_t> bytes;
    std::vector<bool> have;
    size_t missing = 0;
  };
  void Reassemble(const Packet& p);

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  uint32_t status_ = 1;
  std::vector<Fault> faults_;
  std::function<void(const Packet&)> onPacket_;
  std::function<std::optional<std::vector<uint8_t>>(const Packet&)> replyData_;
  std::vector<Packet> packets_;
  std::vector<Transfer> transfers_;
  std::map<uint16_t, Assembly> assemblies_;
  int connections_ = 0;
  size_t handled_ = 0;  // packets whose hook has run
  bool silent_ = false;
};

// Parses a packet; false when it is not one (short, wrong magic, block
// length not matching n).
bool ParsePacket(const uint8_t* bytes, size_t n, Packet* out);

}  // namespace sim
