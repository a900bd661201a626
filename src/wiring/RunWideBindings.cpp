/*
 * Describes the run-wide services to the container: in a BindSingle the first type is the service
 * and the types after it are what it is made from. InternetConnection, GameDataManager, VeltMono
 * and TransitionCanvas are needed but not bound here, so the caller has to supply them.
 */
#include "wiring/RunWideBindings.h"

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "analytics/NotificationManager.h"
#include "audio/RewardedAdEvents.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "frame/InternetConnection.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "frame/WebHandler.h"
#include "platform/di/Container.h"
#include "wiring/AnalyticsSdkStartup.h"

void BindRunWideServices(platform::di::Container& container) { BindRunWideServices(container, nullptr); }

void BindRunWideServices(platform::di::Container& container, std::unique_ptr<Config::GameConfigManager> configManager) {
  // A manager passed in moves into the container, which then owns it; null, as the one-argument
  // overload passes, lets the container make its own.
  if (configManager)
    container.BindInstance(std::move(configManager));
  else
    container.BindSingle<Config::GameConfigManager>();
  container.BindSingle<Ads::AdManager, InternetConnection, GameDataManager>();
  container.BindSingle<PersistenceManager>();
  container.BindSingle<SettingsManager, PersistenceManager>();
  container.BindSingle<WebHandler, VeltMono>();
  container.BindSingle<VeltSceneManager, VeltMono, TransitionCanvas>();
  using Helpers::AnalyticsManager::AnalyticsManager;
  using Helpers::AnalyticsManager::FirebaseInitializer;
  using Helpers::MobileNotification::NotificationManager;
  // FirebaseInitializer may be named before its own binding on the next line, because the objects
  // are made when installation ends and not here.
  container.BindSingle<AnalyticsManager, GameDataManager, FirebaseInitializer, Ads::AdManager>();
  container.BindSingle<FirebaseInitializer>();
  container.BindSingle<NotificationManager, Config::GameConfigManager, SettingsManager, AnalyticsManager>();
  // The ad service, the truck, the popups and the settings switch reach these through their own
  // interfaces.
  container.BindAlias<Ads::IAdAnalytics, AnalyticsManager>();
  container.BindAlias<ITruckAnalytics, AnalyticsManager>();
  container.BindAlias<IUiAnalytics, AnalyticsManager>();
  container.BindAlias<INotificationSwitch, NotificationManager>();
  // Wraps the same FirebaseInitializer that the analytics manager is made with. OpeningController
  // asks for it by this interface.
  container.BindSingle<IAnalyticsSdkStartup>([](platform::di::Container& c) -> std::unique_ptr<IAnalyticsSdkStartup> {
    return std::make_unique<FirebaseSdkStartup>(c.Resolve<FirebaseInitializer>());
  });
  // What the audio manager hears of the ad service.
  container.BindSingle<Game::Audio::IRewardedAdEvents>([](platform::di::Container& c) {
    // The adapter is built over the container's single AdManager, so its events are those of the
    // manager the game shows ads with.
    return std::make_unique<Game::Audio::RewardedAdEventsOf<Ads::AdManager>>(c.Resolve<Ads::AdManager>());
  });
}
