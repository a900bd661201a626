#pragma once
// A named node of a scene: it owns its components, the first of which is always its transform.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/base/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
// The container defines the injection templates that AddComponent instantiates.
#include "platform/di/Container.h"

namespace platform {

class Scene;
class World;

class GameObject : public Object {
 public:
  ~GameObject() override;

  // Creates an object in the scene being built, or else the active scene; under parent when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The same with a transform subclass (the UI's rectangle transform).
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object with this name, in any loaded scene.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  GameObject() = default;
  Component* Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  size_t worldIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destruction takes effect at the end of the frame. An object goes with the children it has then: until
// the frame ends the subtree updates, is found, and a child moved out of it stays alive. A component
// destroyed on its own stops updating and is no longer found at once.
void Destroy(Object* object);
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps an object (moved to the root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// The first component of type T among the loaded objects, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// --- templates -------------------------------------------------------------------------------

namespace detail {
void CollectInChildren(const Transform* t, bool includeInactive, const std::function<bool(Component*)>& visit);
}

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  auto transform = std::make_unique<TTransform>();
  static_cast<Component*>(transform.get())->callsUpdate_ = DeclaresUpdate<TTransform>::value;
  static_cast<Component*>(transform.get())->callsLateUpdate_ = DeclaresLateUpdate<TTransform>::value;
  return World::CreateObject(std::move(name), parent, std::move(transform));
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  if constexpr (HasOnInject<T>) {
    static_cast<Component*>(raw)->injector_ = &InjectThunk<T>;
  }
  static_cast<Component*>(raw)->callsUpdate_ = DeclaresUpdate<T>::value;
  static_cast<Component*>(raw)->callsLateUpdate_ = DeclaresLateUpdate<T>::value;
  Attach(std::move(component));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::CollectInChildren(transform_, includeInactive, [&](Component* c) {
    if (auto* t = ComponentCast<T>(c)) {
      found = t;
      return false;
    }
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren(transform_, includeInactive, [&](Component* c) {
    if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeInHierarchy()) continue;
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Component* c : World::Current().allComponents()) {
    if (!c || c->IsDestroyPending()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = ComponentCast<T>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : World::Current().allComponents()) {
    if (!c || c->IsDestroyPending()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = ComponentCast<T>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform

