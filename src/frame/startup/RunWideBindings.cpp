#include "frame/startup/RunWideBindings.h"

#include "audio/RewardedAdEvents.h"
#include "data/GameConfigManager.h"
#include "data/PersistenceManager.h"
#include "data/SettingsManager.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "frame/WebHandler.h"
#include "platform/di/Container.h"

void BindRunWideServices(platform::di::Container& container) { BindRunWideServices(container, nullptr); }

void BindRunWideServices(platform::di::Container& container, std::unique_ptr<Config::GameConfigManager> configManager) {
  // The ad, analytics, analytics-SDK and notification services join this list when they exist.
  if (configManager)
    container.BindInstance(std::move(configManager));
  else
    container.BindSingle<Config::GameConfigManager>();
  container.BindSingle<PersistenceManager>();
  container.BindSingle<SettingsManager, PersistenceManager>();
  container.BindSingle<WebHandler, VeltMono>();
  container.BindSingle<VeltSceneManager, VeltMono, TransitionCanvas>();
  // No ad service yet: the audio manager is told so explicitly rather than given a stand-in.
  container.BindInstance<Game::Audio::IRewardedAdEvents>(nullptr);
}
