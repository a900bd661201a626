#pragma once
// The one way into rewarded advertisements. It lives for the whole run, owns one provider (created
// by Initialize) and passes every ad event on through its public events.
//
// A caller offering a rewarded ad follows this order (RewardedAdOffer does it for you):
//   1. report "rewarded_ad_click" (IAdAnalytics::RewardedAdClick), which carries IsRewardedReady();
//   2. not ready: show the NoRewarded toast, keep the buttons usable, stop;
//   3. ready: disable the buttons, add a one-shot handler to OnRewardedResult, ShowRewardedAd(reward);
//   4. in the handler: first remove it, then grant the bonus on Completed, else re-enable the buttons.
// A display failure raises OnRewardedFailedToDisplay and never OnRewardedResult, so a waiting caller
// also listens to OnRewardedFailedToDisplay (one-shot, removed together with the result handler):
// its buttons come back and the NoRewarded toast shows.
#include <memory>
#include <string>

#include "ads/Reward.h"
#include "platform/base/Object.h"
#include "platform/events/Event.h"

class GameDataManager;
class InternetConnection;

namespace Ads {

class AdProvider;

class AdManager {
 public:
  // Which provider Initialize creates: the ad-mediation SDK's, or the simulated one with Complete
  // and Skip buttons (EditorAds). Chosen once at start by the command line.
  enum class ProviderKind { Sdk, Editor };
  static void SetProviderKind(ProviderKind kind);
  static ProviderKind providerKind();

  platform::Event<const std::string&> OnRewardedClicked;
  platform::Event<const std::string&> OnRewardedStarted;
  platform::Event<const std::string&, RewardedResult> OnRewardedResult;
  platform::Event<const std::string&> OnRewardedLoaded;
  platform::Event<const std::string&, int> OnRewardedFailedToLoad;
  platform::Event<const std::string&, int> OnRewardedFailedToDisplay;

  // Either may be null (a test, a run without connectivity watching).
  AdManager(InternetConnection* internetConnection, GameDataManager* gameDataManager);
  ~AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  // Creates and starts the provider; once per run.
  void Initialize();
  // False while there is no provider.
  bool IsRewardedReady();
  // Does not test readiness: callers ask IsRewardedReady first.
  void ShowRewardedAd(Reward& reward);
  // Asks for a new ad when the internet is reachable; reports "ad_request" or "ad_request_fail".
  void LoadRewardedAd();

  AdProvider* provider() const { return _adProvider.get(); }

 private:
  std::unique_ptr<AdProvider> CreateProvider();

  std::unique_ptr<AdProvider> _adProvider;
  platform::ObjectRef<InternetConnection> _internetConnection;
  platform::ObjectRef<GameDataManager> _gameDataManager;
  platform::Subscription _reconnectedSubscription;
};

}  // namespace Ads
