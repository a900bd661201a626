/*
 * Moves a content rectangle inside a view rectangle by drag, glide, spring or a normalised
 * position set from code. Both are compared as boxes in the view's local space; UpdateBounds
 * refreshes those boxes, and offsets and normalised values are worked out from them, so it has to
 * run before either is read. The drag handlers place the content directly, while LateUpdate runs
 * glide and spring when no drag is on, measures speed during one, and raises onValueChanged when
 * the state differs from the last snapshot. Several moves between two LateUpdates therefore give
 * one call.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui {
namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards target, as game engines' SmoothDamp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for a long frame: x = 0.2 gives about 0.819.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // The two tests agree when the step has passed the target: going from 0 to 10, an output of 10.3
  // makes both true. The value then lands on the target and the velocity becomes 0, so the spring
  // does not swing back.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

// Returns 0 without an App, which makes LateUpdate skip all motion; the cap stops one long frame
// from throwing the content far.
float FrameTime() {
  if (!App::Exists()) return 0;
  return std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (auto* v = viewport_.get()) return v;
  return RectTransform::Of(gameObject());
}

// Clearing hasPrevious_ makes the next LateUpdate raise onValueChanged; clearing dragging_ keeps a
// drag cut short by disabling from resuming.
void ScrollRect::OnEnable() {
  hasPrevious_ = false;
  velocity_ = {0, 0};
  dragging_ = false;
}

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // Grows ever more slowly and stays below viewSize: a pull of 100 in a view of 550 gives (1 - 1 /
  // 1.1) * 550 = 50. The sign follows overStretch.
  return (1 - (1 / ((std::fabs(overStretch) * 0.55f / viewSize) + 1))) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Takes all four corners through the view's inverse transform, so rotated or scaled content gets
// its enclosing box. Without a view or content the box is empty.
ScrollRect::Box ScrollRect::ContentBoundsInView() const {
  RectTransform* view = viewport();
  RectTransform* c = content_.get();
  if (!view || !c) return {};
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-lo.x, -lo.y};
  for (auto& w : corners) {
    Vec3 p = view->InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi};
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewport();
  if (!view) return;
  const Rect& vr = view->rect();
  viewBounds_ = {vr.min(), vr.max()};
  contentBounds_ = ContentBoundsInView();
  if (!content_) return;
  // Content smaller than the view behaves as if as large, placed by its pivot.
  Vec2 size = contentBounds_.size(), centre = contentBounds_.center(), pivot = content_->pivot();
  Vec2 excess = viewBounds_.size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    // Padding goes to the side away from the pivot. Content at 40..100 in a view of 0..100 with
    // pivot 1 has excess 40: its centre moves from 70 to 50 and the box becomes 0..100, the upper
    // edge unmoved.
    if (AxisOf(excess, axis) > 0) {
      Axis(centre, axis) -= AxisOf(excess, axis) * (AxisOf(pivot, axis) - 0.5f);
      Axis(size, axis) = AxisOf(viewBounds_.size(), axis);
    }
  }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes the gap between content and view edges once the content has
// moved by delta; zero means no gap. Axes that are switched off get no correction.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (movementType_ == MovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) continue;
    float lo = AxisOf(contentBounds_.min, axis) + AxisOf(delta, axis);
    float hi = AxisOf(contentBounds_.max, axis) + AxisOf(delta, axis);
    float maxOffset = AxisOf(viewBounds_.max, axis) - hi;
    float minOffset = AxisOf(viewBounds_.min, axis) - lo;
    // A gap at the lower edge is tested first, so the two corrections are never mixed. With the
    // view starting at 0 and the content at 30, the offset is -30. The small tolerance absorbs
    // rounding.
    if (minOffset < -0.001f)
      Axis(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 current = c->anchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  // Bounds are refreshed with the move, so LateUpdate compares and reports the new place.
  if (!(position == current)) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content_) return;
  UpdateBounds();
  pointerStartLocal_ = {0, 0};
  ScreenPointToLocalPointInRectangle(viewport(), data.position, data.pressEventCamera(), pointerStartLocal_);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content_) return;
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(viewport(), data.position, data.pressEventCamera(), local)) return;
  UpdateBounds();
  // Measured from the drag's start rather than the last event, so the rubber band's damping does
  // not pile up from one event to the next.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds still describe the content where it stands, hence the difference to the wanted
  // position.
  Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  // The offset has put the content back at its end; subtracting the damped part lets it hang over
  // by that much.
  if (movementType_ == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  UpdateBounds();
  float dt = FrameTime();
  Vec2 offset = CalculateOffset({0, 0});
  // Runs while the content is out of place or still has speed; a view at rest is left alone.
  if (!dragging_ && dt > 0 && (!(offset == Vec2{0, 0}) || !(velocity_ == Vec2{0, 0}))) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring starts from the glide's speed, so content that runs past its end slows and
      // returns without a jerk.
      if (movementType_ == MovementType::Elastic && AxisOf(offset, axis) != 0) {
        float speed = AxisOf(velocity_, axis);
        float current = AxisOf(position, axis);
        Axis(position, axis) = SmoothDamp(current, current + AxisOf(offset, axis), speed, elasticity_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(velocity_, axis) = speed;
      } else if (inertia_) {
        // Raising to dt makes the decay independent of frame rate: at a rate of 0.135, a speed of
        // 1000 is 135 after one second. Below 1 it is cut to 0, or the glide would hardly ever
        // end.
        Axis(velocity_, axis) *= std::pow(decelerationRate_, dt);
        if (std::fabs(AxisOf(velocity_, axis)) < 1) Axis(velocity_, axis) = 0;
        Axis(position, axis) += AxisOf(velocity_, axis) * dt;
      } else {
        Axis(velocity_, axis) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    Vec2 now = c->anchoredPosition();
    Vec2 fresh = (now - prevPosition_) / dt;
    // Blends the newest speed in, a fifth of it at dt = 0.02, so one uneven frame before release
    // does not decide the glide.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  // The first frame after the view is enabled reports where it stands: a listener that lays its
  // content out by the position (a carousel opening at rest on its first card) hears it even when
  // nothing moves after that.
  if (!hasPrevious_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(c->anchoredPosition() == prevPosition_)) {
    // The snapshot is taken before the call, so a move made by a listener differs from it and is
    // reported next frame.
    UpdatePrevious();
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::UpdatePrevious() {
  prevPosition_ = content_ ? content_->anchoredPosition() : Vec2{};
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrevious_ = true;
}

float ScrollRect::NormalizedOnAxis(int axis) {
  UpdateBounds();
  float contentSize = AxisOf(contentBounds_.size(), axis), viewSize = AxisOf(viewBounds_.size(), axis);
  // Nothing is hidden here, so there is no range to divide by and the answer is one end or the
  // other.
  if (contentSize <= viewSize || Approximately(contentSize, viewSize))
    return AxisOf(viewBounds_.min, axis) > AxisOf(contentBounds_.min, axis) ? 1.0f : 0.0f;
  return (AxisOf(viewBounds_.min, axis) - AxisOf(contentBounds_.min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  // Pending layout can change the content's size, which the bounds below depend on.
  LayoutGroup::RebuildDirty();
  UpdateBounds();
  float hidden = AxisOf(contentBounds_.size(), axis) - AxisOf(viewBounds_.size(), axis);
  // With the view at 0..100, content 300 long and value 0.25, 200 is hidden and the content's
  // lower edge goes to -50. The value is not clamped, so one outside 0..1 places the content past
  // its end.
  float contentMin = AxisOf(viewBounds_.min, axis) - value * hidden;
  Vec3 local = c->localPosition();
  float current = axis == 0 ? local.x : local.y;
  float next = current + contentMin - AxisOf(contentBounds_.min, axis);
  if (std::fabs(current - next) > 0.01f) {
    (axis == 0 ? local.x : local.y) = next;
    c->SetLocalPosition(local);
    // Ends the glide on this axis, which would otherwise carry the content off the position just
    // set.
    Axis(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vec2 ScrollRect::normalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedOnAxis(p.x, 0);
  SetNormalizedOnAxis(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedOnAxis(x, 0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedOnAxis(y, 1); }

}  // namespace platform::ui
