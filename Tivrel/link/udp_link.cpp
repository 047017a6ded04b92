#include "link/udp_link.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tivrel {

std::atomic<int> g_lastUdpAdapter{0};

int GetLocalAdapters(UdpLinkRecord& record) {
  record.adapters = plat::LocalIpv4Adapters();
  return static_cast<int>(record.adapters.size());
}

bool BindToAdapter(UdpLinkRecord& record, int n) {
  if (n < 0 || n >= static_cast<int>(record.adapters.size())) return false;
  return plat::BindSocket(record.link.socket, record.adapters[n].address, 0);
}

void MakeBroadcastAddress(UdpLinkRecord& record) {
  record.destination = 0xFFFFFFFFu;
  record.destinationPort = kControllerUdpPort;
}

namespace {

// The sender whose reply was accepted first in a transfer; datagrams from
// anyone else are not replies to it (another controller that heard the same
// broadcast, or a stray one).
struct Peer {
  bool known = false;
  uint32_t address = 0;
  uint16_t port = 0;
};

enum class Outcome { Done, NextAdapter };

struct AdapterResult {
  Outcome outcome;
  int code;  // Done: the transfer's result; NextAdapter: the result if no adapter is left
};

// Receives the reply to the packet just sent, ignoring datagrams that are not
// from the peer once it is known. Ok, or Timeout/Error when no reply came.
plat::NetStatus ReceiveReply(const UdpLinkRecord& record, const Peer& peer, uint8_t* buffer, size_t capacity,
                             size_t* got, uint32_t* from, uint16_t* fromPort) {
  const plat::Deadline deadline = plat::DeadlineIn(record.link.timeoutMs);
  for (;;) {
    // Datagrams from others cannot hold the wait open past its time.
    if (peer.known && std::chrono::steady_clock::now() >= deadline) return plat::NetStatus::Timeout;
    const plat::NetStatus status = plat::ReceiveDatagram(record.link.socket, buffer, capacity, deadline, got, from,
                                                         fromPort);
    if (status != plat::NetStatus::Ok) return status;
    if (!peer.known || (*from == peer.address && *fromPort == peer.port)) return status;
  }
}

// The blocks from block 0 on through one adapter.
AdapterResult SendThroughAdapter(UdpLinkRecord& record, int adapter, BlockTransfer& transfer, Peer& peer,
                                 WipedBytes& scratch) {
  WipedBytes packet(kMaxPacket);
  for (uint32_t i = 0; i < transfer.blocks(); ++i) {
    const size_t n = transfer.Packet(i, packet.data());
    if (plat::SendDatagram(record.link.socket, packet.data(), n, record.destination, record.destinationPort,
                           plat::DeadlineIn(record.link.timeoutMs)) != plat::NetStatus::Ok)
      return {Outcome::NextAdapter, KX_ERR_NET_SEND};
    size_t got = 0;
    uint32_t from = 0;
    uint16_t fromPort = 0;
    if (ReceiveReply(record, peer, scratch.data(), scratch.size(), &got, &from, &fromPort) != plat::NetStatus::Ok)
      return {Outcome::NextAdapter, KX_ERR_NET_RECEIVE};
    if (got < kMinReply || !HasReplyMagic(scratch.data())) return {Outcome::Done, KX_ERR_BAD_REPLY};
    std::memcpy(transfer.replyBuffer(), scratch.data(), got);
    g_lastUdpAdapter.store(adapter);
    if (!peer.known) peer = Peer{true, from, fromPort};
    int rc = transfer.Accept(got);
    if (rc == 0) rc = transfer.Acknowledged(i);
    if (rc != 0) return {Outcome::Done, rc};
  }
  return {Outcome::Done, 0};
}

}  // namespace

int UdpSendBlocks(const LinkCall& call) {
  UdpLinkRecord record;
  const int count = GetLocalAdapters(record);
  if (count == 0) return KX_ERR_NO_ADAPTER;
  int first = g_lastUdpAdapter.load();
  if (first < 0 || first >= count) {
    first = 0;
    g_lastUdpAdapter.store(0);
  }
  std::vector<int> order{first};
  for (int n = 0; n < count; ++n)
    if (n != first) order.push_back(n);

  // One transfer over every adapter tried: the last posted percentage
  // carries over from one adapter to the next.
  BlockTransfer transfer(call);
  WipedBytes scratch(transfer.replyCapacity());
  Peer peer;
  for (size_t k = 0; k < order.size(); ++k) {
    const bool last = k + 1 == order.size();
    if (!CreateLinkSocket(record.link, 1)) {
      if (last) return KX_ERR_SOCKET;
      continue;
    }
    MakeBroadcastAddress(record);
    if (!BindToAdapter(record, order[k])) {
      CloseLinkSocket(record.link);
      if (last) return KX_ERR_BIND;
      continue;
    }
    const AdapterResult r = SendThroughAdapter(record, order[k], transfer, peer, scratch);
    CloseLinkSocket(record.link);
    if (r.outcome == Outcome::Done || last) return r.code;
  }
  return KX_ERR_NO_ADAPTER;  // not reached: the last adapter always ends the loop
}

}  // namespace tivrel
