#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

Transform::Transform() { isTransform_ = true; }

Transform::~Transform() = default;

void Transform::MarkDirty() {
  // Reading a child's matrix cleans its ancestors first, so the subtree of a dirty transform was
  // already marked with it and the walk can stop.
  if (dirty_) return;
  dirty_ = true;
  OnMarkedDirty();
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  dirty_ = false;  // force propagation even when already dirty
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    inverseStale_ = true;
  }
  return localToWorld_;
}

const Mat4& Transform::worldToLocalMatrix() const {
  const Mat4& toWorld = localToWorldMatrix();
  if (inverseStale_) {
    worldToLocal_ = toWorld.Inverse();
    inverseStale_ = false;
  }
  return worldToLocal_;
}

Vec3 Transform::position() const {
  const Mat4& m = localToWorldMatrix();
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quat world) {
  // The world rotation is parent * local, so the local one is inverse(parent) * world.
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

// Multiplies scales axis by axis and ignores rotations in between. Under a parent scaled (2, 1,
// 1), a child turned 90 degrees about z still reports 2 for x, though its x axis lies along the
// parent's unstretched y.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

std::vector<Transform*>& Transform::SiblingList() {
  if (parent_) return parent_->children_;
  return gameObject()->scene()->roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  World::NoteHierarchyChange();
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  auto& siblings = SiblingList();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = parent;
  GameObject* go = gameObject();
  if (parent) {
    parent->children_.push_back(this);
    Scene* target = parent->gameObject()->scene();
    if (target != go->scene()) World::MoveTreeToScene(go, target);
  } else {
    go->scene()->roots_.push_back(this);
  }

  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPos);
      localRotation_ = parent->rotation().Inverse() * worldRot;
      Vec3 ps = parent->lossyScale();
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  dirty_ = false;
  MarkDirty();
  go->RefreshActiveInHierarchy();
  OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // When a match for the head lacks the rest of the path, the search goes on to later siblings
    // of the same name.
    if (Transform* found = c->Find(name.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Counts a transform as its own child; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  auto& siblings = const_cast<Transform*>(this)->SiblingList();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = SiblingList();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index refers to the list without this transform: in A, B, C, moving A to 2 gives B, C, A.
  // SetAsLastSibling passes 3 there, which is clamped to 2.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  OnParentChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

}  // namespace platform
