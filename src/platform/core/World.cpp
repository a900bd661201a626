#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace platform {
namespace {
World* currentWorld = nullptr;
std::uint64_t hierarchyChanges = 1;
}  // namespace

std::uint64_t World::hierarchyVersion() { return hierarchyChanges; }
void World::NoteHierarchyChange() { ++hierarchyChanges; }

World::World() {
  assert(!currentWorld && "one world at a time");
  currentWorld = this;
}

World::~World() {
  DestroyAll();
  if (currentWorld == this) currentWorld = nullptr;
}

World& World::Current() {
  assert(currentWorld && "no world: create an App first");
  return *currentWorld;
}

GameObject* World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  World& world = Current();
  auto object = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = object.get();
  go->SetName(std::move(name));
  go->worldIndex_ = world.objects_.size();
  world.objects_.push_back(std::move(object));

  Transform* t = transform.get();
  t->gameObject_ = go;
  go->transform_ = t;
  go->components_.push_back(std::move(transform));
  world.RegisterComponent(t);

  Scene* scene = parent ? parent->gameObject()->scene() : world.creationScene_;
  if (!scene) scene = SceneManager::EnsureActiveScene();
  go->scene_ = scene;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    scene->roots_.push_back(t);
  }
  if (go->activeInHierarchy_) world.ActivateComponent(t);
  return go;
}

void World::MoveTreeToScene(GameObject* object, Scene* scene) {
  object->scene_ = scene;
  for (Transform* c : object->transform()->children_) MoveTreeToScene(c->gameObject(), scene);
}

void World::BeginConstruction() { ++constructionDepth_; }

void World::EndConstruction() {
  assert(constructionDepth_ > 0);
  if (--constructionDepth_ > 0) return;
  // Components woken here may create more; those are woken in the same pass.
  for (size_t i = 0; i < pendingActivation_.size(); ++i) {
    Component* c = pendingActivation_[i];
    if (c && c->gameObject()->activeInHierarchy()) ActivateComponent(c);
  }
  pendingActivation_.clear();
}

const ComponentType* ComponentType::Of(const std::type_info& type) {
  static auto* types = new std::unordered_map<std::type_index, std::unique_ptr<ComponentType>>();
  auto& slot = (*types)[std::type_index(type)];
  if (!slot) slot = std::make_unique<ComponentType>();
  return slot.get();
}

void World::RegisterComponent(Component* component) {
  NoteHierarchyChange();
  component->type_ = ComponentType::Of(typeid(*component));
  component->updateIndex_ = components_.size();
  components_.push_back(component);
  calls_.push_back(static_cast<std::uint8_t>(kWaitsForStart | (component->callsUpdate_ ? kCallsUpdate : 0) |
                                             (component->callsLateUpdate_ ? kCallsLateUpdate : 0)));
}

void World::Unregister(Component* c) {
  if (c->updateIndex_ < components_.size() && components_[c->updateIndex_] == c) {
    components_[c->updateIndex_] = nullptr;
    calls_[c->updateIndex_] = 0;
  }
  std::replace(pendingActivation_.begin(), pendingActivation_.end(), c, static_cast<Component*>(nullptr));
  componentsDirty_ = true;
}

void World::ActivateComponent(Component* c) {
  if (c->destroyPending_) return;
  if (constructionDepth_ > 0) {
    pendingActivation_.push_back(c);
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!c->gameObject()->activeInHierarchy() || c->destroyPending_) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

void World::DeactivateComponent(Component* c) {
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  Routines::Current().StopAllOn(c);
}

void World::RunStartAndUpdate() {
  // Only components that existed when the phase began take part; newcomers start next frame.
  // The flags beside the list spare a visit to the many components that have nothing to do.
  const size_t count = components_.size();
  ForEachFlagged(kWaitsForStart, count, [this](size_t i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->enableCalled_ || c->destroyPending_) return;
    c->started_ = true;
    calls_[i] &= static_cast<std::uint8_t>(~kWaitsForStart);
    c->Start();
  });
  ForEachFlagged(kCallsUpdate, count, [this](size_t i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enableCalled_ && !c->destroyPending_) c->Update();
  });
}

void World::RunLateUpdate() {
  ForEachFlagged(kCallsLateUpdate, components_.size(), [this](size_t i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enableCalled_ && !c->destroyPending_) c->LateUpdate();
  });
}

// Visits the first `count` components whose flags have `flag`, eight flags read at a time: most
// components have nothing to do in a phase. The visit may add components (the list may move).
template <class Visit>
void World::ForEachFlagged(std::uint8_t flag, size_t count, Visit visit) {
  const std::uint64_t spread = 0x0101010101010101ull * flag;
  size_t i = 0;
  while (i < count) {
    if (i + 8 <= count) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, calls_.data() + i, sizeof eight);
      if (!(eight & spread)) {
        i += 8;
        continue;
      }
    }
    if (calls_[i] & flag) visit(i);
    ++i;
  }
}

void World::QueueDestroy(Object* object) {
  if (object->destroyPending_) return;
  // Only the object asked for is marked. Its subtree is taken as it stands at the end of the frame:
  // until then the objects under it update, are found and can be moved out to survive.
  object->destroyPending_ = true;
  destroyQueue_.push_back(object);
  destroyQueueLiveness_.push_back(object->liveness());
}

void World::ProcessDestroyQueue() {
  BeginDestroyBatch();
  // Destruction may queue more (OnDestroy destroying others); those go in the same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (!destroyQueueLiveness_[i]->object) continue;  // already gone with its parent
    Object* object = destroyQueue_[i];
    if (auto* go = dynamic_cast<GameObject*>(object))
      DestroyImmediate(go);
    else if (auto* c = dynamic_cast<Component*>(object))
      DestroyImmediate(c);
  }
  destroyQueue_.clear();
  destroyQueueLiveness_.clear();
  EndDestroyBatch();
  if (componentsDirty_) CompactComponents();
}

void World::DestroyImmediate(Component* c) {
  NoteHierarchyChange();
  if (c->isTransform_) {
    DestroyImmediate(c->gameObject());
    return;
  }
  GameObject* go = c->gameObject();
  c->destroyPending_ = true;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  Routines::Current().StopAllOn(c);
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  auto& list = go->components_;
  list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
}

void World::DestroyImmediate(GameObject* go) {
  NoteHierarchyChange();
  go->destroyPending_ = true;
  // Detach first so that the subtree leaves its parent's or scene's list in one step.
  Transform* t = go->transform();
  auto& siblings = t->SiblingList();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
  t->parent_ = nullptr;
  BeginDestroyBatch();
  DestroyTree(go);
  EndDestroyBatch();
}

void World::EndDestroyBatch() {
  assert(destroyDepth_ > 0);
  if (--destroyDepth_ == 0 && objectsDirty_) CompactObjects();
}

void World::DestroyTree(GameObject* go) {
  go->destroyPending_ = true;
  for (auto& c : go->components_) {
    c->destroyPending_ = true;
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    Routines::Current().StopAllOn(c.get());
  }
  for (auto& c : go->components_)
    if (c->awoken_) c->OnDestroy();
  // Children may have been added by OnDestroy; take the list as it is now.
  std::vector<Transform*> children;
  children.swap(go->transform()->children_);
  for (Transform* child : children) {
    child->parent_ = nullptr;
    DestroyTree(child->gameObject());
  }
  for (auto& c : go->components_) Unregister(c.get());
  RemoveObject(go);
}

void World::RemoveObject(GameObject* go) {
  // The slot is emptied, not refilled: the list stays in creation order, which the lookups by name,
  // tag and type promise. The empty slots go when the outermost destruction ends.
  std::unique_ptr<GameObject> doomed = std::move(objects_[go->worldIndex_]);
  objectsDirty_ = true;
  // Components go in reverse order of creation, the transform last.
  while (!doomed->components_.empty()) doomed->components_.pop_back();
}

void World::CompactObjects() {
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
  objectsDirty_ = false;
}

void World::CompactComponents() {
  size_t kept = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]) continue;
    components_[kept] = components_[i];
    calls_[kept] = calls_[i];
    components_[kept]->updateIndex_ = kept;
    ++kept;
  }
  components_.resize(kept);
  calls_.resize(kept);
  componentsDirty_ = false;
}

void World::DestroyAll() {
  BeginDestroyBatch();
  while (!objects_.empty()) {
    GameObject* root = objects_.back().get();
    if (!root) {  // the slot of an object already destroyed
      objects_.pop_back();
      continue;
    }
    while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
    DestroyImmediate(root);
  }
  EndDestroyBatch();
  components_.clear();
  calls_.clear();
  pendingActivation_.clear();
  destroyQueue_.clear();
  destroyQueueLiveness_.clear();
}

}  // namespace platform
