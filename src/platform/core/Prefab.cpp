/*
 * Keeps a process-wide table from path to builder and runs a builder as one construction batch,
 * with injection inside the batch.
 */
#include "platform/core/Prefab.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace platform {
namespace {
std::map<std::string, PrefabBuilder>& Registry() {
  // Created on first use, so registering works even during static initialisation.
  static std::map<std::string, PrefabBuilder> registry;
  return registry;
}
}  // namespace

// Registering a path again replaces the earlier builder.
void Prefabs::Register(std::string path, PrefabBuilder builder) { Registry()[std::move(path)] = std::move(builder); }

bool Prefabs::Exists(const std::string& path) { return Registry().count(path) != 0; }

GameObject* Prefabs::Instantiate(const std::string& path, Transform* parent, bool inject) {
  auto it = Registry().find(path);
  if (it == Registry().end()) {
    log::Error("prefab not found: " + path);
    return nullptr;
  }
  auto& world = World::Current();
  world.BeginConstruction();
  GameObject* root = it->second(parent);
  // Injected before EndConstruction, so dependencies are in place when the batch is completed. A
  // builder may return null, which is passed on to the caller.
  if (root && inject && root->scene()) SceneManager::InjectTree(root, root->scene()->container());
  world.EndConstruction();
  return root;
}

}  // namespace platform
