/*
 * Runs a rewarded ad as a chain of SDK callbacks. OnInitialize registers one handler and starts
 * the SDK; when that handler runs, the rewarded handlers are added. ShowRewardedAd leaves the
 * reward and a Skipped result in members that the later callbacks read or change, until the hidden
 * callback publishes the outcome. A failed load, a failed display and a close all end in a timer
 * that may ask AdManager for another ad. Callbacks and timers capture this, so the destructor has
 * to unregister them.
 */
#include "ads/AppLovinProvider.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "ads/IAdAnalytics.h"
#include "data/GameData.h"
#include "data/GameDataManager.h"
#include "frame/LogManager.h"
#include "frame/VeltCoroutine.h"
#include "platform/core/App.h"
#include "platform/core/Routine.h"

namespace Ads {

using platform::sdk::AdMediationConfiguration;
using platform::sdk::ConsentDialogState;

AppLovinProvider::AppLovinProvider(AdSettings settings) : _settings(std::move(settings)) {}

AppLovinProvider::~AppLovinProvider() {
  if (_sdk) {
    // _initializedHandler is nonzero just while the SDK's start is still unanswered; after that
    // OnSdkInitialized has removed it.
    if (_initializedHandler) _sdk->RemoveHandler(_initializedHandler);
    for (HandlerId id : _rewardedHandlers) _sdk->RemoveHandler(id);
  }
  if (VeltCoroutine* host = _timerHost.get())
    for (auto handle : _retryTimers) host->StopTimer(handle);
}

// adManager is kept as a raw pointer that the callbacks and the retry timer use unchecked, so it
// must not be null and must stay alive as long as they can run. gameDataManager may be null; the
// user id is then empty.
void AppLovinProvider::OnInitialize(AdManager* adManager, GameDataManager* gameDataManager) {
  // 1.
  _adManager = adManager;
  _sdk = platform::sdk::AdMediation();
  // 2.
  const GameData* data = gameDataManager ? gameDataManager->gameData() : nullptr;
  _sdk->SetUserId(data ? data->userId() : std::string());
  // 3.
  LogManager::Log(this, "SDK initialization started");
  // 4.
  _initializedHandler =
      _sdk->AddSdkInitializedHandler([this](const AdMediationConfiguration& c) { OnSdkInitialized(c); });
  _sdk->SetSdkKey(_settings.sdkKey);
  // Comes after the handler is registered, or the answer to the start could be missed and the
  // rewarded handlers would not be added.
  _sdk->InitializeSdk();
  // 5. The desktop build answers as the Android build does.
  _currentRewardedId = _androidRewardedUnitId();
}

void AppLovinProvider::OnSdkInitialized(const AdMediationConfiguration& configuration) {
  _sdk->RemoveHandler(_initializedHandler);
  // Zero marks the handler as gone, so the destructor does not remove it a second time.
  _initializedHandler = 0;
  LogManager::Log(this, std::string("SDK initialized; consent dialog state => ") +
                            platform::sdk::ConsentDialogStateName(configuration.consentDialogState));
  if (configuration.consentDialogState != ConsentDialogState::DoesNotApply) _sdk->SetHasUserConsent(true);
  OnInitializeRewardedAds();
}

void AppLovinProvider::OnInitializeRewardedAds() {
  _sdk->SetRewardedAdExtraParameter(_currentRewardedId, "hello", "world");
  // The ids are kept for the destructor. A second call would replace them and leave the first
  // handlers with nothing to remove them, so this runs once per provider.
  _rewardedHandlers = {
      _sdk->AddRewardedAdClickedHandler([this](const std::string& unit) { OnRewardedAdClicked(unit); }),
      _sdk->AddRewardedAdDisplayedHandler([this](const std::string& unit) { OnRewardedAdDisplayed(unit); }),
      _sdk->AddRewardedAdHiddenHandler([this](const std::string& unit) { OnRewardedAdHidden(unit); }),
      _sdk->AddRewardedAdLoadedHandler([this](const std::string& unit) { OnRewardedAdLoaded(unit); }),
      _sdk->AddRewardedAdLoadFailedHandler(
          [this](const std::string& unit, int code) { OnRewardedAdLoadFailed(unit, code); }),
      _sdk->AddRewardedAdReceivedRewardHandler(
          [this](const std::string& unit, const std::string&, int) { OnRewardedAdReceivedReward(unit); }),
      _sdk->AddRewardedAdFailedToDisplayHandler(
          [this](const std::string& unit, int code) { OnRewardedAdFailedToDisplay(unit, code); }),
  };
}

bool AppLovinProvider::IsRewardedReady() { return _sdk && _sdk->IsRewardedAdReady(_currentRewardedId); }

void AppLovinProvider::LoadRewardedAd() {
  if (_sdk) _sdk->LoadRewardedAd(_currentRewardedId);
}

void AppLovinProvider::ShowRewardedAd(Reward& reward) {
  // A copy, because the callbacks report this reward after the call has returned.
  _reward = reward;
  // Set before the SDK's show, so that a close without the reward callback reads as Skipped and a
  // Completed left by the previous show is not reported again.
  _rewardedResult = RewardedResult::Skipped;
  if (_sdk) _sdk->ShowRewardedAd(_currentRewardedId, reward.rewardName);
}

void AppLovinProvider::OnRewardedAdLoaded(const std::string& unitId) {
  _adManager->OnRewardedLoaded.Invoke(unitId);
  LogManager::Log(this, "On Rewarded Loaded! unitId => " + unitId);
}

void AppLovinProvider::OnRewardedAdLoadFailed(const std::string& unitId, int errorCode) {
  _adManager->OnRewardedFailedToLoad.Invoke(unitId, errorCode);
  StartRetryTimer();
  LogManager::LogError(this, "On Rewarded failed to load! unitId => " + unitId + ", errorCode => " +
                                 std::to_string(errorCode));
}

void AppLovinProvider::OnRewardedAdDisplayed(const std::string& unitId) {
  _adManager->OnRewardedStarted.Invoke(unitId);
  if (IAdAnalytics* analytics = FindAdAnalytics()) analytics->RewardedAdStart(_reward);
  LogManager::Log(this, "On Rewarded Ad Started! unitId => " + unitId);
}

void AppLovinProvider::OnRewardedAdReceivedReward(const std::string& unitId) {
  _rewardedResult = RewardedResult::Completed;
  LogManager::Log(this, "On Rewarded Ad Received reward! unitId => " + unitId);
}

void AppLovinProvider::OnRewardedAdHidden(const std::string& unitId) {
  // The subscribers may start the next show, which resets the result: report what this one was.
  const RewardedResult result = _rewardedResult;
  // Copied for the same reason: the next show overwrites _reward, and the analytics below would
  // name the wrong ad.
  const Reward reward = _reward;
  _adManager->OnRewardedResult.Invoke(unitId, result);
  if (IAdAnalytics* analytics = FindAdAnalytics()) {
    if (result == RewardedResult::Completed) analytics->RewardedAdCompleted(reward);
    else analytics->RewardedAdSkip(reward);
  }
  StartRetryTimer();
  LogManager::Log(this, "On Rewarded closed! unitId => " + unitId);
}

void AppLovinProvider::OnRewardedAdFailedToDisplay(const std::string& unitId, int errorCode) {
  _adManager->OnRewardedFailedToDisplay.Invoke(unitId, errorCode);
  if (IAdAnalytics* analytics = FindAdAnalytics()) analytics->RewardedAdStartFail(_reward, errorCode);
  StartRetryTimer();
  LogManager::LogError(this, "On Rewarded failed to display! unitId => " + unitId + ", errorCode => " +
                                 std::to_string(errorCode));
}

void AppLovinProvider::OnRewardedAdClicked(const std::string& unitId) {
  _adManager->OnRewardedClicked.Invoke(unitId);
  LogManager::Log(this, "On Rewarded ad clicked! unitId => " + unitId);
}

// If a load fails at 10 s, the timer looks at 13 s and asks again when no ad is ready; should that
// load fail too, its callback sets the next timer, so the tries go on at a fixed pause. Without a
// VeltCoroutine instance no retry is set.
void AppLovinProvider::StartRetryTimer() {
  VeltCoroutine* host = VeltCoroutine::Instance();
  if (!host) return;
  _timerHost = host;
  // Timers that have fired are done with.
  auto& routines = platform::App::Current().routines();
  // Each failure or close adds a handle, so the finished ones are dropped here to keep the list
  // from growing through the run.
  std::erase_if(_retryTimers, [&](platform::RoutineHandle h) { return !routines.IsRunning(h); });
  _retryTimers.push_back(host->Timer(VeltCoroutine::Seconds(kRetrySeconds), [this] {
    if (_adManager->IsRewardedReady()) return;
    // Goes through AdManager rather than this class's own LoadRewardedAd, because the manager
    // checks the internet and reports the request.
    _adManager->LoadRewardedAd();
  }));
}

}  // namespace Ads
