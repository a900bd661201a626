#pragma once
// A rectangle in its parent's rectangle: anchors (normalised points of the parent rectangle), a pivot
// (the normalised point of this rectangle that sits at its position), an anchored position (the pivot's
// offset from the anchor reference point) and a size delta (the size beyond the anchors' span).
//
//   auto* go = GameObject::CreateWith<RectTransform>("Panel", canvas->transform());
//   auto* rt = static_cast<RectTransform*>(go->transform());
//   rt->SetAnchors({0, 1}, {1, 1});   // stretched along the top edge
//   rt->SetPivot({0.5f, 1});
//   rt->SetSizeDelta({0, 200});       // full width, 200 units high
//
// The local position is the truth for where the pivot is (so transform tweens and world moves work);
// the anchored position is kept when the parent's rectangle, the anchors or the pivot change.
// Rectangles are recomputed when something changes, never per frame.
#include "platform/core/Transform.h"
#include "platform/render/Geometry.h"

namespace platform::ui {

class LayoutGroup;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform();

  // The RectTransform of an object, or nullptr when it has a plain transform.
  static RectTransform* Of(GameObject* object);
  static RectTransform* Of(Component* component);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vec3 v);

  // The lower-left and upper-right corners relative to their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // In local space, relative to the pivot: x, y is the lower-left corner.
  const Rect& rect() const;
  // Makes the size along an axis this value, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, inset from it, with a size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec3 corners[4]) const;
  void GetWorldCorners(Vec3 corners[4]) const;

  // Is a world point inside the rectangle (projected along the rectangle's normal)?
  bool ContainsWorldPoint(Vec3 world) const;

  // Set by a root canvas: the rectangle's size no longer follows a parent.
  void SetDrivenSize(Vec2 size);
  void ClearDrivenSize();
  bool sizeDriven() const { return sizeDriven_; }

  void OnParentChanged() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Rect ParentRect() const;
  Vec2 ComputeAnchorReference(const Rect& parentRect) const;
  void EnsureInitialised() const;
  // Recomputes the rectangle and, when moveToKeepAnchored, shifts the local position so the anchored
  // position stays; continues into children whose parent rectangle changed.
  void Recalculate(bool moveToKeepAnchored);
  void NotifyLayoutParent();
  void OnRectChanged();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 drivenSize_;
  bool sizeDriven_ = false;
  ObjectRef<Transform> lastParent_;
  mutable bool initialised_ = false;
  mutable Vec2 anchorRef_;
  mutable Rect rect_;
};

}  // namespace platform::ui
