/*
 * Passes rewarded-ad calls on to one provider, which Initialize creates from the kind chosen
 * beforehand. Load requests are also reported to analytics when a container supplies it, and a
 * restored connection triggers a new load if no ad is ready. Until a provider exists, readiness is
 * false and showing does nothing.
 */
#include "ads/AdManager.h"

#include "ads/AdProvider.h"
#include "ads/AppLovinProvider.h"
#include "ads/EditorAds.h"
#include "ads/IAdAnalytics.h"
#include "data/Constants.h"
#include "data/GameDataManager.h"
#include "frame/ContainerAccess.h"
#include "frame/InternetConnection.h"
#include "frame/LogManager.h"
#include "platform/device/Device.h"
#include "platform/di/Container.h"
#include "platform/net/Reachability.h"

namespace Ads {
namespace {

// Shared by all managers and read only when a provider is created, so a change after that does not
// replace the running provider.
AdManager::ProviderKind chosenProvider = AdManager::ProviderKind::Sdk;

}  // namespace

const char* RewardedResultName(RewardedResult result) {
  return result == RewardedResult::Completed ? "Completed" : "Skipped";
}

IAdAnalytics* FindAdAnalytics() {
  platform::di::Container* container = MainContainerAccess::MainContainer;
  return container ? container->TryResolve<IAdAnalytics>() : nullptr;
}

void AdManager::SetProviderKind(ProviderKind kind) { chosenProvider = kind; }
AdManager::ProviderKind AdManager::providerKind() { return chosenProvider; }

AdManager::AdManager(InternetConnection* internetConnection, GameDataManager* gameDataManager)
    : _internetConnection(internetConnection), _gameDataManager(gameDataManager) {}

// The provider goes first: its handlers and timers point back here.
AdManager::~AdManager() { _adProvider.reset(); }

std::unique_ptr<AdProvider> AdManager::CreateProvider() {
  if (chosenProvider == ProviderKind::Editor) return std::make_unique<EditorAdsProvider>();
  return std::make_unique<AppLovinProvider>();
}

void AdManager::Initialize() {
  // A second call must not replace the provider or subscribe again. A run refused below leaves the
  // provider null, so a later call repeats the check.
  if (_adProvider) return;
  // 1. A development build running under another application's identifier shows no ads.
  if (platform::device::IsDevelopmentBuild() && platform::device::AppIdentifier() != Constants::ApplicationIdentifier) {
    LogManager::LogWarning(this, "a development build under a foreign application identifier: no ads in this run");
    return;
  }
  // 2., 3.
  _adProvider = CreateProvider();
  // The provider is stored before this call, so if it calls back into the manager during its
  // set-up, the manager already forwards to it.
  _adProvider->OnInitialize(this, _gameDataManager.get());
  // 4.
  if (auto* connection = _internetConnection.get())
    _reconnectedSubscription = connection->OnInternetReconnected.Subscribe([this] {
      // An ad that is already loaded is kept; only a missing one is requested.
      if (!IsRewardedReady()) LoadRewardedAd();
    });
}

bool AdManager::IsRewardedReady() { return _adProvider && _adProvider->IsRewardedReady(); }

void AdManager::ShowRewardedAd(Reward& reward) {
  if (_adProvider) _adProvider->ShowRewardedAd(reward);
}

void AdManager::LoadRewardedAd() {
  IAdAnalytics* analytics = FindAdAnalytics();
  if (platform::net::CurrentReachability() == platform::net::Reachability::NotReachable) {
    // Offline, the failure is reported without a preceding AdRequest, and the provider is not
    // asked.
    if (analytics) analytics->AdRequestFailed(AdFormat::rewarded);
    return;
  }
  if (analytics) analytics->AdRequest(AdFormat::rewarded);
  if (_adProvider) _adProvider->LoadRewardedAd();
}

}  // namespace Ads
