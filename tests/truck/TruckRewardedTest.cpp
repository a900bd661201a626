// The rewarded card over the simulated ad network that fills every load: the video played to its
// end unlocks the food, a skipped one claims nothing, and the visit ends after the last panel.
#include "truck/TruckSceneFixture.h"

#include "bot/BotTruck.h"
#include "data/Constants.h"
#include "platform/app/ScreenOverlays.h"
#include "platform/device/Device.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/AdMediation.h"

namespace trucktest {
namespace {

class TruckRewardedTest : public TruckSceneTest {
 protected:
  void BeforeScene() override {
    // The game's own identifier: a development build under another shows no ads.
    deviceBefore = platform::device::Options();
    auto device = deviceBefore;
    device.appIdentifier = Constants::ApplicationIdentifier;
    platform::device::Configure(device);
    platform::net::ForceReachability(platform::net::Reachability::ViaLocalNetwork);
    platform::sdk::SimulatedAdNetworkOptions options;
    options.answer = platform::sdk::AdNetworkAnswer::Fill;
    options.initializeSeconds = 0.1f;
    options.minLoadSeconds = options.maxLoadSeconds = 0.2f;
    options.videoSeconds = 1.0f;
    network = std::make_shared<platform::sdk::SimulatedAdMediation>(options);
    platform::sdk::InstallAdMediation(network);
  }
  void TearDown() override {
    TruckSceneTest::TearDown();
    platform::sdk::ResetAdMediation();
    platform::net::ForceReachability(std::nullopt);
    platform::device::Configure(deviceBefore);
  }

  Ads::AdManager* ads() {
    platform::di::Container* container = ContainerManager::MainContainer;
    return container ? container->TryResolve<Ads::AdManager>() : nullptr;
  }
  // As the start-up does once the SDK is up: the first load.
  bool WaitForAd() {
    Step(15);
    if (!ads()) return false;
    ads()->LoadRewardedAd();
    return StepUntil([this] { return ads() && ads()->IsRewardedReady(); }, 300);
  }
  // The overlay's skip button during the countdown, its close button after it.
  void TapSkipOrClose() {
    auto screen = platform::device::Screen();
    auto b = platform::sdk::RewardedOverlayLayout::For(static_cast<float>(screen.width),
                                                       static_cast<float>(screen.height))
                 .skipOrClose;
    platform::Input::ScriptTap({b.x + b.width / 2, b.y + b.height / 2});
    Step(10);
  }
  bool Contains(const std::string& line) const {
    return std::find(analyticsLines.begin(), analyticsLines.end(), line) != analyticsLines.end();
  }

  platform::device::DeviceOptions deviceBefore;
  std::shared_ptr<platform::sdk::SimulatedAdMediation> network;
};

TEST_F(TruckRewardedTest, BothOffersClaimedCloseTheVisitAfterTheSecondPanel) {
  KeepLocked(2);
  SetMoney(500);
  int ended = 0;
  offers()->OnTruckSceneEnded.Add(offers(), [&ended] { ++ended; });
  Present();
  ASSERT_TRUE(WaitForAd());
  const std::string rewardedId = Card(2)->itemId();

  TapCard(1);
  ClaimPanel();
  ASSERT_TRUE(StepUntil([&] { return !Panel()->gameObject()->activeSelf(); }, 120)) << "the first panel animates away";

  TapCard(2);
  EXPECT_TRUE(network->showing());
  EXPECT_TRUE(controller()->watchedRewarded());
  EXPECT_FALSE(controller()->clicksEnabled());
  Step(90);  // the video runs out: the reward is granted
  TapSkipOrClose();
  ASSERT_TRUE(StepUntil([&] { return Panel()->gameObject()->activeSelf(); }, 60));
  EXPECT_TRUE(Card(2)->_tick->activeSelf());
  EXPECT_TRUE(std::none_of(LockedIds().begin(), LockedIds().end(), [&](const auto& id) { return id == rewardedId; }));
  EXPECT_TRUE(Contains("rewarded click truck_item_claim " + rewardedId));
  EXPECT_EQ(ended, 0);

  // The last panel does not animate away: the controller ends the visit and resets it.
  ClaimPanel();
  // The visit ends once the fade covers the truck.
  ASSERT_TRUE(StepUntil([&] { return !offers()->presenting(); }, 120));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Panel()->gameObject()->activeSelf());
  EXPECT_FALSE(offers()->_root->gameObject()->activeSelf());
  EXPECT_FALSE(gameData()->ShouldPresentOffer());
}

TEST_F(TruckRewardedTest, ASkippedVideoClaimsNothingAndNoThanksThenReportsNoRefusal) {
  Present();
  ASSERT_TRUE(WaitForAd());
  const std::vector<std::string> lockedBefore = LockedIds();
  TapCard(2);
  ASSERT_TRUE(network->showing());
  TapSkipOrClose();
  EXPECT_TRUE(StepUntil([&] { return controller()->clicksEnabled(); }, 60));
  EXPECT_FALSE(Card(2)->_tick->activeSelf());
  EXPECT_EQ(LockedIds(), lockedBefore);
  EXPECT_EQ(controller()->remainingOffers(), 3);

  ASSERT_TRUE(StepUntil([&] { return controller()->_noThanksButton->gameObject()->activeSelf(); }, 400));
  Tap(platform::ui::RectTransform::Of(controller()->_noThanksButton->gameObject()));
  EXPECT_TRUE(StepUntil([&] { return !offers()->presenting(); }, 120));
  for (const std::string& line : analyticsLines) EXPECT_EQ(line.rfind("refused", 0), std::string::npos) << line;
}

TEST_F(TruckRewardedTest, TheBotBuysWhatItCanAffordWatchesForTheFreeFoodAndLeaves) {
  SetMoney(300);
  Present();
  ASSERT_TRUE(WaitForAd());
  const int first = Card(0)->offerItem()->price, second = Card(1)->offerItem()->price;
  ASSERT_LT(first, second);
  // Enough for the first card only once it is bought.
  SetMoney(static_cast<float>(second));
  bot::BotTruck truckBot(bot::BotTruck::Style{.reactionTime = 0.3f, .watchVideos = true});
  for (int frame = 0; frame < 60 * 30 && offers()->presenting(); ++frame) {
    truckBot.Step(1.0f / 60);
    Step();
  }
  EXPECT_FALSE(offers()->presenting());
  EXPECT_EQ(truckBot.lastAction(), "no thanks");
  EXPECT_TRUE(Card(0)->_tick->activeSelf());
  EXPECT_FALSE(Card(1)->_tick->activeSelf());
  EXPECT_TRUE(Card(2)->_tick->activeSelf());
  EXPECT_EQ(gameData()->moneyAmount(), static_cast<float>(second - first));
  EXPECT_EQ(truckBot.visits(), 1);
}

}  // namespace
}  // namespace trucktest
