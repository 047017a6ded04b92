/*
 * Answers datagrams on one thread: each is received, handed to the controller together with its
 * sender's connection number, and answered to that sender, followed by whatever extra datagrams
 * the test composed. Start checks the addresses before it opens a socket and starts the thread
 * last, when the socket and the wake pipe are ready. The follow-up function and its gap are shared
 * with the caller's thread under a mutex.
 */
#include "udp_simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "netns.h"

namespace sim {
namespace {

bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

}  // namespace

UdpSimulator::UdpSimulator(Controller* controller) : Front(controller) {}

UdpSimulator::~UdpSimulator() { Stop(); }

bool UdpSimulator::Start(const UdpOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    socket_.Close();
    if (error) *error = why;
    return false;
  };
  if (server_.joinable()) return fail("already started");
  uint32_t address = 0;
  if (!plat::ParseIPv4(options.bindAddress, &address)) return fail("bad address " + options.bindAddress);
  // Cleared so that an address from an earlier start does not carry over; 0 means that no source
  // address is chosen.
  answerFrom_ = 0;
  if (!options.answerFrom.empty() && !plat::ParseIPv4(options.answerFrom, &answerFrom_))
    return fail("bad address " + options.answerFrom);
  std::string why;
  if (!IsLoopback(address) && !InOwnNetworkNamespace(&why))
    return fail("refusing to answer on " + options.bindAddress + " outside a network namespace of our own: " + why);

  socket_ = plat::Socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
  if (!socket_.valid()) return fail(std::string("socket: ") + std::strerror(errno));
  const int one = 1;
  // Has to be set before the bind to let several simulators share the port.
  setsockopt(socket_.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (!options.device.empty() &&
      setsockopt(socket_.fd(), SOL_SOCKET, SO_BINDTODEVICE, options.device.c_str(),
                 static_cast<socklen_t>(options.device.size())) != 0)
    return fail("cannot bind to " + options.device + ": " + std::strerror(errno));
  if (!plat::BindSocket(socket_, address, options.port))
    return fail("cannot bind " + options.bindAddress + ":" + std::to_string(options.port) + ": " +
                std::strerror(errno));
  if (!OpenWake()) return fail(std::string("pipe: ") + std::strerror(errno));
  options_ = options;
  server_ = std::thread([this] { Serve(); });
  return true;
}

// The thread is joined before the socket and the wake pipe are closed, because it waits on both.
void UdpSimulator::Stop() {
  if (!server_.joinable()) return;
  Wake();
  server_.join();
  socket_.Close();
  CloseWake();
}

void UdpSimulator::SetFollowUps(std::function<std::vector<std::vector<uint8_t>>(const Packet&)> followUps,
                                int gapMs) {
  // May be called while the server runs; a datagram whose follow-ups were already fetched keeps
  // the old ones.
  std::lock_guard lock(mutex_);
  followUps_ = std::move(followUps);
  followUpGapMs_ = gapMs;
}

void UdpSimulator::Answer(const std::vector<uint8_t>& bytes, size_t n, const sockaddr_in& to) {
  // Sends at most n bytes, and never more than there are, so a smaller n cuts the answer short.
  // sendmsg only reads the buffer, hence the const_cast.
  iovec iov{const_cast<uint8_t*>(bytes.data()), std::min(n, bytes.size())};
  msghdr msg{};
  msg.msg_name = const_cast<sockaddr_in*>(&to);
  msg.msg_namelen = sizeof to;
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  // IP_PKTINFO sets the source address for this one datagram. Without it, the control fields stay
  // empty and the routing picks the source.
  if (answerFrom_) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(answerFrom_);
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
  }
  sendmsg(socket_.fd(), &msg, MSG_NOSIGNAL);
}

void UdpSimulator::Serve() {
  // Larger than any UDP payload over IPv4, so no datagram is cut.
  std::vector<uint8_t> datagram(65536);
  std::map<std::string, int> connections;  // a sender's socket counts as one connection
  for (;;) {
    if (!Wait(socket_.fd(), POLLIN, -1)) return;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = recvfrom(socket_.fd(), datagram.data(), datagram.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) continue;
    const std::string peer =
        plat::FormatIPv4(ntohl(from.sin_addr.s_addr)) + ":" + std::to_string(ntohs(from.sin_port));
    auto known = connections.find(peer);
    // Datagrams from the same address and port keep one connection number for as long as this
    // thread runs; a new port counts as a new connection.
    if (known == connections.end()) known = connections.emplace(peer, controller_->NewConnection()).first;

    const Action action = controller_->Handle(datagram.data(), size_t(n), known->second, peer);
    // A datagram is never split: the pieces of a stream answer do not apply.
    if (!action.reply.empty()) {
      // The delay holds up the only thread, so later datagrams wait in the socket until it is
      // over.
      if (action.delayMs > 0 && !Wait(-1, 0, action.delayMs)) return;
      Answer(action.reply, action.sendBytes, from);
    }
    std::function<std::vector<std::vector<uint8_t>>(const Packet&)> followUps;
    int gapMs = 0;
    {
      // Copied under the lock but called outside it, so the function may itself call SetFollowUps
      // without a deadlock.
      std::lock_guard lock(mutex_);
      followUps = followUps_;
      gapMs = followUpGapMs_;
    }
    Packet packet;
    // Follow-ups go out even when the controller gave no reply, but not for a datagram that does
    // not parse as a packet.
    if (!followUps || !ParsePacket(datagram.data(), size_t(n), &packet)) continue;
    for (const auto& extra : followUps(packet)) {
      // The gap also comes before the first follow-up, setting it apart from the answer.
      if (gapMs > 0 && !Wait(-1, 0, gapMs)) return;
      Answer(extra, extra.size(), from);
    }
  }
}

}  // namespace sim
