/*
 * Fills the project-wide container, the parent of the scene's container, with the objects and
 * services shared by the run. The installer's own references are bound first as ready instances,
 * then come the services built from them and from each other, and at the end the container is
 * published through ContainerManager.
 */
#include "frame/OpeningInstaller.h"

#include "ads/AdManager.h"
#include "audio/AudioManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "data/SettingsManager.h"
#include "frame/ClientEnvironment.h"
#include "frame/ContainerManager.h"
#include "frame/InternetConnection.h"
#include "frame/LogManager.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "frame/WebHandler.h"

void OpeningInstaller::InstallBindings(platform::di::Container& sceneContainer) {
  platform::di::Container* projectContainer = sceneContainer.parent();
  // Without a parent nothing is bound, and MainContainer keeps the value it had.
  if (!projectContainer) {
    LogManager::LogError(this, "the scene's container has no project-wide parent");
    return;
  }
  platform::di::Container& container = *projectContainer;

  // The social SDK starts here once it exists.

  container.BindInstance(_veltMono.get());
  container.BindInstance(_gameDataManager.get());
  container.BindInstance(_transitionCanvas.get());
  container.BindInstance(_clientEnvironment.get());
  container.BindInstance(_prefabManager.get());
  container.BindInstance(_audioManager.get());
  container.BindInstance(_internetConnection.get());

  // Created eagerly when installation ends, in this order. The analytics, analytics-SDK and
  // notification services join this list when they exist.
  container.BindSingle<Config::GameConfigManager>();
  // The types after the first are what the service is built from, in constructor order;
  // VeltSceneManager below, for one, takes a VeltMono and then a TransitionCanvas.
  container.BindSingle<Ads::AdManager, InternetConnection, GameDataManager>();
  container.BindSingle<PersistenceManager>();
  container.BindSingle<SettingsManager, PersistenceManager>();
  container.BindSingle<WebHandler, VeltMono>();
  container.BindSingle<VeltSceneManager, VeltMono, TransitionCanvas>();
  // What the audio manager hears of the ad service.
  container.BindSingle<Game::Audio::IRewardedAdEvents>([](platform::di::Container& c) {
    // The adapter wraps the container's own AdManager, so it listens to the same service that
    // others resolve.
    return std::make_unique<Game::Audio::RewardedAdEventsOf<Ads::AdManager>>(c.Resolve<Ads::AdManager>());
  });

  platform::SceneManager::ReleaseUnusedAssets();
  // Published last, so whoever reads MainContainer after this finds the bindings in place.
  ContainerManager::MainContainer = &container;
}
