/*
 * Implements the object side of the hierarchy: attaching components, switching objects on and off,
 * looking them up, and queuing them for destruction. An object is active only if its own flag and
 * its parent's effective state both are, and the result is cached and pushed down the tree
 * whenever it changes. Activation, registration and destruction go through the current World,
 * while the routine calls on Component forward to the current Routines.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace platform {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWith<Transform>(std::move(name), parent);
}

// The back pointer and the registration come before activation, so code run by ActivateComponent
// can already reach the owner and its other components. On an inactive object activation is left
// to a later RefreshActiveInHierarchy.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  auto& world = World::Current();
  world.RegisterComponent(raw);
  if (activeInHierarchy_) world.ActivateComponent(raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

// Recomputes the cached state from the parent's cached state, so a parent must be updated before
// its children. With an inactive parent, a child whose activeSelf_ turns true still gets false
// here.
void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->parent();
  bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // An unchanged result ends the walk: the children depend on this object only through the cached
  // flag, so nothing below can change either.
  if (now == activeInHierarchy_) return;
  // Stored before the loops, because the children read it and code run during activation should
  // see the new state.
  activeInHierarchy_ = now;
  World::NoteHierarchyChange();
  auto& world = World::Current();
  // Indexing with a fresh size check keeps the loop valid if an activation callback adds a
  // component and the vector reallocates.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now)
      world.ActivateComponent(c);
    else
      world.DeactivateComponent(c);
  }
  for (size_t i = 0; i < transform_->children_.size(); ++i) {
    transform_->children_[i]->gameObject()->RefreshActiveInHierarchy();
  }
}

// A linear scan over the objects of the world. Slots may be null, and inactive objects are never
// matched.
GameObject* GameObject::Find(std::string_view name) {
  for (auto& o : World::Current().allObjects())
    if (o && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& o : World::Current().allObjects())
    if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

// Returns an empty vector when nothing matches. The pointers don't own their objects.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& o : World::Current().allObjects())
    if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// Null is ignored. Other pointers are only queued, so the object is still there when this returns.
void Destroy(Object* object) {
  if (object) World::Current().QueueDestroy(object);
}
// The cast selects the Object overload; without it the call would recurse into itself.
void Destroy(GameObject* object) { Destroy(static_cast<Object*>(object)); }
void Destroy(Component* component) { Destroy(static_cast<Object*>(component)); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Detached first, because MoveToPersistentScene moves an entry between root lists and so expects
  // a root.
  object->transform()->SetParent(nullptr, true);
  SceneManager::MoveToPersistentScene(object);
}

namespace detail {
// The visitor returns false to stop the whole search. It must not add or remove components or
// children, since the loops hold iterators into those lists.
void CollectInChildren(const Transform* t, bool includeInactive, const std::function<bool(Component*)>& visit) {
  // Depth first, self before children, as a hierarchy reads top to bottom.
  struct Walker {
    bool includeInactive;
    const std::function<bool(Component*)>& visit;
    bool Walk(const Transform* node) {
      GameObject* go = node->gameObject();
      // Returning true skips this branch but lets the walk go on with the siblings.
      if (!includeInactive && !go->activeInHierarchy()) return true;
      for (auto& c : go->components())
        if (!visit(c.get())) return false;
      for (Transform* child : node->children())
        if (!Walk(child)) return false;
      return true;
    }
  };
  Walker{includeInactive, visit}.Walk(t);
}
}  // namespace detail

// --- Component ---------------------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

// The flag changes even on an inactive object, but no callback runs then.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World::NoteHierarchyChange();
  if (!gameObject_->activeInHierarchy()) return;
  auto& world = World::Current();
  if (enabled)
    world.ActivateComponent(this);
  else if (enableCalled_) {
    // OnDisable runs only if enableCalled_ is set, and the flag is cleared first so that code
    // called from OnDisable sees it down.
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Current().Start(this, std::move(routine)); }

// The handle alone decides: a routine hosted by another component is stopped as well.
void Component::StopRoutine(RoutineHandle handle) { Routines::Current().Stop(handle); }

void Component::StopAllRoutines() { Routines::Current().StopAllOn(this); }

}  // namespace platform
