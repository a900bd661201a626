#pragma once
// A scroll view: the content rectangle (a child of the viewport) follows the finger, springs back
// when pulled past its ends (elastic, with the pull damped the further it goes), and glides on after
// release with decaying speed (inertia). The normalised position runs 0..1 from one end of the
// content to the other and leaves that range during an elastic overshoot; every change of the
// content's position, by finger, glide or code, raises onValueChanged once per frame, and so does the
// first frame after the view is enabled (with the position it opens at).
#include "platform/core/Component.h"
#include "platform/base/Object.h"
#include "platform/events/Event.h"
#include "platform/render/Geometry.h"
#include "platform/ui/EventHandlers.h"

namespace platform::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* content) { content_.Reset(content); }
  // The visible area; the scroll view's own rectangle unless set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  // The share of speed left after one second of gliding.
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }

  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float x);
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float y);

  Event<Vec2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;
  void OnEnable() override;

  // The rubber band: how far content pulled `overStretch` past its end actually moves.
  static float RubberDelta(float overStretch, float viewSize);

 private:
  struct Box {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool operator==(const Box&) const = default;
  };
  void UpdateBounds();
  Box ContentBoundsInView() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  float NormalizedOnAxis(int axis);
  void SetNormalizedOnAxis(float value, int axis);
  void UpdatePrevious();

  ObjectRef<RectTransform> content_;
  ObjectRef<RectTransform> viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Box viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vec2 prevPosition_;
  Vec2 velocity_;
  bool dragging_ = false;
  bool hasPrevious_ = false;
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;
};

}  // namespace platform::ui
