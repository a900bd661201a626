// How the provider starts the ad-mediation SDK, and the deployment values it starts it with.
#include <gtest/gtest.h>

#include "ads/AdSettings.h"
#include "ads/AppLovinProvider.h"
#include "ads/AdsFixture.h"
#include "support/AppFixture.h"

namespace {

using namespace adstest;
using platform::sdk::ConsentDialogState;
using Strings = std::vector<std::string>;

// Starts the provider against a simulated SDK and checks the calls it makes, the log lines it
// writes and the deployment values it accepts. The SDK calls are read from the trace and the
// messages from a log capture, which has to exist before the action whose messages are wanted. The
// settings are parsed first and passed to the provider, so a refused value reaches the SDK as an
// empty one. Two of the tests also search the log for the key itself.
class SdkStartupTest : public AdsTest {};

TEST_F(SdkStartupTest, TheSdkIsStartedInOrderAndConsentIsGivenUnlessItDoesNotApply) {
  const struct {
    ConsentDialogState state;
    const char* logged;
    bool consent;
  } cases[] = {
      {ConsentDialogState::Unknown, "Unknown", true},
      {ConsentDialogState::Applies, "Applies", true},
      {ConsentDialogState::DoesNotApply, "DoesNotApply", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    TearDown();
    SetUp();
    // Created anew in each round and before the start, so it holds the start-up messages of this
    // case and none from the one before.
    testing_support::LogCapture log;
    InstallNetwork(platform::sdk::AdNetworkAnswer::Fill, c.state);
    StartManager();
    StepSeconds(1);

    // The initialised handler is added before InitializeSdk, so the end of the start-up cannot be
    // missed. The rewarded handlers are expected only after that handler has run.
    Strings expected = {"sdk: SetUserId()", "sdk: AddSdkInitializedHandler", "sdk: SetSdkKey", "sdk: InitializeSdk",
                        // the start-up's load, asked for at once and begun by the SDK once it has started
                        "sdk: LoadRewardedAd(0123456789abcdef)",
                        // the SDK-initialised handler
                        "sdk: RemoveHandler(SdkInitialized)"};
    // Consent comes right after the handler's removal and before the ad unit is set up. The full
    // list has 15 calls with it and 14 without.
    if (c.consent) expected.push_back("sdk: SetHasUserConsent(true)");
    for (const char* s : {"sdk: SetRewardedAdExtraParameter(0123456789abcdef,hello,world)",
                          "sdk: AddRewardedAdClickedHandler", "sdk: AddRewardedAdDisplayedHandler",
                          "sdk: AddRewardedAdHiddenHandler", "sdk: AddRewardedAdLoadedHandler",
                          "sdk: AddRewardedAdLoadFailedHandler", "sdk: AddRewardedAdReceivedRewardHandler",
                          "sdk: AddRewardedAdFailedToDisplayHandler"})
      expected.push_back(s);
    EXPECT_EQ(trace.Only({"sdk:"}), expected);
    EXPECT_EQ(simulated->hasUserConsent(), c.consent);
    EXPECT_TRUE(manager->IsRewardedReady()) << "the start-up's load filled";
    EXPECT_TRUE(log.Contains("[Ads.AppLovinProvider] => SDK initialization started"));
    EXPECT_TRUE(log.Contains(std::string("consent dialog state => ") + c.logged));
    EXPECT_TRUE(log.Contains("[Ads.AppLovinProvider] => On Rewarded Loaded! unitId => 0123456789abcdef"));
    // The key is never written to the log.
    const std::string key = Ads::AdSettings::Load().sdkKey;
    // The length is checked first because searching for an empty string matches every line at
    // position 0, and a shortened key would not test the real one.
    ASSERT_EQ(key.size(), 86u);
    for (const auto& line : log.lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
  }
}

TEST_F(SdkStartupTest, TheCallbackLogLinesAreTheOnesOfTheTable) {
  testing_support::LogCapture log;
  InstallNetwork(platform::sdk::AdNetworkAnswer::NoFill);
  StartManager();
  StepSeconds(1);
  EXPECT_TRUE(log.Contains("ERROR [Ads.AppLovinProvider] => On Rewarded failed to load! unitId => 0123456789abcdef, errorCode => 204"));
  // The running network changes its answer, and the next retry picks it up; StepUntilReady waits
  // out the 3 s delay.
  simulated->SetAnswer(platform::sdk::AdNetworkAnswer::Fill);
  ASSERT_TRUE(StepUntilReady());
  Ads::Reward reward{"moneyx2", ""};
  manager->ShowRewardedAd(reward);
  StepSeconds(2.5);
  TapSkipOrClose();
  for (const char* line : {"INFO [Ads.AppLovinProvider] => On Rewarded Ad Started! unitId => 0123456789abcdef",
                           "INFO [Ads.AppLovinProvider] => On Rewarded Ad Received reward! unitId => 0123456789abcdef",
                           "INFO [Ads.AppLovinProvider] => On Rewarded closed! unitId => 0123456789abcdef"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // With this answer the load still fills, so the ad becomes ready and only the show fails.
  simulated->SetAnswer(platform::sdk::AdNetworkAnswer::FailDisplay);
  ASSERT_TRUE(StepUntilReady());
  manager->ShowRewardedAd(reward);
  StepSeconds(0.25);
  EXPECT_TRUE(log.Contains("ERROR [Ads.AppLovinProvider] => On Rewarded failed to display! unitId => 0123456789abcdef, errorCode => -4205"));
}

// The packaged file holds values of the right shapes; anything else is named without its value and
// leaves that value empty, which the SDK then refuses: no ad loads, the game goes on.
TEST_F(SdkStartupTest, DeploymentValuesOfTheWrongShapeAreRefusedWithoutShowingThem) {
  const Ads::AdSettings packaged = Ads::AdSettings::Load();
  EXPECT_TRUE(platform::sdk::IsValidSdkKey(packaged.sdkKey));
  EXPECT_TRUE(platform::sdk::IsValidAdUnitId(packaged.androidRewardedUnitId));
  EXPECT_TRUE(platform::sdk::IsValidAdUnitId(packaged.iosRewardedUnitId));

  const std::string key(86, 'k');
  // Each row spoils one thing, and the two flags show that the other values survive. In the row
  // with a space, 85 letters and one space make 86 characters, so the length is right and the
  // character check has to refuse it. Text that is not JSON loses both values.
  const struct {
    const char* name;
    std::string text;
    const char* message;  // empty: no error
    bool keyKept, androidKept;
  } cases[] = {
      {"good", R"({"sdkKey":")" + key + R"(","androidRewardedUnitId":"00000000000000a1","iosRewardedUnitId":"00000000000000b1"})", "",
       true, true},
      {"key one short", R"({"sdkKey":")" + key.substr(1) + R"(","androidRewardedUnitId":"00000000000000a1","iosRewardedUnitId":"00000000000000b1"})",
       "\"sdkKey\" is not an 86-character key", false, true},
      {"key with a space", R"({"sdkKey":")" + key.substr(1) + R"( ","androidRewardedUnitId":"00000000000000a1","iosRewardedUnitId":"00000000000000b1"})",
       "\"sdkKey\" is not an 86-character key", false, true},
      {"upper-case unit", R"({"sdkKey":")" + key + R"(","androidRewardedUnitId":"00000000000000A1","iosRewardedUnitId":"00000000000000b1"})",
       "\"androidRewardedUnitId\" is not 16 lower-case hexadecimal digits", true, false},
      {"unit a number", R"({"sdkKey":")" + key + R"(","androidRewardedUnitId":161,"iosRewardedUnitId":"00000000000000b1"})",
       "\"androidRewardedUnitId\" is missing", true, false},
      {"not JSON", "sdkKey=" + key, "is not a JSON object", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    // The second argument is the name the messages give for the source, which is checked below.
    const Ads::AdSettings s = Ads::AdSettings::Parse(c.text, "test/ads.json");
    EXPECT_EQ(!s.sdkKey.empty(), c.keyKept);
    EXPECT_EQ(!s.androidRewardedUnitId.empty(), c.androidKept);
    if (*c.message) {
      EXPECT_TRUE(log.Contains(c.message));
      EXPECT_TRUE(log.Contains("test/ads.json"));
    } else {
      // Good values are accepted without a word in the log.
      EXPECT_TRUE(log.lines.empty());
    }
    // Looks for the 85 letters that the good key and both spoiled ones share; a search for all 86
    // would miss the spoiled ones.
    for (const auto& line : log.lines) EXPECT_EQ(line.find(key.substr(1)), std::string::npos) << line;
  }

  // A provider with no key starts the SDK, whose loads then fail: nothing is ever ready.
  testing_support::LogCapture log;
  // The network would fill, so the failure below can only come from the missing key.
  InstallNetwork(platform::sdk::AdNetworkAnswer::Fill);
  manager = std::make_unique<Ads::AdManager>(nullptr, nullptr);
  Listen();
  Ads::AdSettings noKey = packaged;
  // Only the key is cleared; the unit identifiers stay valid.
  noKey.sdkKey.clear();
  Ads::AppLovinProvider provider(noKey);
  // The provider is driven directly, while its events still reach the trace through the manager
  // that Listen is attached to.
  provider.OnInitialize(manager.get(), nullptr);
  provider.LoadRewardedAd();
  // Shorter than the 3 s retry delay, so exactly one failure is expected.
  StepSeconds(1.5);
  EXPECT_FALSE(provider.IsRewardedReady());
  EXPECT_EQ(trace.Count("event: failed to load -300"), 1);
  // The empty key was said where the settings were read; the SDK adds no second line about it.
  EXPECT_FALSE(log.Contains("the SDK key is not an 86-character key"));
  // Goes past the settings to reach the SDK's own check. It must follow the negative check above,
  // since both read the same log capture.
  platform::sdk::AdMediation()->SetSdkKey("not-a-key");
  EXPECT_TRUE(log.Contains("the SDK key is not an 86-character key")) << "a key of the wrong shape is still said";
}

}  // namespace
