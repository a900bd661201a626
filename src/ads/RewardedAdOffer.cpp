/*
 * Carries one offer from the click to its outcome. Claim reports the click, then either shows the
 * toast or subscribes to the two possible endings and starts the ad; OnResult or OnFailedToDisplay
 * ends the wait. The result subscription doubles as the waiting flag, so no separate state can
 * disagree with it.
 */
#include "ads/RewardedAdOffer.h"

#include "ads/AdManager.h"
#include "ads/IAdAnalytics.h"
#include "popups/InfoText.h"

namespace Ads {

bool RewardedAdOffer::Claim(Reward& reward) {
  // A second click during the ad reports nothing and starts no second show.
  if (waiting()) return true;
  // 1.
  if (IAdAnalytics* analytics = FindAdAnalytics()) analytics->RewardedAdClick(reward);
  // 2.
  if (!_adManager || !_adManager->IsRewardedReady()) {
    ShowNoRewarded();
    Buttons(true);
    return false;
  }
  // 3.
  Buttons(false);
  // Subscribed before the show, so an answer raised inside ShowRewardedAd is heard as well.
  _resultSubscription = _adManager->OnRewardedResult.Subscribe(
      [this](const std::string&, RewardedResult result) { OnResult(result); });
  _failedToDisplaySubscription =
      _adManager->OnRewardedFailedToDisplay.Subscribe([this](const std::string&, int) { OnFailedToDisplay(); });
  _adManager->ShowRewardedAd(reward);
  return true;
}

void RewardedAdOffer::Refuse(const Reward& reward) {
  if (IAdAnalytics* analytics = FindAdAnalytics()) analytics->RefusedReward(reward);
}

// 4.
void RewardedAdOffer::OnResult(RewardedResult result) {
  // Both handlers go before the caller is told, so OnCompleted may call Claim again without being
  // taken for a repeated click.
  StopWaiting();
  if (result == RewardedResult::Completed) {
    if (OnCompleted) OnCompleted();
  } else {
    Buttons(true);
  }
}

void RewardedAdOffer::OnFailedToDisplay() {
  StopWaiting();
  Buttons(true);
  ShowNoRewarded();
}

void RewardedAdOffer::StopWaiting() {
  _resultSubscription.Reset();
  _failedToDisplaySubscription.Reset();
}

void RewardedAdOffer::ShowNoRewarded() {
  if (InfoText* toast = InfoText::instance.get()) toast->Show(InfoText::Type::NoRewarded);
}

void RewardedAdOffer::Buttons(bool interactable) {
  if (SetButtonsInteractable) SetButtonsInteractable(interactable);
}

}  // namespace Ads
