#include "wiring/RunWideBindings.h"

#include "ads/AdManager.h"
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

void BindRunWideServices(platform::di::Container& container) { BindRunWideServices(container, nullptr); }

void BindRunWideServices(platform::di::Container& container, std::unique_ptr<Config::GameConfigManager> configManager) {
  // The analytics, analytics-SDK and notification services join this list when they exist.
  if (configManager)
    container.BindInstance(std::move(configManager));
  else
    container.BindSingle<Config::GameConfigManager>();
  container.BindSingle<Ads::AdManager, InternetConnection, GameDataManager>();
  container.BindSingle<PersistenceManager>();
  container.BindSingle<SettingsManager, PersistenceManager>();
  container.BindSingle<WebHandler, VeltMono>();
  container.BindSingle<VeltSceneManager, VeltMono, TransitionCanvas>();
  // What the audio manager hears of the ad service.
  container.BindSingle<Game::Audio::IRewardedAdEvents>([](platform::di::Container& c) {
    return std::make_unique<Game::Audio::RewardedAdEventsOf<Ads::AdManager>>(c.Resolve<Ads::AdManager>());
  });
}
