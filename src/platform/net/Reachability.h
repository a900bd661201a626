#pragma once
// Whether a network path exists (not whether a server answers). On the desktop a network interface
// that is up, running and not loopback counts as a local network; there is no carrier network.
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

enum class Reachability { NotReachable = 0, ViaCarrier = 1, ViaLocalNetwork = 2 };

Reachability CurrentReachability();

// Forces the answer (the --offline flag forces NotReachable; tests force either); nullopt restores the
// device's own answer.
void ForceReachability(std::optional<Reachability> forced);

// The classification behind CurrentReachability, for a list of interfaces.
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};
Reachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);

}  // namespace platform::net
