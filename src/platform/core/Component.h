#pragma once
// Behaviour attached to a game object. The lifecycle, in the order the engine calls it:
// Awake (once, when the object is first active) -> OnEnable -> Start (before the first Update)
// -> Update / LateUpdate every frame -> OnDisable -> OnDestroy.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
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

// A component's type as the engine knows it: one record per most-derived type, holding the casts
// already asked of it (to which type, and where that part of the object sits), so a lookup by
// type is a short scan rather than a dynamic_cast, whose type-name compares dominate frames that
// search components.
struct ComponentType {
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  static const ComponentType* Of(const std::type_info& type);
  mutable std::vector<std::pair<const void*, std::ptrdiff_t>> casts;
};

// A key unique to each type asked for.
template <class T>
const void* ComponentTypeKey() {
  static const char key = 0;
  return &key;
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
  const ComponentType* componentType() const { return type_; }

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
  const ComponentType* type_ = nullptr;  // set when the world registers the component
  // Whether the type has its own Update or LateUpdate (unknown counts as yes).
  bool callsUpdate_ = true;
  bool callsLateUpdate_ = true;
  // Set for component types that declare OnInject: the scene's container calls it.
  void (*injector_)(Component*, di::Container&) = nullptr;
};

// Whether T (or a class between it and Component) declares Update / LateUpdate: false only when
// &T::Update is plainly Component's own.
template <class T, class = void>
struct DeclaresUpdate : std::true_type {};
template <class T>
struct DeclaresUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Component::*)()>>>
    : std::false_type {};
template <class T, class = void>
struct DeclaresLateUpdate : std::true_type {};
template <class T>
struct DeclaresLateUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>>>
    : std::false_type {};

// The component as a T (a component class or an interface it implements), or nullptr: the same
// answer as dynamic_cast, remembered per most-derived type. Main thread only, as components are.
template <class T>
T* ComponentCast(const Component* constant) {
  auto* c = const_cast<Component*>(constant);
  if (!c) return nullptr;
  const ComponentType* type = c->componentType();
  if (!type) return dynamic_cast<T*>(c);
  const void* want = ComponentTypeKey<T>();
  for (const auto& [key, offset] : type->casts)
    if (key == want)
      return offset == ComponentType::kNotA ? nullptr
                                            : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  T* cast = dynamic_cast<T*>(c);
  type->casts.emplace_back(want, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(c)
                                      : ComponentType::kNotA);
  return cast;
}

}  // namespace platform
