// Rewarded ads end to end over the simulated network: the offer a caller makes, the result decided
// when the ad closes, the reloads that follow, connectivity, and the provider-less cases.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AppLovinProvider.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "ads/RewardedAdOffer.h"
#include "ads/AdsFixture.h"
#include "frame/InternetConnection.h"
#include "platform/device/Device.h"
#include "popups/InfoText.h"
#include "scenes/RunWideObjects.h"

namespace {

using namespace adstest;
using platform::sdk::AdNetworkAnswer;
using Strings = std::vector<std::string>;

// Adds an offer whose callbacks write to the fixture's trace, so the caller's view of an ad can be
// compared with the manager's events and the analytics in one order.
class RewardedAdTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    scenes::BuildInfoCanvas();
    offer.SetButtonsInteractable = [this](bool on) { trace.Add(on ? "offer: buttons on" : "offer: buttons off"); };
    offer.OnCompleted = [this] { trace.Add("offer: granted"); };
  }
  void TearDown() override {
    // The offer's callbacks capture this fixture and Claim gave it the manager's address, so it is
    // replaced before the base class destroys the manager.
    offer = Ads::RewardedAdOffer();
    AdsTest::TearDown();
  }

  void Claim() {
    // Given at each claim, since the manager is made again for each case and an earlier pointer
    // would be stale.
    offer.SetAdManager(manager.get());
    offer.Claim(reward);
  }
  // 2.5 s outlasts the 2-second video, so the reward is earned before the tap closes the ad. The
  // last 0.5 s gives the close time to reach the listeners.
  void WatchToTheEnd() {
    StepSeconds(2.5);
    TapSkipOrClose();
    StepSeconds(0.5);
  }
  // The tap comes after 0.5 s, well short of the 2-second video, so the ad closes without a
  // reward.
  void SkipEarly() {
    StepSeconds(0.5);
    TapSkipOrClose();
    StepSeconds(0.5);
  }
  bool ToastShows() const { return InfoText::instance && InfoText::instance->visible(); }

  Ads::Reward reward{Ads::kMoneyDoubleReward, ""};
  Ads::RewardedAdOffer offer;
};

// One row of the table test below: what the network answers, what the player does, and what the
// trace and the toast must show afterwards. The name appears in the message of a failed check.
struct OfferCase {
  const char* name;
  AdNetworkAnswer answer;
  std::function<void(RewardedAdTest&)> play;
  Strings expected;  // the offer, the ad's start and result, and the rewarded analytics, in order
  bool toast;
};

// After a completed ad the buttons stay off: "offer: granted" stands where the skipped list has
// "offer: buttons on".
const Strings kWatched = {"analytics: rewarded_ad_click moneyx2", "offer: buttons off", "event: started",
                          "analytics: rewarded_ad_start moneyx2", "event: result Completed", "offer: granted",
                          "analytics: rewarded_ad_completed moneyx2"};
const Strings kSkipped = {"analytics: rewarded_ad_click moneyx2", "offer: buttons off", "event: started",
                          "analytics: rewarded_ad_start moneyx2", "event: result Skipped", "offer: buttons on",
                          "analytics: rewarded_ad_skip moneyx2"};

// Takes the first list by value, so the shared constant it is called with stays unchanged.
Strings Concat(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RewardedAdTest, AnOfferEndsAsTheAdDidAndTheResultIsDecidedAtTheClose) {
  const std::vector<OfferCase> cases = {
      {"closed before the reward: Skipped, buttons back, nothing granted", AdNetworkAnswer::Fill,
       [](RewardedAdTest& t) { t.Claim(), t.SkipEarly(); }, kSkipped, false},
      {"reward then close: Completed, granted before the analytics event", AdNetworkAnswer::Fill,
       [](RewardedAdTest& t) { t.Claim(), t.WatchToTheEnd(); }, kWatched, false},
      {"two shows in a row: the second starts again from Skipped", AdNetworkAnswer::Fill,
       [](RewardedAdTest& t) {
         t.Claim(), t.WatchToTheEnd();
         // The second show needs a new ad, which is asked for 3 s after the close and takes 0.5 s
         // to load, well within the 10 s limit. A failed ASSERT leaves this lambda but not the
         // test, so the checks after it still run.
         ASSERT_TRUE(t.StepUntilReady());
         t.Claim(), t.SkipEarly();
       },
       Concat(kWatched, kSkipped), false},
      {"a failed display: no result, buttons back, the toast", AdNetworkAnswer::FailDisplay,
       [](RewardedAdTest& t) { t.Claim(), t.StepSeconds(0.5); },
       {"analytics: rewarded_ad_click moneyx2", "offer: buttons off", "event: failed to display -4205",
        "offer: buttons on", "analytics: rewarded_ad_start_fail moneyx2 -4205"},
       true},
      {"no ad to show: the toast, the buttons stay usable, no show", AdNetworkAnswer::NoFill,
       [](RewardedAdTest& t) { t.Claim(), t.StepSeconds(0.5); },
       {"analytics: rewarded_ad_click moneyx2", "offer: buttons on"}, true},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh fixture. The first TearDown undoes the SetUp made by the test
    // framework, and the last case's state is left for the framework's own TearDown.
    TearDown();
    SetUp();
    InstallNetwork(c.answer);
    StartManager();
    if (c.answer == AdNetworkAnswer::NoFill) {
      // No ad will become ready, so a fixed time is stepped: 1.5 s is past the start (0.25 s) and
      // the load (0.5 s) but before the retry 3 s after the failure.
      StepSeconds(1.5);
      ASSERT_FALSE(manager->IsRewardedReady());
    } else {
      ASSERT_TRUE(StepUntilReady());
    }
    c.play(*this);
    // Loads and ad requests are left out of the filter, so the reloads that follow an ad do not
    // disturb the comparison.
    EXPECT_EQ(trace.Only({"offer:", "event: started", "event: result", "event: failed to display", "analytics: rewarded"}),
              c.expected);
    EXPECT_EQ(ToastShows(), c.toast);
    EXPECT_FALSE(offer.waiting());
    EXPECT_FALSE(simulated->showing());
    if (c.answer == AdNetworkAnswer::NoFill) {
      EXPECT_EQ(trace.Count("sdk: ShowRewardedAd(0123456789abcdef,moneyx2)"), 0);
    }
  }
}

// The callbacks come in the order of a mediation SDK, one frame or more after the call, and a tap
// on the ad is a click.
TEST_F(RewardedAdTest, TheVideoShowsDisplayedThenRewardThenHiddenAndATapOnTheAdIsAClick) {
  InstallNetwork(AdNetworkAnswer::Fill);
  StartManager();
  ASSERT_TRUE(StepUntilReady());
  manager->ShowRewardedAd(reward);
  EXPECT_EQ(trace.Count("event: started"), 0) << "no callback from inside the call";
  EXPECT_FALSE(manager->IsRewardedReady()) << "the one ready ad was taken";
  StepSeconds(0.5);
  TapLearnMore();
  EXPECT_EQ(trace.Count("event: clicked"), 1);
  EXPECT_TRUE(simulated->showing());
  // With the 0.5 s before the tap and the 0.25 s of the tap itself this makes 2.75 s, past the end
  // of the 2-second video: the click did not stop it.
  StepSeconds(2.0);
  EXPECT_EQ(simulated->videoSecondsLeft(), 0);
  TapSkipOrClose();
  StepSeconds(0.25);
  EXPECT_EQ(trace.Only({"event: started", "event: result", "event: clicked"}),
            (Strings{"event: started", "event: clicked", "event: result Completed"}));
}

TEST_F(RewardedAdTest, AfterACloseOneLoadIsAskedForThreeSecondsLaterAfterItsRequestEvent) {
  InstallNetwork(AdNetworkAnswer::Fill);
  StartManager();
  ASSERT_TRUE(StepUntilReady());
  Claim();
  WatchToTheEnd();
  // Longer than the 3 s delay and the load together, so that an unwanted second load would have
  // time to show up.
  StepSeconds(6);
  const auto closes = trace.TimesOf("event: result Completed");
  const auto loads = trace.TimesOf("sdk: LoadRewardedAd(0123456789abcdef)");
  ASSERT_EQ(closes.size(), 1u);
  std::vector<double> after;
  // Drops the start-up's load, which came before the close.
  std::copy_if(loads.begin(), loads.end(), std::back_inserter(after), [&](double t) { return t > closes[0]; });
  ASSERT_EQ(after.size(), 1u) << "exactly one new load";
  EXPECT_GE(after[0] - closes[0], 3.0);
  // The delay can only end on a frame, so the load may come up to one frame late: between 3 s and
  // 3.125 s after the close.
  EXPECT_LE(after[0] - closes[0], 3.0 + kStep);
  // The request event comes just before the load.
  auto it = std::find_if(trace.lines.begin(), trace.lines.end(),
                         [&](const TraceLine& l) { return l.time == after[0] && l.text.starts_with("sdk: Load"); });
  // std::prev below needs a line before the load.
  ASSERT_NE(it, trace.lines.begin());
  EXPECT_EQ(std::prev(it)->text, "analytics: ad_request");
}

TEST_F(RewardedAdTest, AReadyAdMeansNoReloadWhenTheRetryTimerFires) {
  InstallNetwork(AdNetworkAnswer::FailDisplay);
  StartManager();
  ASSERT_TRUE(StepUntilReady());
  Claim();
  StepSeconds(0.5);
  // A caller asks again in the meantime; the ad is ready before the retry fires.
  manager->LoadRewardedAd();
  // Runs past the 3 s retry timer started by the failed display. A reload by the timer would make
  // the count below 3.
  StepSeconds(5);
  EXPECT_TRUE(manager->IsRewardedReady());
  EXPECT_EQ(trace.Count("sdk: LoadRewardedAd(0123456789abcdef)"), 2) << "the start-up's and the caller's";
}

TEST_F(RewardedAdTest, AFailingLoadIsRetriedEveryThreeSecondsWhileOnline) {
  InstallNetwork(AdNetworkAnswer::NoFill);
  StartManager();
  // A round is about 3.5 s, 0.5 s for the load and 3 s of waiting. With the first failure near
  // 0.75 s, the next come near 4.25 s and 7.75 s, so three fit into 12 s.
  StepSeconds(12);
  const auto failures = trace.TimesOf("event: failed to load 204");
  const auto requests = trace.TimesOf("analytics: ad_request");
  ASSERT_GE(failures.size(), 3u);
  // Every failure is followed 3 s later by a request, and each request by one load and one failure.
  for (size_t i = 0; i + 1 < failures.size(); ++i) {
    auto next = std::find_if(requests.begin(), requests.end(), [&](double t) { return t > failures[i]; });
    ASSERT_NE(next, requests.end());
    EXPECT_GE(*next - failures[i], 3.0);
    EXPECT_LE(*next - failures[i], 3.0 + kStep);
  }
  EXPECT_EQ(trace.Count("sdk: LoadRewardedAd(0123456789abcdef)"), static_cast<int>(requests.size()));
  // Requests equal the failures, or are one more when the last load is still under way at the end.
  EXPECT_LE(failures.size(), requests.size());
  EXPECT_GE(failures.size() + 1, requests.size());
}

TEST_F(RewardedAdTest, OfflineNothingReachesTheSdkAndTheReconnectionLoadsOnce) {
  platform::net::ForceReachability(platform::net::Reachability::NotReachable);
  InstallNetwork(AdNetworkAnswer::Fill);
  auto* connection = platform::GameObject::Create("InternetConnection")->AddComponent<InternetConnection>();
  connection->SetCheckDuration(0);
  // Lets the connection component run while offline before the manager is given it.
  Step(2, kStep);
  StartManager(connection);
  // Longer than the 3 s retry delay, so the single failed request below also shows that nothing is
  // retried while offline.
  StepSeconds(5);
  EXPECT_EQ(trace.Count("analytics: ad_request_fail"), 1);
  EXPECT_EQ(trace.Count("sdk: LoadRewardedAd(0123456789abcdef)"), 0);

  platform::net::ForceReachability(platform::net::Reachability::ViaLocalNetwork);
  StepSeconds(3);
  EXPECT_EQ(trace.Count("analytics: ad_request"), 1);
  EXPECT_EQ(trace.Count("sdk: LoadRewardedAd(0123456789abcdef)"), 1);
  EXPECT_TRUE(manager->IsRewardedReady());
  // Losing and regaining the connection with an ad waiting asks for nothing.
  platform::net::ForceReachability(platform::net::Reachability::NotReachable);
  StepSeconds(1);
  platform::net::ForceReachability(platform::net::Reachability::ViaLocalNetwork);
  StepSeconds(1);
  EXPECT_EQ(trace.Count("sdk: LoadRewardedAd(0123456789abcdef)"), 1);
}

TEST_F(RewardedAdTest, WithoutAProviderNothingIsReadyAndAShowDoesNothing) {
  InstallNetwork(AdNetworkAnswer::Fill);
  // Initialize is left out on purpose here, as it is the call that creates the provider.
  manager = std::make_unique<Ads::AdManager>(nullptr, nullptr);
  Listen();
  EXPECT_FALSE(manager->IsRewardedReady());
  manager->ShowRewardedAd(reward);
  manager->LoadRewardedAd();
  StepSeconds(2);
  EXPECT_FALSE(manager->IsRewardedReady());
  EXPECT_EQ(manager->provider(), nullptr);
  // The request is still reported, but nothing is asked of the SDK.
  EXPECT_EQ(trace.Only({"sdk:", "event:", "analytics:"}), Strings{"analytics: ad_request"});

  // A development build under another application's identifier stays without a provider.
  auto device = platform::device::Options();
  auto foreign = device;
  foreign.appIdentifier = "com.example.other";
  platform::device::Configure(foreign);
  manager->Initialize();
  platform::device::Configure(device);
  // One check for both kinds of build: a development build must have no provider under the foreign
  // identifier, any other build must have one.
  EXPECT_EQ(manager->provider() == nullptr, platform::device::IsDevelopmentBuild());
}

}  // namespace

namespace {

// The analytics service as the game wires it to the ads: it hears the ad manager's loads and failed
// loads itself and reports them with the error code the network gave.
struct NamedEvents final : Helpers::AnalyticsManager::IAnalyticsManager {
  void LogEvent(const std::string& name, const std::vector<Helpers::AnalyticsManager::AnalyticsParameter>& p) override {
    events.emplace_back(name, p);
  }
  // Ignored, since the test looks at events sent by name through LogEvent.
  void LogEventWithParam(Helpers::AnalyticsManager::GenericAnalyticEvent,
                         const std::vector<Helpers::AnalyticsManager::AnalyticsParameter>&) override {}
  std::vector<std::pair<std::string, std::vector<Helpers::AnalyticsManager::AnalyticsParameter>>> events;
};

TEST_F(RewardedAdTest, TheAnalyticsServiceReportsEachLoadAndEachFailedLoadWithItsCode) {
  for (auto answer : {AdNetworkAnswer::Fill, AdNetworkAnswer::NoFill}) {
    SCOPED_TRACE(answer == AdNetworkAnswer::Fill ? "fill" : "no fill");
    // The same order as in TearDown: the previous pass's subscriptions go before the manager they
    // listen to.
    subscriptions.Clear();
    manager.reset();
    trace.lines.clear();
    InstallNetwork(answer);
    manager = std::make_unique<Ads::AdManager>(nullptr, nullptr);
    Listen();
    Helpers::AnalyticsManager::FirebaseInitializer ready;
    ready.IsInitialized = true;
    auto backend = std::make_shared<NamedEvents>();
    {
      // Lives in this block alone, so it is gone before the next pass destroys the manager it was
      // given. The backend is shared and can still be read afterwards.
      Helpers::AnalyticsManager::AnalyticsManager analytics(nullptr, &ready, manager.get());
      // Comes before the manager starts loading, so that the first load's outcome is heard.
      analytics.Initialize({backend});
      manager->Initialize();
      manager->LoadRewardedAd();
      StepSeconds(answer == AdNetworkAnswer::Fill ? 2 : 4);
    }
    std::vector<std::string> names;
    // The prefix fits both "ad_load" and "ad_load_fail", so a stray event of the other kind makes
    // the comparison below fail.
    for (const auto& [name, params] : backend->events)
      if (name.rfind("ad_load", 0) == 0) names.push_back(name);
    if (answer == AdNetworkAnswer::Fill) {
      EXPECT_EQ(names, (std::vector<std::string>{"ad_load"}));
      continue;
    }
    // Every failed load the ad manager raised, with its code.
    const int failures = trace.Count("event: failed to load 204");
    ASSERT_GE(failures, 1);
    // The expected list is the same name repeated once per failure in the trace, so the test does
    // not depend on how many retries fit into the 4 s.
    EXPECT_EQ(names, std::vector<std::string>(static_cast<size_t>(failures), "ad_load_fail"));
    for (const auto& [name, params] : backend->events) {
      if (name != "ad_load_fail") continue;
      // An ASSERT, because the lines below index up to 5 and would read past the end of a shorter
      // list.
      ASSERT_EQ(params.size(), 6u);  // then the configuration's version
      EXPECT_EQ(params[3].Id, "ad_format");
      EXPECT_EQ(params[3].String, "rewarded");
      EXPECT_EQ(params[4].Id, "error_code");
      EXPECT_EQ(params[4].Integer, 204);
      EXPECT_EQ(params[5].Id, "config_version");
    }
  }
}

}  // namespace
