#pragma once
// The truck view's controller: fills the price cards, lays the view out against the safe area, runs
// the paid and the rewarded claims, shows the unlocked panel after each, and ends the visit when
// every offer is claimed or the player taps no thanks.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ads/Reward.h"
#include "ads/RewardedAdOffer.h"
#include "platform/core/Engine.h"
#include "truck/OfferItem.h"

namespace Ads {
class AdManager;
}
namespace platform::anim {
class AnimatorController;
}
namespace platform::ui {
class RectTransform;
}
class ButtonBase;
class GameDataManager;
class MoneyDisplay;
class OfferManager;
class OfferSlot;
class UnlockedPopup;

class TruckSceneController : public platform::Component {
 public:
  static constexpr float kNoThanksDelay = 5;
  static constexpr const char* kNoThanksText = "NO, THANKS";
  static constexpr const char* kLeaveWhenBoughtText = "CONTINUE";
  static constexpr float kMoneyTopMargin = 40;
  static constexpr float kMediumHapticDelay = 1.75f;

  // Editor settings.
  std::vector<platform::ObjectRef<OfferSlot>> _offerSlots;
  platform::ObjectRef<UnlockedPopup> _unlockedPopup;
  platform::ObjectRef<ButtonBase> _noThanksButton;
  std::shared_ptr<const platform::anim::AnimatorController> _animController;
  platform::ObjectRef<platform::GameObject> _foodPlatform;
  platform::ObjectRef<platform::ui::RectTransform> _moneyDisplayRect;
  platform::ObjectRef<platform::ui::RectTransform> _foodPlatformParent;

  // adManager may be absent (no ads in this run: a rewarded card then shows the video toast).
  void OnInject(Ads::AdManager* adManager, OfferManager* offerManager, GameDataManager* gameDataManager);

  void Initialize();

  int remainingOffers() const { return _remainingOffers; }
  bool watchedRewarded() const { return _watchedRewarded; }
  bool clicksEnabled() const { return _clicksEnabled; }
  // The sum of the prices of the offers that are not rewarded.
  static float TotalCost(const std::vector<OfferItem>& offers);

 private:
  void ShowAffordability();
  void SetOffers(std::vector<OfferItem> offers);
  void Layout();
  void EnableClicks();
  void DisableClicks();
  void _slot_OnClick(const OfferItem& item);
  void OnItemClaimed(const OfferItem& item, bool isRewarded);
  void _unlockedPopup_OnHide();
  void _noThanksButton_OnClick();
  void UpdateLeaveLabel();
  void SetNoThanksShown(bool shown);

  Ads::AdManager* _adManager = nullptr;
  OfferManager* _offerManager = nullptr;
  GameDataManager* _gameDataManager = nullptr;
  platform::ObjectRef<MoneyDisplay> _moneyDisplay;
  int _remainingOffers = 0;
  bool _watchedRewarded = false;
  bool _clicksEnabled = false;

  std::vector<OfferItem> _offers;
  Ads::RewardedAdOffer _rewardedOffer;
  Ads::Reward _reward;
  std::optional<OfferItem> _pendingRewarded;
  platform::Subscriptions _clickSubscriptions;
  platform::Subscription _hideSubscription;
  std::uint64_t _visit = 0;
};
