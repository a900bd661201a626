#pragma once
#include <cstdint>
// Owns every game object of the run, keeps the update list, and carries out deferred destruction.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Object;
class Scene;
class Transform;

class World {
 public:
  World();
  ~World();

  static World& Current();
  // Counts changes that can change which objects are above which and what is active and enabled
  // there (parents, activity, components enabled, added or destroyed); caches of hierarchy walks
  // compare it.
  static std::uint64_t hierarchyVersion();
  static void NoteHierarchyChange();

  static GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  static void MoveTreeToScene(GameObject* object, Scene* scene);

  // While a construction batch is open, Awake and OnEnable wait until it closes, so that a scene or
  // a prefab is complete before any of its components wakes up.
  void BeginConstruction();
  void EndConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

  // Where new root objects go: the scene being built, else the active scene.
  void SetCreationScene(Scene* scene) { creationScene_ = scene; }
  Scene* creationScene() const { return creationScene_; }

  // Frame phases.
  void RunStartAndUpdate();
  void RunLateUpdate();
  void ProcessDestroyQueue();

  void QueueDestroy(Object* object);
  // Between these, destroyed objects leave empty slots in the object list, which is compacted once
  // when the outermost batch ends (each DestroyImmediate is a batch of its own).
  void BeginDestroyBatch() { ++destroyDepth_; }
  void EndDestroyBatch();
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DestroyAll();

  const std::vector<Component*>& allComponents() const { return components_; }
  // In creation order. While a destruction is under way (OnDestroy callbacks), slots of objects
  // already gone are empty.
  const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }

  // Called by game objects when their activity or a component's enabled flag changes.
  void ActivateComponent(Component* component);
  void DeactivateComponent(Component* component);
  void RegisterComponent(Component* component);

 private:
  void DestroyTree(GameObject* object);
  void Unregister(Component* component);
  void RemoveObject(GameObject* object);
  void CompactObjects();
  void CompactComponents();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Beside each of components_: whether it waits for Start, and whether it has Update or LateUpdate.
  static constexpr std::uint8_t kWaitsForStart = 1, kCallsUpdate = 2, kCallsLateUpdate = 4;
  std::vector<std::uint8_t> calls_;
  template <class Visit>
  void ForEachFlagged(std::uint8_t flag, size_t count, Visit visit);
  std::vector<Component*> pendingActivation_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::shared_ptr<struct Liveness>> destroyQueueLiveness_;
  int constructionDepth_ = 0;
  int destroyDepth_ = 0;
  bool componentsDirty_ = false;
  bool objectsDirty_ = false;
  Scene* creationScene_ = nullptr;
};

}  // namespace platform
