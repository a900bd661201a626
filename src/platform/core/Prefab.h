#pragma once
// Prefabs: named builders registered under a resource path. Instantiating one runs its builder under
// a parent as one construction, then wakes the new objects; components that declare OnInject are
// injected from the container of the scene they land in.
#include <functional>
#include <string>

namespace platform {

class GameObject;
class Transform;

using PrefabBuilder = std::function<GameObject*(Transform* parent)>;

class Prefabs {
 public:
  static void Register(std::string path, PrefabBuilder builder);
  static bool Exists(const std::string& path);
  // nullptr and one error line naming the path when no prefab is registered there.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr, bool inject = true);
};

}  // namespace platform
