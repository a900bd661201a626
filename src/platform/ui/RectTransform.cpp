/*
 * Computes rectangles from anchors, pivot and size delta, and keeps the local position in step
 * with them. Setters change an input and call Recalculate, which refreshes the cached rectangle
 * and anchor reference, then descends into children and marks layout groups only if the rectangle
 * changed. The anchored position is not stored: it is the local position minus the cached
 * reference, so that reference must be current before a position is read or written.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {
namespace {

// The result is relative to the pivot. A parent 800 wide with anchors 0 to 1 and a size delta of
// -40 gives width 760, and pivot 0.5 puts the left edge at -380. A driven size ignores parent,
// anchors and size delta.
Rect ComputeRect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, const Rect& parent, bool driven,
                 Vec2 drivenSize) {
  Vec2 size = driven ? drivenSize
                     : Vec2{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                            parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

RectTransform::RectTransform() = default;

RectTransform* RectTransform::Of(GameObject* object) {
  return object ? ComponentCast<RectTransform>(object->transform()) : nullptr;
}

RectTransform* RectTransform::Of(Component* component) {
  return component ? Of(component->gameObject()) : nullptr;
}

// Without a RectTransform parent the rectangle is empty, so the size is just the size delta.
Rect RectTransform::ParentRect() const {
  if (auto* p = ComponentCast<const RectTransform>(parent())) return p->rect();
  return {};
}

// The pivot picks a point between the two anchors: anchors 0 and 1 with pivot 0.5 give the middle
// of the parent, in the parent's local space.
Vec2 RectTransform::ComputeAnchorReference(const Rect& pr) const {
  Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

// Fills the caches on first use, from const getters too, without moving anything. This is the
// baseline that Recalculate compares against.
void RectTransform::EnsureInitialised() const {
  if (initialised_) return;
  initialised_ = true;
  Rect pr = ParentRect();
  rect_ = ComputeRect(anchorMin_, anchorMax_, pivot_, sizeDelta_, pr, sizeDriven_, drivenSize_);
  anchorRef_ = ComputeAnchorReference(pr);
}

void RectTransform::Recalculate(bool moveToKeepAnchored) {
  EnsureInitialised();
  Rect pr = ParentRect();
  Rect next = ComputeRect(anchorMin_, anchorMax_, pivot_, sizeDelta_, pr, sizeDriven_, drivenSize_);
  Vec2 ref = ComputeAnchorReference(pr);
  // If the reference goes from 0 to 100, a local x of 20 becomes 120 and the anchored x stays 20.
  // The cache is updated before the move, so code reading the anchored position while the move is
  // under way gets the kept value.
  if (moveToKeepAnchored && !sizeDriven_ && !(ref == anchorRef_)) {
    Vec3 p = localPosition();
    p.x += ref.x - anchorRef_.x;
    p.y += ref.y - anchorRef_.y;
    anchorRef_ = ref;
    SetLocalPosition(p);
  }
  anchorRef_ = ref;
  // Children depend on this rectangle and not on where it sits, so an unchanged one ends the
  // descent. It has to be stored before the loop because children read it through ParentRect.
  if (next == rect_) return;
  rect_ = next;
  for (Transform* child : children())
    if (auto* rt = ComponentCast<RectTransform>(child)) rt->Recalculate(true);
  OnRectChanged();
}

// A changed rectangle affects two layouts: the group on this object has a new area to fill, and
// the parent's group has a child of a new size.
void RectTransform::OnRectChanged() {
  if (auto* group = gameObject()->GetComponent<LayoutGroup>()) group->SetDirty();
  NotifyLayoutParent();
}

void RectTransform::NotifyLayoutParent() {
  if (!parent()) return;
  if (auto* group = parent()->gameObject()->GetComponent<LayoutGroup>()) group->SetDirty();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  Recalculate(true);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  Recalculate(true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Recalculate(true);
}

// The anchored position is kept, so the rectangle itself shifts: with both anchors together, width
// 100 and pivot x from 0.5 to 0, the left edge moves 50 to the right.
void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Recalculate(true);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Recalculate(true);
}

Vec2 RectTransform::anchoredPosition() const {
  EnsureInitialised();
  Vec3 p = localPosition();
  return {p.x - anchorRef_.x, p.y - anchorRef_.y};
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  EnsureInitialised();
  SetLocalPosition({anchorRef_.x + v.x, anchorRef_.y + v.y, localPosition().z});
}

Vec3 RectTransform::anchoredPosition3D() const {
  Vec2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  EnsureInitialised();
  SetLocalPosition({anchorRef_.x + v.x, anchorRef_.y + v.y, v.z});
}

// For stretched anchors this is the inset: size delta -40, pivot 0.5 and anchored position 0 give
// 20 here and -20 from offsetMax.
Vec2 RectTransform::offsetMin() const {
  Vec2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  Vec2 a = anchoredPosition();
  sizeDelta_ -= offset;
  Recalculate(true);
  SetAnchoredPosition({a.x + offset.x * (1 - pivot_.x), a.y + offset.y * (1 - pivot_.y)});
}

// The mirror case: the lower-left corner stays, so the pivot moves by its own share of the growth.
void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  Vec2 a = anchoredPosition();
  sizeDelta_ += offset;
  Recalculate(true);
  SetAnchoredPosition({a.x + offset.x * pivot_.x, a.y + offset.y * pivot_.y});
}

const Rect& RectTransform::rect() const {
  EnsureInitialised();
  return rect_;
}

// Takes the anchors' span out of the wanted size: 760 in a parent 800 wide with anchors 0 to 1
// stores -40.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = ParentRect();
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  Recalculate(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  bool far = edge == Edge::Top || edge == Edge::Right;
  float anchor = far ? 1.0f : 0.0f;
  Vec2 a = anchoredPosition();
  float& pivotAxis = vertical ? pivot_.y : pivot_.x;
  // Measured from the chosen edge to the pivot. Top with inset 10, size 40 and pivot 0.5 gives -10
  // - 20 = -30, which puts the upper edge 10 below the parent's.
  float position = far ? -inset - size * (1 - pivotAxis) : inset + size * pivotAxis;
  if (vertical) {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    a.y = position;
  } else {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    a.x = position;
  }
  // Refreshes the anchor reference for the new anchors, which SetAnchoredPosition then builds on.
  // The other axis gets back the anchored value read at the start.
  Recalculate(true);
  SetAnchoredPosition(a);
}

void RectTransform::GetLocalCorners(Vec3 c[4]) const {
  const Rect& r = rect();
  c[0] = {r.x, r.y, 0};
  c[1] = {r.x, r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 c[4]) const {
  GetLocalCorners(c);
  const Mat4& m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) c[i] = m.MultiplyPoint3x4(c[i]);
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
  Vec3 local = InverseTransformPoint(world);
  return rect().Contains({local.x, local.y});
}

// The local position is left alone here and in ClearDrivenSize; only the rectangle and the anchor
// reference follow.
void RectTransform::SetDrivenSize(Vec2 size) {
  sizeDriven_ = true;
  drivenSize_ = size;
  Recalculate(false);
}

void RectTransform::ClearDrivenSize() {
  if (!sizeDriven_) return;
  sizeDriven_ = false;
  Recalculate(false);
}

void RectTransform::OnParentChanged() {
  // The local pose was already settled by the reparenting; only the derived values follow.
  initialised_ = true;
  Rect pr = ParentRect();
  // Taken without moving the transform, so the anchored position now reads relative to the new
  // parent.
  anchorRef_ = ComputeAnchorReference(pr);
  Rect next = ComputeRect(anchorMin_, anchorMax_, pivot_, sizeDelta_, pr, sizeDriven_, drivenSize_);
  if (!(next == rect_)) {
    rect_ = next;
    for (Transform* child : children())
      if (auto* rt = ComponentCast<RectTransform>(child)) rt->Recalculate(true);
    if (auto* group = gameObject()->GetComponent<LayoutGroup>()) group->SetDirty();
  }
  // The former parent's group has a gap to close. The reference may be null if that parent is
  // gone.
  if (auto* old = lastParent_.get(); old && old != parent())
    if (auto* group = old->gameObject()->GetComponent<LayoutGroup>()) group->SetDirty();
  lastParent_.Reset(parent());
  NotifyLayoutParent();
}

// Remembers the starting parent, so a later reparenting knows which group to notify.
void RectTransform::OnEnable() {
  lastParent_.Reset(parent());
  NotifyLayoutParent();
}

// Layout groups skip inactive children, so the parent's group has to close up the space.
void RectTransform::OnDisable() { NotifyLayoutParent(); }

}  // namespace platform::ui
