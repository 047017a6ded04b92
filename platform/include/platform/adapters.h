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

// One row of the PC adapter list: an IPv4 address of an interface that is up
// and not loopback, with the interface's default gateway (0 for none) and
// hardware address.
struct AdapterRow {
  std::string name;
  unsigned index = 0;
  uint32_t address = 0, netmask = 0, gateway = 0;
  uint8_t mac[6] = {};
};

// The rows in the order of LocalIpv4Adapters, without the addresses 0.0.0.0,
// 127.0.0.0 and 255.255.255.255. Gateways come from the calling thread's
// network namespace.
std::vector<AdapterRow> AdapterRows();

// The gateway of the default route of the interface in the text of a
// /proc/net/route table (host order); 0 when there is none.
uint32_t DefaultGatewayIn(const std::string& routeTable, const std::string& interfaceName);

}  // namespace plat
