// The serial link: the port named by the link record is opened for one
// transfer (exclusively, raw 8N1), each block is written whole and its reply
// read by polling the receive queue, and the port is closed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/links.h"

namespace tivrel {

// One wait of the reply reading rule.
constexpr int kSerialPhaseMs = 1000;

// The serial port of one transfer. Not shared: other programs (and other
// transfers) cannot open the port while it is open here.
class CCommport {
 public:
  CCommport() = default;
  virtual ~CCommport();
  CCommport(const CCommport&) = delete;
  CCommport& operator=(const CCommport&) = delete;

  // Opens port number port (through the platform's port table) at baudRate
  // (1200 .. 115200; any other rate gives 9600), raw, 8 data bits, no parity,
  // 1 stop bit, both queues cleared. 0, or -30 (absent or in use), -35 (not a
  // serial port, or the mode cannot be applied), -31 (time-outs).
  int Open(int baudRate, int port);
  void Close();

  int handle() const { return handle_; }
  // The bytes waiting in the receive queue; -1 on failure.
  int Queued() const;
  // Clears the receive side, then the transmit side.
  void Purge();

 private:
  int handle_ = -1;
  bool exclusive_ = false;
};

// The rate a port is opened at for a requested rate.
int AcceptedBaudRate(int requested);

// Reads one reply into buffer (capacity bytes) and stores its length in
// *outLength: waits up to 1000 ms for 28 bytes, reads the header, then waits
// up to 1000 ms more for the data and trailer it announces. 0, or -36 (not in
// time), -34 (a read failed, or the reply announces more than the buffer
// holds: what it announces is read and dropped), -6 (wrong magic).
int SerialReadReply(CCommport& port, uint8_t* buffer, size_t capacity, size_t* outLength);

int SerialSendBlocks(const LinkCall& call);

}  // namespace tivrel
