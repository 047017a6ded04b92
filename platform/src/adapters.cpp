#include "platform/adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace plat {

std::vector<Ipv4Adapter> LocalIpv4Adapters() {
  std::vector<Ipv4Adapter> adapters;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return adapters;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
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
  std::stable_sort(adapters.begin(), adapters.end(),
                   [](const Ipv4Adapter& x, const Ipv4Adapter& y) { return x.index < y.index; });
  return adapters;
}

}  // namespace plat
