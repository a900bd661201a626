/*
 * Answers whether a network path exists by listing the interfaces and classifying the list, unless
 * an answer has been forced. CurrentReachability looks at the forced value first, then passes the
 * result of ListInterfaces, which has a browser and a desktop form, to ReachabilityOf. The forced
 * value is atomic and is the one piece of state kept between calls.
 */
#include "platform/net/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <atomic>
#include <map>

namespace platform::net {
namespace {

// -1 when not forced, else the forced value.
std::atomic<int> forcedReachability{-1};

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, engine_browser_online, (), {
  return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});
// clang-format on

// A page sees no interfaces: the browser says whether it is online, as one interface would.
std::vector<NetworkInterface> ListInterfaces() {
  NetworkInterface browser;
  browser.name = "browser";
  browser.up = browser.running = browser.hasAddress = engine_browser_online() != 0;
  return {browser};
}
#else
std::vector<NetworkInterface> ListInterfaces() {
  ifaddrs* list = nullptr;
  // A failed query gives an empty list, which ReachabilityOf reads as NotReachable.
  if (::getifaddrs(&list) != 0) return {};
  std::map<std::string, NetworkInterface> byName;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    // getifaddrs gives one entry per address, so an interface can appear several times; entries of
    // one name are merged, and a flag or address seen on one of them counts for the interface.
    auto& info = byName[entry->ifa_name];
    info.name = entry->ifa_name;
    info.up = info.up || (entry->ifa_flags & IFF_UP);
    info.running = info.running || (entry->ifa_flags & IFF_RUNNING);
    info.loopback = info.loopback || (entry->ifa_flags & IFF_LOOPBACK);
    if (entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
      info.hasAddress = true;
    }
  }
  ::freeifaddrs(list);
  std::vector<NetworkInterface> interfaces;
  for (auto& [name, info] : byName) interfaces.push_back(info);
  return interfaces;
}
#endif

}  // namespace

Reachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
  for (const auto& info : interfaces) {
    if (info.up && info.running && !info.loopback && info.hasAddress) return Reachability::ViaLocalNetwork;
  }
  return Reachability::NotReachable;
}

Reachability CurrentReachability() {
  int forced = forcedReachability.load();
  // 0 is a forced NotReachable, so it must pass this test; -1 falls through to the device's own
  // answer.
  if (forced >= 0) return static_cast<Reachability>(forced);
  return ReachabilityOf(ListInterfaces());
}

void ForceReachability(std::optional<Reachability> forced) {
  forcedReachability.store(forced ? static_cast<int>(*forced) : -1);
}

}  // namespace platform::net
