#include "link/tcp_link.h"

#include <algorithm>
#include <string>

namespace tivrel {
namespace {

enum class ReplyRead {
  Whole,   // a reply with a good magic, read to its announced end
  None,    // nothing arrived: time-out, receive error or closed connection
  Broken,  // a wrong magic, or the connection failed in the middle of a reply
};

// Reads one reply whole: the 20-byte header, then the data and trailer it
// announces, all within the time-out. What fits goes into buffer; the rest is
// read and dropped, so a long reply cannot spill into the next one. *length
// is the whole reply's length.
ReplyRead ReadReply(const LinkSocket& link, uint8_t* buffer, size_t capacity, size_t* length) {
  const plat::Deadline deadline = plat::DeadlineIn(link.timeoutMs);
  uint8_t header[kPacketHeader];
  size_t got = 0;
  if (plat::ReceiveExact(link.socket, header, sizeof header, deadline, &got) != plat::NetStatus::Ok)
    return got == 0 ? ReplyRead::None : ReplyRead::Broken;
  if (!HasReplyMagic(header)) return ReplyRead::Broken;
  *length = AnnouncedReplyLength(header);
  std::copy_n(header, std::min(capacity, kPacketHeader), buffer);
  size_t at = kPacketHeader;
  uint8_t scratch[512];
  while (at < *length) {
    uint8_t* into = at < capacity ? buffer + at : scratch;
    const size_t room = at < capacity ? capacity - at : sizeof scratch;
    const size_t want = std::min(room, *length - at);
    if (plat::ReceiveExact(link.socket, into, want, deadline, &got) != plat::NetStatus::Ok) return ReplyRead::Broken;
    at += want;
  }
  return ReplyRead::Whole;
}

bool OpenAndConnect(LinkSocket& link, const CommTarget& target, int* failure) {
  if (!CreateLinkSocket(link, 0)) {
    *failure = KX_ERR_SOCKET;
    return false;
  }
  if (!ConnectWithTimeout(link, target.ipAddress)) {
    CloseLinkSocket(link);
    *failure = KX_ERR_CONNECT;
    return false;
  }
  return true;
}

}  // namespace

bool CreateLinkSocket(LinkSocket& link, int kind) {
  link.socket = kind == 0 ? plat::OpenTcpSocket() : plat::OpenUdpSocket(true);
  if (!link.socket.valid()) {
    link.timeoutMs = 0;
    return false;
  }
  link.timeoutMs = kLinkTimeoutMs;
  return true;
}

bool ParseTargetAddress(const kxchar* ipText, uint32_t* address) {
  if (!ipText) return false;
  std::string text;
  for (int i = 0; i < 16 && ipText[i]; ++i) {
    if (ipText[i] > 0x7E) return false;
    text.push_back(static_cast<char>(ipText[i]));
  }
  return plat::ParseIPv4(text, address);
}

bool ConnectWithTimeout(LinkSocket& link, const kxchar* ipText) {
  uint32_t address = 0;
  if (!ParseTargetAddress(ipText, &address) || address == 0xFFFFFFFFu) return false;
  return plat::ConnectWithTimeout(link.socket, address, kControllerTcpPort, link.timeoutMs) == plat::NetStatus::Ok;
}

void CloseLinkSocket(LinkSocket& link) { link.socket.Close(); }

int TcpSendBlocks(const LinkCall& call) {
  BlockTransfer transfer(call);
  LinkSocket link;
  int failure = 0;
  if (!OpenAndConnect(link, call.target, &failure)) return failure;

  bool replySinceConnect = false;
  WipedBytes packet(kMaxPacket);
  for (uint32_t i = 0; i < transfer.blocks();) {
    const size_t n = transfer.Packet(i, packet.data());
    BlockPause();
    if (plat::SendAll(link.socket, packet.data(), n, plat::DeadlineIn(link.timeoutMs)) != plat::NetStatus::Ok) {
      CloseLinkSocket(link);
      return KX_ERR_NET_SEND;
    }
    size_t length = 0;
    const ReplyRead read = ReadReply(link, transfer.replyBuffer(), transfer.replyCapacity(), &length);
    if (read == ReplyRead::None) {
      // One lost reply is survived: reconnect and send the same block again.
      // A reply lost right after a connect ends the transfer.
      CloseLinkSocket(link);
      if (!replySinceConnect) return KX_ERR_NET_RECEIVE;
      replySinceConnect = false;
      if (!OpenAndConnect(link, call.target, &failure)) return failure;
      continue;
    }
    if (read == ReplyRead::Broken) {
      CloseLinkSocket(link);
      return KX_ERR_BAD_REPLY;
    }
    int rc = transfer.Accept(length);
    if (rc == 0) {
      replySinceConnect = true;
      rc = transfer.Acknowledged(i);
    }
    if (rc != 0) {
      CloseLinkSocket(link);
      return rc;
    }
    ++i;
  }
  CloseLinkSocket(link);
  return 0;
}

}  // namespace tivrel
