#pragma once
// Scenes registered by name with a builder; loaded at once (at the end of the frame) or
// asynchronously with progress and held activation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace platform {

enum class LoadSceneMode { Single, Additive };
enum class ThreadPriority { Low, BelowNormal, Normal, High };

using SceneBuilder = std::function<void(Scene&)>;

// A component whose InstallBindings runs when its scene starts, before anything in the scene wakes.
class Installer : public Component {
 public:
  virtual void InstallBindings(di::Container& container) = 0;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  // Loading stops at 0.9 until activation is allowed.
  float progress() const { return progress_; }
  bool isDone() const override { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  static SceneManager& Current();

  static void Register(std::string name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);

  // Takes effect at the end of the frame; an unknown name is an error line and nothing else.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once (start-up and tests).
  static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                            LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static std::vector<Scene*> LoadedScenes();
  // Creates an empty scene when none is active, so objects always have a home.
  static Scene* EnsureActiveScene();
  static void MoveToPersistentScene(GameObject* object);

  static void SetBackgroundLoadingPriority(ThreadPriority priority);
  static ThreadPriority backgroundLoadingPriority();

  // Frees assets nothing references any more, through the handler the resources layer sets.
  static void ReleaseUnusedAssets();
  static void SetReleaseUnusedAssetsHandler(std::function<void()> handler);
  static int releaseUnusedAssetsCount();

  // Injects every component under root that declares OnInject, from the container of root's scene.
  static void InjectTree(GameObject* root, di::Container& container);

  Event<Scene*> sceneLoaded;
  Event<Scene*> sceneUnloaded;

  // End of frame: pending loads advance or activate.
  void ProcessPending();

 private:
  Scene* Build(const std::string& name, LoadSceneMode mode);
  void UnloadAllBut(Scene* keep);
  void Unload(Scene* scene);
  Scene* NewScene(std::string name);

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
  std::vector<std::pair<std::string, LoadSceneMode>> pendingLoads_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pendingAsync_;
  ThreadPriority priority_ = ThreadPriority::Normal;
  std::function<void()> releaseHandler_;
  int releaseCount_ = 0;
};

}  // namespace platform
