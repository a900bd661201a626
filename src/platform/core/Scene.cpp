/*
 * Builds a scene with its own container chained to the given parent, and maps root transforms to
 * their objects.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/di/Container.h"

namespace platform {

Scene::Scene(std::string name, int handle, di::Container* parentContainer)
    : name_(std::move(name)), handle_(handle), container_(std::make_unique<di::Container>(parentContainer)) {}

Scene::~Scene() = default;

// Returns a separate list, so reparenting a root while walking it doesn't disturb the loop.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->gameObject());
  return out;
}

}  // namespace platform
