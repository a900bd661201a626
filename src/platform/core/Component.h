#pragma once
// Behaviour attached to a game object. The lifecycle, in the order the engine calls it:
// Awake (once, when the object is first active) -> OnEnable -> Start (before the first Update)
// -> Update / LateUpdate every frame -> OnDisable -> OnDestroy.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace platform {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle;
namespace di {
class Container;
}

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines run on this component and end for good when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle hooks; override the ones a behaviour needs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class World;
  friend class GameObject;
  friend class SceneManager;
  friend class Transform;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool isTransform_ = false;
  size_t updateIndex_ = 0;
  // Set for component types that declare OnInject: the scene's container calls it.
  void (*injector_)(Component*, di::Container&) = nullptr;
};

}  // namespace platform
