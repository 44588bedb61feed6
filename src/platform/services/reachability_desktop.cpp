/*
 * Walks the machine's interface list and stops at the first entry that qualifies, sending no
 * traffic.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/services/reachability.h"

namespace platform {

NetworkReachability SystemReachability::Current() {
  if (forcedOffline_) return NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface without an address can have a null ifa_addr, so this test must precede the
    // sa_family read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const int family = a->ifa_addr->sa_family;
    up = (family == AF_INET || family == AF_INET6) && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::Reachable : NetworkReachability::NotReachable;
}

}  // namespace platform
