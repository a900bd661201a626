/*
 * Brings up the run-wide services by hand when no start-up scene has done so, and binds them in
 * the parent of the scene's container. A VeltMono that already exists is the sign that there is
 * nothing to do. Objects made here are bound first, then the shared services are bound and
 * resolved, and then dependencies are handed over by direct OnInject calls. The managers are
 * initialized after that, and the container is published last.
 */
#include "wiring/ContainerManager.h"

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "debug/GameDebugController.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "data/SettingsManager.h"
#include "frame/InternetConnection.h"
#include "frame/KeepAlive.h"
#include "frame/LogManager.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltCoroutine.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "frame/WebHandler.h"
#include "wiring/RunWideBindings.h"


namespace {

using platform::GameObject;

// Development resources are instantiated without injection: the scene injects everything once its
// installers have run.
GameObject* InstantiateNamed(const char* path, const char* name) {
  GameObject* object = platform::Prefabs::Instantiate(path, nullptr, false);
  // A resource that could not be made is passed on as null, which ComponentOf turns into an error
  // line.
  if (object) object->SetName(name);
  return object;
}

// One error line covers both a missing resource and a resource without the component; the caller
// gets null in both cases.
template <class T>
T* ComponentOf(GameObject* object, const char* path) {
  T* component = object ? object->GetComponentInChildren<T>(true) : nullptr;
  if (!component)
    LogManager::LogError<ContainerManager>(nullptr, std::string("the resource ") + path + " lacks its component");
  return component;
}

}  // namespace

void ContainerManager::InstallDebugBindings(platform::di::Container& sceneContainer) {
  // The VeltMono made below also stops a later call here for as long as it exists, so the services
  // are not bound twice.
  if (platform::FindObjectOfType<VeltMono>(true)) return;
  platform::di::Container* parent = sceneContainer.parent();
  if (!parent) {
    LogManager::LogError<ContainerManager>(nullptr, "the scene's container has no project-wide parent");
    return;
  }
  // The bindings go into the parent because the scene's own container is lost with the scene.
  platform::di::Container& container = *parent;
  LogManager::LogWarning<ContainerManager>(nullptr, "no Opening scene has run: wiring the development services");

  GameObject* dataObject = GameObject::Create("Game Data Manager");
  auto* gameDataManager = dataObject->AddComponent<GameDataManager>();
  dataObject->AddComponent<KeepAcrossScenes>();
  container.BindInstance(gameDataManager);

  GameObject* monoObject = GameObject::Create("VeltMono");
  auto* veltMono = monoObject->AddComponent<VeltMono>();
  monoObject->AddComponent<KeepAcrossScenes>();
  container.BindInstance(veltMono);

  const char* transitionPath = "Editor/Canvas_Transition";
  auto* transition = ComponentOf<TransitionCanvas>(InstantiateNamed(transitionPath, "Canvas_Transition"), transitionPath);
  container.BindInstance(transition);

  InstantiateNamed("Editor/Canvas_Info", "Canvas_Info");

  const char* prefabPath = "Editor/PrefabManager";
  auto* prefabManager = ComponentOf<PrefabManager>(InstantiateNamed(prefabPath, "PrefabManager"), prefabPath);
  container.BindInstance(prefabManager);

  GameObject* connectionObject = GameObject::Create("InternetConnection");
  container.BindInstance(connectionObject->AddComponent<InternetConnection>());

  GameObject::Create("VeltCoroutine")->AddComponent<VeltCoroutine>();

  // The configuration manager is initialized before its ownership moves into BindRunWideServices.
  // The local pointer must not be used after the move; later steps resolve the manager from the
  // container.
  auto configManager = std::make_unique<Config::GameConfigManager>();
  configManager->OnInitialize("", Environment::EnvironmentType::Local);
  BindRunWideServices(container, std::move(configManager));
  // Resolved for the effect of resolving alone; the returned pointer is not used.
  container.Resolve<VeltSceneManager>();
  auto* settingsManager = container.Resolve<SettingsManager>();

  const char* audioPath = "Editor/AudioManager";
  auto* audioManager = ComponentOf<Game::Audio::AudioManager>(InstantiateNamed(audioPath, "AudioManager"), audioPath);
  container.BindInstance(audioManager);
  // The object was instantiated without injection, so its dependencies are handed over here, once
  // the shared services have been bound. A missing component has been logged already and is
  // skipped.
  if (audioManager) audioManager->OnInject(settingsManager, container.Resolve<Game::Audio::IRewardedAdEvents>());

  // A debug controller that is already present is kept; otherwise one is made that stays across
  // scenes.
  if (!platform::FindObjectOfType<GameDebugController>(true)) {
    GameObject* debugObject = GameObject::Create("GameDebugController");
    debugObject->AddComponent<GameDebugController>();
    debugObject->AddComponent<KeepAcrossScenes>();
  }

  // Woken objects read their settings in Awake; this runs before the scene wakes, so read them now.
  if (prefabManager && !prefabManager->awoken()) prefabManager->LoadSettings();
  // The dependencies must be in place before Initialize, and the prefab manager's settings have
  // been loaded just above for the same reason.
  gameDataManager->OnInject(container.Resolve<Config::GameConfigManager>(), container.Resolve<PersistenceManager>(),
                            container.Resolve<PrefabManager>());
  gameDataManager->Initialize();

  container.Resolve<Ads::AdManager>()->Initialize();
  container.Resolve<Helpers::AnalyticsManager::AnalyticsManager>()->Initialize();
  HapticManager::Initialize(settingsManager);
  // Set last, so code that reaches for MainContainer finds the wiring done. Both early returns
  // leave it as it was.
  MainContainer = &container;
}
