// The UDP broadcast link and the controller search: packets go to
// 255.255.255.255 port 9999 from each local IPv4 address in turn, and replies
// come back from whoever answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "link/tcp_link.h"
#include "platform/adapters.h"

namespace tivrel {

constexpr uint16_t kControllerUdpPort = 9999;

// The index of the local adapter on which the last accepted reply of a UDP
// transfer arrived; the next transfer tries that adapter first.
extern std::atomic<int> g_lastUdpAdapter;

// The link socket record with the local adapters and the destination.
struct UdpLinkRecord {
  LinkSocket link;
  std::vector<plat::Ipv4Adapter> adapters;
  uint32_t destination = 0;
  uint16_t destinationPort = 0;
};

// The number of local IPv4 adapters (kept in the record for BindToAdapter).
int GetLocalAdapters(UdpLinkRecord& record);
// Binds the record's socket to adapter n's address, any free port.
bool BindToAdapter(UdpLinkRecord& record, int n);
// 255.255.255.255, port 9999.
void MakeBroadcastAddress(UdpLinkRecord& record);

int UdpSendBlocks(const LinkCall& call);

// The search request's query mask (name, serial, basic, OE/DA, scan, network,
// net values, second address, full colour, advanced); card address 1.
constexpr uint32_t kSearchQueryMask = 0x030003BF;
constexpr size_t kSearchBuffer = 512;
// Each adapter of a search ends after 2 s without a datagram, and in any case
// this long after its request, however often datagrams arrive.
constexpr int kSearchAdapterDeadlineMs = 5000;

// Fills a zeroed record from a search reply of length bytes (at least 28, the
// magic checked). Only the sections that lie wholly within the reply are read;
// the name's control characters become '?'.
void ParseSearchReply(const uint8_t* reply, size_t length, LedSettingInfo& record);

}  // namespace tivrel
