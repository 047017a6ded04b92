// The round trip of one full block to a controller simulator, measured
// without the protocol's pauses: the part of a transfer's floor that the
// link itself sets.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "platform/net.h"

namespace {

// Mean time from sending a full block to having its reply, without pauses.
double RoundTripSeconds(const std::string& address, int rounds) {
  uint32_t ip = 0;
  plat::ParseIPv4(address, &ip);
  plat::Socket s = plat::OpenTcpSocket();
  if (plat::ConnectWithTimeout(s, ip, 10000, 2000) != plat::NetStatus::Ok) return 0;
  std::vector<uint8_t> payload(tivrel::kBlockData * rounds, 0x5A);
  uint8_t packet[tivrel::kMaxPacket], reply[28];
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    const size_t n = tivrel::BuildPacket(packet, 1, tivrel::CMD_SET_GAMMA, i, payload.data(),
                                         static_cast<uint32_t>(payload.size()));
    size_t got = 0;
    if (plat::SendAll(s, packet, n, plat::DeadlineIn(2000)) != plat::NetStatus::Ok ||
        plat::ReceiveExact(s, reply, sizeof reply, plat::DeadlineIn(2000), &got) != plat::NetStatus::Ok)
      return 0;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace
