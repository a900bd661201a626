#pragma once
// The food item a finger drags out of its slot. Released over the drop area and wanted by the order,
// it is consumed and a fresh item grows in its place; otherwise it glides back into the slot.
#include <memory>

#include "data/FoodItem.h"
#include "platform/core/Engine.h"
#include "platform/render/Geometry.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiRoles.h"

namespace platform::render {
class Camera;
}
namespace platform::ui {
class Canvas;
class RectTransform;
}  // namespace platform::ui
class DropTarget;
class Slot;

class DraggableSlot : public platform::Component,
                      public platform::ui::IBeginDragHandler,
                      public platform::ui::IDragHandler,
                      public platform::ui::IEndDragHandler,
                      public platform::ui::IInteractable {
 public:
  // Editor settings.
  float _returnDuration = 0.5f;
  platform::Vec3 _dragOffset{0, 0, 0};

  static constexpr float kGrowDuration = 0.2f;

  void Initialize(std::shared_ptr<FoodItem> foodItem, Slot* parent);

  void OnBeginDrag(platform::ui::PointerEventData& data) override;
  void OnDrag(platform::ui::PointerEventData& data) override;
  void OnEndDrag(platform::ui::PointerEventData& data) override;

  // The world-space box around a rectangle's four world corners.
  static platform::Bounds getRectBounds(const platform::ui::RectTransform* rect);

  const std::shared_ptr<FoodItem>& foodItem() const { return _foodItem; }
  // From the start of a drag until the item is consumed or has finished gliding back.
  bool isDragging() const { return _isDragging; }
  bool isGrowing() const { return _scaleAnim.IsActive(); }
  // At rest in its slot with an unlocked food.
  bool IsInteractable() const override { return enabled() && !_isDragging && !isGrowing(); }
  platform::Vec3 initialLocalPosition() const { return _initialLocalPosition; }

  void Start() override;

 private:
  DropTarget* _dropTarget();
  platform::Vec3 ScreenToWorld(platform::Vec2 screen) const;
  bool OverlapsDropTarget(DropTarget& target) const;
  void Refill();
  void BuildVisual();
  void GlideBack();

  platform::Vec3 _initialLocalPosition{0, 0, 0};
  platform::Vec3 _beginOffset{0, 0, 0};
  platform::ObjectRef<Slot> _parent;
  platform::ObjectRef<platform::ui::Canvas> _parentCanvas;
  platform::ObjectRef<platform::render::Camera> _worldCamera;
  std::shared_ptr<FoodItem> _foodItem;
  bool _isDragging = false;
  // The pointer drag that picked the item up is still going; a drag that began while the item was
  // gliding back owns nothing and moves nothing.
  bool _dragActive = false;
  bool _didStart = false;
  platform::Tween _scaleAnim;
  platform::ObjectRef<DropTarget> _dropTargetRef;
};
