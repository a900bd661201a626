#pragma once
// The headless level screen of the level tests with the real truck view beside it (its builder, its
// offer manager bound in the scene's container), driven by synthetic taps on the cards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/IAdAnalytics.h"
#include "data/EpisodeProgressData.h"
#include "data/FoodItem.h"
#include "data/GameDataManager.h"
#include "level/flow/LevelSceneFixture.h"
#include "popups/ButtonBase.h"
#include "popups/InfoText.h"
#include "scenes/RunWideObjects.h"
#include "scenes/level/LevelTemplates.h"
#include "scenes/truck/TruckView.h"
#include "truck/OfferManager.h"
#include "truck/OfferSlot.h"
#include "truck/TruckAnalytics.h"
#include "truck/TruckSceneController.h"
#include "truck/UnlockedPopup.h"
#include "wiring/ContainerManager.h"

namespace trucktest {

using platform::ObjectRef;

// Every truck and ad analytics call, as text.
struct AnalyticsLog final : ITruckAnalytics, Ads::IAdAnalytics {
  std::vector<std::string>* lines = nullptr;
  void Add(std::string line) { lines->push_back(std::move(line)); }
  void TruckArrivedEvent(float totalCost) override { Add("arrived " + std::to_string(static_cast<int>(totalCost))); }
  void TruckItemClaimEvent(const std::string& item, int price) override {
    Add("claim " + item + " " + std::to_string(price));
  }
  void AdRequest(Ads::AdFormat) override {}
  void AdRequestFailed(Ads::AdFormat) override {}
  void RewardedAdStart(const Ads::Reward&) override {}
  void RewardedAdStartFail(const Ads::Reward&, int) override {}
  void RewardedAdCompleted(const Ads::Reward&) override {}
  void RewardedAdSkip(const Ads::Reward&) override {}
  void RewardedAdClick(const Ads::Reward& r) override { Add("rewarded click " + r.rewardName + " " + r.itemId); }
  void RefusedReward(const Ads::Reward& r) override { Add("refused " + r.rewardName + " " + r.itemId); }
};

class TruckSceneTest : public leveltest::LevelSceneTest {
 protected:
  // The level screen of the level tests builds the real truck view and binds its offer manager;
  // the truck adds the level's templates and the toast.
  void AddScenery() override {
    scenes::level::RegisterLevelTemplates();
    if (!InfoText::instance) platform::DontDestroyOnLoad(scenes::BuildInfoCanvas());
  }
  void AfterScene() override {
    if (auto* container = ContainerManager::MainContainer) {
      auto analytics = std::make_unique<AnalyticsLog>();
      analytics->lines = &analyticsLines;
      AnalyticsLog* raw = analytics.get();
      container->BindInstance<ITruckAnalytics>(raw);
      container->BindInstance<Ads::IAdAnalytics>(std::move(analytics));
    }
  }

  // BeforeScene runs before the scene (and the ad service) starts.

  OfferManager* offers() { return scene().offerManager.get(); }
  TruckSceneController* controller() { return offers()->_truckSceneController.get(); }
  GameDataManager* gameData() { return platform::FindObjectOfType<GameDataManager>(true); }
  std::shared_ptr<EpisodeProgressData> episode() { return gameData()->episodeProgress(); }
  OfferSlot* Card(int index) { return controller()->_offerSlots.at(static_cast<size_t>(index)).get(); }
  UnlockedPopup* Panel() { return controller()->_unlockedPopup.get(); }

  // Sets the player's money to exactly `amount`.
  void SetMoney(float amount) {
    gameData()->MoneySpent(gameData()->moneyAmount());
    gameData()->MoneyEarned(amount);
  }
  // Leaves `lockedCount` foods of the current episode locked (the last ones in catalogue order).
  void KeepLocked(int lockedCount) {
    const auto& foods = *episode()->foodItems();
    const int unlock = static_cast<int>(foods.size()) - lockedCount;
    for (int i = 0; i < static_cast<int>(foods.size()); ++i)
      if (i < unlock && foods[static_cast<size_t>(i)]->locked()) episode()->FoodUnlocked(foods[static_cast<size_t>(i)]->id());
  }
  std::vector<std::string> LockedIds() {
    std::vector<std::string> ids;
    for (const auto& food : *episode()->foodItems())
      if (food->locked()) ids.push_back(food->id());
    return ids;
  }

  void Present() {
    offers()->PresentOffer(episode(), false);
    Step(3);
  }
  void Tap(platform::ui::RectTransform* rect) {
    platform::Input::ScriptTap(ScreenCentreOverlay(rect));
    StepUntil([] { return !platform::Input::scriptRunning(); }, 30);
    Step(2);
  }
  // A player taps a card once it has turned to face them.
  void TapCard(int index) {
    StepUntil([&] { return Card(index)->transform()->localScale().y > 0.99f && Card(index)->IsInteractable(); }, 180);
    Tap(platform::ui::RectTransform::Of(Card(index)->gameObject()));
  }
  // Waits for the panel's entrance and taps its claim button.
  void ClaimPanel() {
    ASSERT_TRUE(StepUntil([this] { return Panel()->claimBound(); }, 120));
    Tap(platform::ui::RectTransform::Of(Panel()->_claimButton->gameObject()));
  }
  // A rectangle of an overlay canvas: world units are screen pixels there.
  static platform::Vec2 ScreenCentreOverlay(platform::ui::RectTransform* rect) {
    platform::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const platform::Vec3 c = (corners[0] + corners[2]) * 0.5f;
    return {c.x, c.y};
  }
  bool Toast(InfoText::Type type) {
    InfoText* toast = InfoText::instance.get();
    return toast && toast->visible() && ToastText() == InfoText::Message(type);
  }
  static std::string ToastText() {
    InfoText* toast = InfoText::instance.get();
    auto* text = toast ? toast->GetComponentInChildren<platform::ui::Text>(true) : nullptr;
    return text ? text->text() : std::string();
  }

  std::vector<std::string> analyticsLines;
};

}  // namespace trucktest
