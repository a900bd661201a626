/*
 * Binds into the parent of the scene's container, so the registrations do not end with the Opening
 * scene, and then publishes that parent as MainContainer.
 */
#include "wiring/OpeningInstaller.h"

#include "analytics/FacebookInitializer.h"
#include "audio/AudioManager.h"
#include "data/GameDataManager.h"
#include "data/PrefabManager.h"
#include "frame/InternetConnection.h"
#include "frame/LogManager.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "wiring/ClientEnvironment.h"
#include "wiring/ContainerManager.h"
#include "wiring/RunWideBindings.h"

void OpeningInstaller::InstallBindings(platform::di::Container& sceneContainer) {
  platform::di::Container* projectContainer = sceneContainer.parent();
  // Without a parent nothing is bound and MainContainer keeps its former value.
  if (!projectContainer) {
    LogManager::LogError(this, "the scene's container has no project-wide parent");
    return;
  }
  platform::di::Container& container = *projectContainer;

  FacebookInitializer().OnInitialize();

  // The services bound below depend on several of these objects, such as VeltMono and
  // TransitionCanvas.
  container.BindInstance(_veltMono.get());
  container.BindInstance(_gameDataManager.get());
  container.BindInstance(_transitionCanvas.get());
  container.BindInstance(_clientEnvironment.get());
  container.BindInstance(_prefabManager.get());
  container.BindInstance(_audioManager.get());
  container.BindInstance(_internetConnection.get());

  // Created eagerly when installation ends, in the list's order.
  BindRunWideServices(container);

  platform::SceneManager::ReleaseUnusedAssets();
  // Set after the bindings, so code that finds the container here can resolve them;
  // OpeningController::Start looks up the SDK's start this way.
  ContainerManager::MainContainer = &container;
}
