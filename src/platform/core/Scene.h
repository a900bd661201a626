/*
 * Offers read access to a scene's state, while its friends SceneManager, Transform and World may
 * change it directly.
 */
#pragma once
// A loaded scene: its root objects in order and its dependency-injection container.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Transform;
namespace di {
class Container;
}

class Scene {
 public:
  Scene(std::string name, int handle, di::Container* parentContainer);
  // Defined out of line, because deleting container_ needs the complete di::Container type.
  ~Scene();

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }

  const std::vector<Transform*>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;

  di::Container& container() { return *container_; }

 private:
  friend class SceneManager;
  friend class Transform;
  friend class World;
  std::string name_;
  int handle_;
  // Stays false during the build and is cleared again on unload; SetActiveScene refuses a scene
  // while it is false.
  bool loaded_ = false;
  std::vector<Transform*> roots_;
  std::unique_ptr<di::Container> container_;
};

}  // namespace platform
