/*
 * Loads scenes by running registered builders and unloads them by destroying their roots.
 * LoadScene and LoadSceneAsync only queue a request for ProcessPending, while LoadSceneNow builds
 * on the spot; all three end in Build, which creates objects, installs bindings, injects and then
 * completes the construction. Ordinary scenes live in scenes_, and the persistent scene is held
 * apart so that a single-mode load leaves it alone.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
SceneManager* currentManager = nullptr;

std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}

// A scene is built in one frame once it may activate, so loading reaches the held point at once: a load
// behind the fade keeps the screen covered no longer than that build needs.
constexpr float kProgressPerFrame = 0.9f;
// Progress waits here until activation is allowed. Starting from 0, one step gives min(0.9, 0 +
// 0.9) = 0.9, so the hold is reached in a single pass.
constexpr float kHeldProgress = 0.9f;
}  // namespace

SceneManager::SceneManager() {
  assert(!currentManager);
  currentManager = this;
}

SceneManager::~SceneManager() {
  if (currentManager == this) currentManager = nullptr;
}

SceneManager& SceneManager::Current() {
  assert(currentManager && "no scene manager: create an App first");
  return *currentManager;
}

void SceneManager::Register(std::string name, SceneBuilder builder) { Builders()[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) != 0; }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    log::Error("scene not found: " + name);
    return;
  }
  // Only queued, so the caller's scene stays intact until ProcessPending runs.
  Current().pendingLoads_.emplace_back(name, mode);
}

// In Single mode the scenes in scenes_ are destroyed before this returns, possibly along with the
// object whose code made the call.
Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    log::Error("scene not found: " + name);
    return nullptr;
  }
  return Current().Build(name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    log::Error("scene not found: " + name);
    // WaitFor accepts this null and doesn't wait at all.
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  op->mode_ = mode;
  Current().pendingAsync_.push_back(op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return Current().active_; }

void SceneManager::SetActiveScene(Scene* scene) {
  // A null or unloaded scene is ignored and the active one stays.
  if (scene && scene->isLoaded()) Current().active_ = scene;
}

// Finds the first match when a scene is loaded twice. The persistent scene isn't in this list, so
// it can't be found by name.
Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : Current().scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : Current().scenes_) out.push_back(s.get());
  return out;
}

// The scene starts unloaded, and the caller sets loaded_ when it is ready. Scenes are held by
// pointer, so the result stays valid when scenes_ grows.
Scene* SceneManager::NewScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++, &di::ProjectContainer()));
  return scenes_.back().get();
}

// Lets objects be created before any scene has been loaded, by making an empty scene that counts
// as loaded.
Scene* SceneManager::EnsureActiveScene() {
  auto& m = Current();
  if (!m.active_) {
    m.active_ = m.NewScene("Untitled");
    m.active_->loaded_ = true;
  }
  return m.active_;
}

void SceneManager::MoveToPersistentScene(GameObject* object) {
  auto& m = Current();
  if (!m.persistent_) {
    m.persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0, &di::ProjectContainer());
    m.persistent_->loaded_ = true;
  }
  Scene* from = object->scene();
  // Already there: going on would only move it to the end of the root list.
  if (from == m.persistent_.get()) return;
  Transform* t = object->transform();
  auto& roots = from->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
  m.persistent_->roots_.push_back(t);
  World::MoveTreeToScene(object, m.persistent_.get());
}

void SceneManager::SetBackgroundLoadingPriority(ThreadPriority priority) { Current().priority_ = priority; }

ThreadPriority SceneManager::backgroundLoadingPriority() { return Current().priority_; }

void SceneManager::ReleaseUnusedAssets() {
  auto& m = Current();
  // Counts requests, whether or not a handler is set.
  ++m.releaseCount_;
  if (m.releaseHandler_) m.releaseHandler_();
}

void SceneManager::SetReleaseUnusedAssetsHandler(std::function<void()> handler) {
  Current().releaseHandler_ = std::move(handler);
}

int SceneManager::releaseUnusedAssetsCount() { return Current().releaseCount_; }

void SceneManager::InjectTree(GameObject* root, di::Container& container) {
  // Collected first and injected afterwards, because injection runs component code that could add
  // components and break the walk.
  std::vector<Component*> targets;
  detail::CollectInChildren(root->transform(), true, [&](Component* c) {
    if (c->injector_) targets.push_back(c);
    return true;
  });
  for (Component* c : targets) {
    // Caught per component, so one unresolved dependency is logged and the others are still
    // injected.
    try {
      c->injector_(c, container);
    } catch (const di::ResolveError& e) {
      log::Error("cannot inject " + c->gameObject()->name() + ": " + e.what());
    }
  }
}

// The order matters: objects must exist before installers can be found, bindings must be complete
// before injection, and injection comes before EndConstruction.
Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
  auto& world = World::Current();
  if (mode == LoadSceneMode::Single) UnloadAllBut(nullptr);
  Scene* scene = NewScene(name);
  // An additive scene becomes active only when there is no active scene.
  if (mode == LoadSceneMode::Single || !active_) active_ = scene;

  world.BeginConstruction();
  // Saved and restored, so a build started inside another hands the outer scene back to its
  // builder.
  Scene* previousCreation = world.creationScene();
  world.SetCreationScene(scene);
  Builders()[name](*scene);
  world.SetCreationScene(previousCreation);

  // Installers first, then every component that asks for injection, inactive ones included.
  std::vector<Installer*> installers;
  // Walks a copy of the roots, so changes to the scene's own list can't invalidate the loop.
  for (Transform* root : std::vector<Transform*>(scene->roots_)) {
    for (Installer* i : root->gameObject()->GetComponentsInChildren<Installer>(true)) installers.push_back(i);
  }
  for (Installer* i : installers) i->InstallBindings(scene->container());
  // Goes from the scene's container up through its parents. A failure in one is logged and the
  // next is still finished.
  for (di::Container* c = &scene->container(); c; c = c->parent()) {
    try {
      c->FinishInstall();
    } catch (const di::ResolveError& e) {
      log::Error("scene " + name + ": " + e.what());
    }
  }
  for (Transform* root : std::vector<Transform*>(scene->roots_)) InjectTree(root->gameObject(), scene->container());
  // Set before EndConstruction and sceneLoaded, so code run by either sees a loaded scene.
  scene->loaded_ = true;
  world.EndConstruction();
  sceneLoaded.Invoke(scene);
  return scene;
}

// Relies on DestroyImmediate taking each root out of roots_, as the loop ends only when the list
// is empty. The Scene itself stays in scenes_, so listeners of sceneUnloaded get a valid pointer
// and can still see it as active.
void SceneManager::Unload(Scene* scene) {
  auto& world = World::Current();
  world.BeginDestroyBatch();
  while (!scene->roots_.empty()) world.DestroyImmediate(scene->roots_.back()->gameObject());
  world.EndDestroyBatch();
  scene->loaded_ = false;
  sceneUnloaded.Invoke(scene);
  if (active_ == scene) active_ = nullptr;
}

// Scenes are erased only after all the unloading, so the first loop doesn't shrink the list it
// walks. A null keep unloads every one.
void SceneManager::UnloadAllBut(Scene* keep) {
  for (auto& s : scenes_)
    if (s.get() != keep) Unload(s.get());
  std::erase_if(scenes_, [keep](auto& s) { return s.get() != keep; });
}

void SceneManager::ProcessPending() {
  if (!pendingLoads_.empty()) {
    // Taken out of the member first, so a LoadScene made while these build waits for the next
    // call.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& [name, mode] : loads) Build(name, mode);
  }
  if (pendingAsync_.empty()) return;
  // One load advances at a time, in request order, as a loading thread would take them.
  auto op = pendingAsync_.front();
  if (op->progress_ < kHeldProgress) {
    op->progress_ = std::min(kHeldProgress, op->progress_ + kProgressPerFrame);
    return;
  }
  // A held load stays at the front and so blocks the asynchronous loads queued behind it.
  if (!op->allowSceneActivation) return;
  // Dequeued before building, while the local op keeps the operation alive. done_ is set last,
  // when the scene is complete.
  pendingAsync_.erase(pendingAsync_.begin());
  Build(op->name_, op->mode_);
  op->progress_ = 1.0f;
  op->done_ = true;
}

}  // namespace platform
