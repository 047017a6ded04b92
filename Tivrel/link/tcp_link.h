// The TCP link: one connection to the controller's port 10000 per command,
// one block in flight, and one reconnect-and-resend when a reply is lost.
// Its socket routines also serve the UDP link and the controller search.
#pragma once

#include "link/links.h"
#include "platform/net.h"

namespace tivrel {

constexpr uint16_t kControllerTcpPort = 10000;
constexpr int kLinkTimeoutMs = 2000;

// The link socket record: the socket and its time-out.
struct LinkSocket {
  plat::Socket socket;
  int timeoutMs = 0;
};

// kind 0: a TCP stream socket; any other kind: a UDP datagram socket with
// broadcast allowed. Sets the record's time-out to 2000 ms on success.
bool CreateLinkSocket(LinkSocket& link, int kind);

// Connects to the dotted IPv4 text (at most 16 characters) on port 10000
// within the record's time-out. A text that is not a strict dotted address,
// and 255.255.255.255, fail without any packet sent. Never closes the socket.
bool ConnectWithTimeout(LinkSocket& link, const kxchar* ipText);

void CloseLinkSocket(LinkSocket& link);

// The dotted address text of a link record's 16-character field, or false.
bool ParseTargetAddress(const kxchar* ipText, uint32_t* address);

int TcpSendBlocks(const LinkCall& call);

}  // namespace tivrel
