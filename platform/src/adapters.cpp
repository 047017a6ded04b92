/*
 * Lists the machine's active, non-loopback IPv4 interfaces and joins each with its hardware
 * address and default gateway. AdapterRows first collects the hardware addresses and the kernel's
 * routing table text, then walks the result of LocalIpv4Adapters and looks both up by interface
 * name. The route parser takes the table as text and reads no file itself. Nothing is kept between
 * calls.
 */
#include "platform/adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <linux/if_packet.h>
#include <linux/route.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>

namespace plat {

std::vector<Ipv4Adapter> LocalIpv4Adapters() {
  std::vector<Ipv4Adapter> adapters;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return adapters;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface can be listed without an address, so the null test must come before the family
    // is read. One with two IPv4 addresses appears twice and gives two adapters of the same name.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
    if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    Ipv4Adapter adapter;
    adapter.name = a->ifa_name;
    adapter.index = if_nametoindex(a->ifa_name);
    adapter.address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
    if (a->ifa_netmask && a->ifa_netmask->sa_family == AF_INET)
      adapter.netmask = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr);
    adapters.push_back(std::move(adapter));
  }
  freeifaddrs(list);
  // Stable, so several addresses of one interface keep the order the system gave them.
  std::stable_sort(adapters.begin(), adapters.end(),
                   [](const Ipv4Adapter& x, const Ipv4Adapter& y) { return x.index < y.index; });
  return adapters;
}

// The first matching line wins; the metric is not compared. The result is in host order, 0 when
// there is no match.
uint32_t DefaultGatewayIn(const std::string& routeTable, const std::string& interfaceName) {
  std::istringstream in(routeTable);
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway, flags;
    if (!(fields >> name >> destination >> gateway >> flags) || name != interfaceName) continue;
    try {
      // Destination 0 marks a default route, and the flag test skips routes without a gateway:
      // "0003" has the gateway bit (2), "0001" does not. On a little-endian machine the gateway
      // text "0100000A" then becomes 0x0A000001.
      if (std::stoul(destination, nullptr, 16) != 0 || !(std::stoul(flags, nullptr, 16) & RTF_GATEWAY)) continue;
      // The table shows addresses as the hexadecimal of their bytes in memory.
      return ntohl(static_cast<uint32_t>(std::stoul(gateway, nullptr, 16)));
    } catch (const std::exception&) {
      // A field that is not hexadecimal makes stoul throw; that costs one line, not the rest of
      // the table.
      continue;
    }
  }
  return 0;
}

std::vector<AdapterRow> AdapterRows() {
  std::map<std::string, std::array<uint8_t, 6>> macs;
  if (ifaddrs* list = nullptr; getifaddrs(&list) == 0) {
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_name) continue;
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
      std::array<uint8_t, 6> mac{};
      // Link addresses vary in length: longer ones are cut to six bytes, shorter ones stay padded
      // with zeros.
      std::copy_n(ll->sll_addr, std::min<size_t>(ll->sll_halen, 6), mac.begin());
      macs[a->ifa_name] = mac;
    }
    freeifaddrs(list);
  }
  // The thread's own table: /proc/net follows the process's first thread.
  std::string routes;
  for (const char* path : {"/proc/thread-self/net/route", "/proc/net/route"}) {
    std::ifstream f(path);
    if (!f) continue;
    std::ostringstream text;
    text << f.rdbuf();
    routes = text.str();
    break;
  }
  std::vector<AdapterRow> rows;
  for (const Ipv4Adapter& a : LocalIpv4Adapters()) {
    if (a.address == 0 || a.address == 0x7F000000 || a.address == 0xFFFFFFFF) continue;
    AdapterRow row;
    row.name = a.name;
    row.index = a.index;
    row.address = a.address;
    row.netmask = a.netmask;
    row.gateway = DefaultGatewayIn(routes, a.name);
    // An interface without a link-layer entry leaves row.mac as AdapterRow sets it up.
    if (auto m = macs.find(a.name); m != macs.end()) std::copy(m->second.begin(), m->second.end(), row.mac);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace plat
