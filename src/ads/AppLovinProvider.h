#pragma once
// The provider that drives the ad-mediation SDK: starts it with the player's id and the SDK key,
// sets consent once it has started, loads and shows the rewarded unit, and turns the SDK's
// callbacks into AdManager's events. The result of a show is decided when the ad closes: Completed
// exactly when the SDK granted the reward between the show and the close.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/AdSettings.h"
#include "platform/base/Object.h"
#include "platform/core/Routine.h"
#include "platform/sdk/AdMediation.h"

class VeltCoroutine;

namespace Ads {

class AppLovinProvider : public AdProvider {
 public:
  static constexpr float kRetrySeconds = 3.0f;

  explicit AppLovinProvider(AdSettings settings = AdSettings::Load());
  ~AppLovinProvider() override;

  std::string _androidRewardedUnitId() const override { return _settings.androidRewardedUnitId; }
  std::string _iosRewardedUnitId() const override { return _settings.iosRewardedUnitId; }

  void OnInitialize(AdManager* adManager, GameDataManager* gameDataManager) override;
  void OnInitializeRewardedAds() override;
  bool IsRewardedReady() override;
  void LoadRewardedAd() override;
  void ShowRewardedAd(Reward& reward) override;

  const Reward& reward() const { return _reward; }
  RewardedResult rewardedResult() const { return _rewardedResult; }

 private:
  using HandlerId = platform::sdk::AdMediationSdk::HandlerId;

  void OnSdkInitialized(const platform::sdk::AdMediationConfiguration& configuration);
  void OnRewardedAdLoaded(const std::string& unitId);
  void OnRewardedAdLoadFailed(const std::string& unitId, int errorCode);
  void OnRewardedAdDisplayed(const std::string& unitId);
  void OnRewardedAdReceivedReward(const std::string& unitId);
  void OnRewardedAdHidden(const std::string& unitId);
  void OnRewardedAdFailedToDisplay(const std::string& unitId, int errorCode);
  void OnRewardedAdClicked(const std::string& unitId);
  // In 3 seconds, a new load unless an ad is waiting by then.
  void StartRetryTimer();

  AdSettings _settings;
  AdManager* _adManager = nullptr;
  Reward _reward;
  RewardedResult _rewardedResult = RewardedResult::Skipped;

  std::shared_ptr<platform::sdk::AdMediationSdk> _sdk;
  HandlerId _initializedHandler = 0;
  std::vector<HandlerId> _rewardedHandlers;
  platform::ObjectRef<VeltCoroutine> _timerHost;
  std::vector<platform::RoutineHandle> _retryTimers;
};

}  // namespace Ads
