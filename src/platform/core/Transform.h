#pragma once
// Position, rotation and scale relative to a parent, with the world pose derived on demand.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 lossyScale() const;

  const Mat4& localToWorldMatrix() const;
  // Kept until the transform or a parent moves: pointer tests and moving parts ask for it often.
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Transform* parent() const { return parent_; }
  // With worldPositionStays the world pose is kept and the local pose recomputed.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Called after the parent changed (subclasses such as the UI rectangle recompute their layout).
  virtual void OnParentChanged() {}
  // Called when this transform or an ancestor moved.
  virtual void OnMarkedDirty() {}

 protected:
  void MarkDirty();

 private:
  friend class GameObject;
  friend class World;
  std::vector<Transform*>& SiblingList();

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 localToWorld_;
  mutable bool dirty_ = true;
  mutable Mat4 worldToLocal_;
  mutable bool inverseStale_ = true;  // localToWorld_ changed since worldToLocal_ was made
};

}  // namespace platform
