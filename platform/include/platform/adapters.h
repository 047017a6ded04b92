// The PC's network adapters, in place of the host-name lookup and the IP
// helper's adapter list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// One IPv4 address of a local interface (host byte order).
struct Ipv4Adapter {
  std::string name;  // the interface, e.g. "eth0"
  unsigned index = 0;  // the interface index
  uint32_t address = 0;
  uint32_t netmask = 0;
};

// The IPv4 addresses of the interfaces that are up and not loopback. The order
// is stable between calls as long as the interfaces do not change: by
// interface index, and within one interface in the order the system keeps
// its addresses (the primary address first). Empty when there is none or the
// list cannot be had.
std::vector<Ipv4Adapter> LocalIpv4Adapters();

}  // namespace plat
