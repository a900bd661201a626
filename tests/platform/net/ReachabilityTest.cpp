/*
 * Checks how a list of network interfaces is turned into a reachability answer, and that a forced
 * answer replaces the machine's own until it is cleared.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

namespace {

using platform::net::NetworkInterface;
using platform::net::Reachability;

TEST(Reachability, OnlyAnActiveNonLoopbackInterfaceCountsAsALocalNetwork) {
  const NetworkInterface loopback{"lo", true, true, true, true};
  // The baseline that counts. Loopback differs from it only in the third flag, cableOut only in
  // the second and noAddress only in the fourth, so each of these rejections rests on a single
  // flag.
  const NetworkInterface wired{"eth0", true, true, false, true};
  const NetworkInterface cableOut{"eth1", true, false, false, true};
  const NetworkInterface switchedOff{"wlan0", false, false, false, true};
  const NetworkInterface noAddress{"br0", true, true, false, false};
  struct Case {
    std::vector<NetworkInterface> interfaces;
    Reachability expected;
  };
  const std::vector<Case> cases = {
      {{}, Reachability::NotReachable},
      {{loopback}, Reachability::NotReachable},
      {{loopback, cableOut, switchedOff, noAddress}, Reachability::NotReachable},
      {{loopback, wired}, Reachability::ViaLocalNetwork},
      {{switchedOff, wired}, Reachability::ViaLocalNetwork},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::net::ReachabilityOf(c.interfaces), c.expected);
}

TEST(Reachability, ForcedAnswerWinsUntilCleared) {
  const Reachability own = platform::net::CurrentReachability();
  for (auto forced : {Reachability::NotReachable, Reachability::ViaCarrier, Reachability::ViaLocalNetwork}) {
    platform::net::ForceReachability(forced);
    EXPECT_EQ(platform::net::CurrentReachability(), forced);
  }
  // The forced value outlives the call that set it, so it is cleared here for later tests too.
  platform::net::ForceReachability(std::nullopt);
  EXPECT_EQ(platform::net::CurrentReachability(), own);
}

}  // namespace
