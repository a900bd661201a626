#pragma once
// A rewarded offer as its caller runs it (the level's doubled money, the truck's rewarded food):
// the click is reported, a missing ad shows the NoRewarded toast, a ready one is shown with the
// caller's buttons disabled, and the caller hears once how it ended. A display failure ends the
// wait too: the buttons come back and the toast shows, so no caller is left stuck.
//
//   _offer.SetButtonsInteractable = [this](bool on) { SetButtons(on); };
//   _offer.OnCompleted = [this] { GrantDoubleMoney(); };
//   _offer.Claim(_reward);          // on the button's click
//   _offer.Refuse(_reward);         // when the player leaves the offer unwatched
//
// The handlers are dropped when the offer goes, so a popup that closes mid-ad hears nothing.
#include <functional>

#include "ads/Reward.h"
#include "platform/events/Event.h"

namespace Ads {

class AdManager;

class RewardedAdOffer {
 public:
  explicit RewardedAdOffer(AdManager* adManager = nullptr) : _adManager(adManager) {}
  void SetAdManager(AdManager* adManager) { _adManager = adManager; }

  // The caller's buttons: false while the ad is shown, true again when it ends without the reward.
  std::function<void(bool interactable)> SetButtonsInteractable;
  // The reward was earned: grant the bonus. The buttons are left disabled.
  std::function<void()> OnCompleted;

  // True when the ad is being shown (the answer comes later); false when no ad was ready.
  bool Claim(Reward& reward);
  // Reports that the player declined the offer.
  void Refuse(const Reward& reward);
  // Between Claim and the ad's end.
  bool waiting() const { return static_cast<bool>(_resultSubscription); }

 private:
  void OnResult(RewardedResult result);
  void OnFailedToDisplay();
  void StopWaiting();
  void ShowNoRewarded();
  void Buttons(bool interactable);

  AdManager* _adManager;
  platform::Subscription _resultSubscription;
  platform::Subscription _failedToDisplaySubscription;
};

}  // namespace Ads
