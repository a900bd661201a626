/*
 * Drives the connectivity watcher with a forced network state and simulated time, then compares
 * the events and log lines it produced. The fixture sets the state, creates the watcher,
 * subscribes to both events and runs one frame; each test then changes the state and waits.
 * Because the watcher polls, a change counts only once a check sees it, so waits end about half a
 * second past a check and small timing differences do not matter.
 */
#include "frame/InternetConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/Reachability.h"
#include "support/AppFixture.h"

using namespace platform;
using platform::net::Reachability;
using testing_support::AppTest;
using testing_support::LogCapture;

namespace {

// Whole log lines, level prefix included, because the tests compare them for equality.
const std::string kLost = "INFO ==> [INTERNET] Internet Connection Lost!!";
const std::string kReconnected = "INFO ==> [INTERNET] Internet Reconnected!!";

class InternetConnectionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // An empty scene, registered so that the scene load test has somewhere to go.
    SceneManager::Register("Other", [](Scene&) {});
  }
  void TearDown() override {
    AppTest::TearDown();
    // Lifts the forced state, which would otherwise carry over into the next test.
    net::ForceReachability(std::nullopt);
  }

  // Creates the watcher and lets it run its first frame; events are counted into the vector.
  InternetConnection* StartWatcher(Reachability initial) {
    // The state is forced before the watcher exists, and the handlers are added before its first
    // frame, so the first reading is the chosen one and no early event is missed.
    net::ForceReachability(initial);
    auto* watcher = GameObject::Create("InternetConnection")->AddComponent<InternetConnection>();
    lostToken = watcher->OnInternetConnectionLost.Add([this] { events.push_back("lost"); });
    reconnectedToken = watcher->OnInternetReconnected.Add([this] { events.push_back("reconnected"); });
    Step();
    return watcher;
  }

  // Seconds of game time in frames of 0.1 s.
  void Wait(float seconds) { Step(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }

  // Keeps only the lines with the connectivity tag, so other logging during a test does not
  // disturb the comparison.
  static std::vector<std::string> ConnectivityLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines)
      if (line.find("[INTERNET]") != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> events;
  Event<>::Token lostToken, reconnectedToken;
};

TEST_F(InternetConnectionTest, ChecksEveryTwoSecondsByDefault) {
  auto* watcher = StartWatcher(Reachability::ViaLocalNetwork);
  EXPECT_FLOAT_EQ(watcher->checkDuration(), 2.0f);
  net::ForceReachability(Reachability::NotReachable);
  // 15 frames of 0.1 s stay short of the 2 s check; the 10 that follow pass it.
  Wait(1.5f);
  EXPECT_TRUE(events.empty()) << "no check yet";
  Wait(1.0f);
  EXPECT_EQ(events, std::vector<std::string>{"lost"});
}

TEST_F(InternetConnectionTest, LostThenRegainedOverTwoChecksSaysEachOnce) {
  LogCapture log;
  StartWatcher(Reachability::ViaLocalNetwork);
  net::ForceReachability(Reachability::NotReachable);
  Wait(2.5f);
  // Checks fall near 2, 4, 6, 8 and 10 s: the first reports the loss, the third the return, and
  // the others find no change. Coming back by carrier counts the same as by local network.
  Wait(2.0f);  // a second check with no change says nothing more
  net::ForceReachability(Reachability::ViaCarrier);
  Wait(2.0f);
  Wait(4.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"lost", "reconnected"}));
  // The two lines stand alone, without a class-name prefix.
  EXPECT_EQ(ConnectivityLines(log), (std::vector<std::string>{kLost, kReconnected}));
}

TEST_F(InternetConnectionTest, ADropAndReturnBetweenTwoChecksRaisesNothing) {
  LogCapture log;
  StartWatcher(Reachability::ViaLocalNetwork);
  Wait(0.5f);
  // Offline only from about 0.5 to 1 s, so the checks near 2, 4 and 6 s all find a connection.
  net::ForceReachability(Reachability::NotReachable);
  Wait(0.5f);
  net::ForceReachability(Reachability::ViaLocalNetwork);
  Wait(6.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ConnectivityLines(log).empty());
}

TEST_F(InternetConnectionTest, StartingOfflineReportsTheFirstConnection) {
  StartWatcher(Reachability::NotReachable);
  Wait(4.5f);
  EXPECT_TRUE(events.empty()) << "offline from the start is no loss";
  net::ForceReachability(Reachability::ViaLocalNetwork);
  Wait(2.0f);
  EXPECT_EQ(events, std::vector<std::string>{"reconnected"});
}

TEST_F(InternetConnectionTest, PollingGoesOnAcrossSceneLoadsAndEndsWithTheWatcher) {
  auto* watcher = StartWatcher(Reachability::ViaLocalNetwork);
  SceneManager::LoadSceneNow("Other");
  Step();
  ASSERT_NE(GameObject::Find("InternetConnection"), nullptr) << "the watcher keeps itself alive";
  net::ForceReachability(Reachability::NotReachable);
  // Longer than one whole period, so a check falls inside it wherever the scene load left the
  // timer.
  Wait(2.5f);
  EXPECT_EQ(events, std::vector<std::string>{"lost"});

  Destroy(watcher->gameObject());
  Step();
  net::ForceReachability(Reachability::ViaLocalNetwork);
  // Three periods with the network back: a surviving poll would have added "reconnected".
  Wait(6.0f);
  EXPECT_EQ(events, std::vector<std::string>{"lost"});
}

TEST_F(InternetConnectionTest, APeriodOfZeroChecksEveryFrame) {
  net::ForceReachability(Reachability::ViaLocalNetwork);
  // Built by hand because StartWatcher already runs a frame, and the period has to be set before
  // that.
  auto* watcher = GameObject::Create("InternetConnection")->AddComponent<InternetConnection>();
  watcher->SetCheckDuration(0);
  int lost = 0;
  watcher->OnInternetConnectionLost.Add([&] { ++lost; });
  Step();
  net::ForceReachability(Reachability::NotReachable);
  Step(2);
  EXPECT_EQ(lost, 1);
}

}  // namespace
