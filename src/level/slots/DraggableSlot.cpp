/*
 * Carries one food item through a drag: the begin event records where it was grabbed, move events
 * make it follow the finger, and the release either delivers the food or sends the item home. Two
 * flags split that path: _dragActive ends with the pointer, while _isDragging lasts through the
 * glide back, so a new grab is refused until the item is at rest. A delivered item builds its own
 * successor from its fields and is then destroyed. Start has to record the rest position before a
 * glide can return to it.
 */
#include "level/slots/DraggableSlot.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "frame/ContainerAccess.h"
#include "frame/Extensions.h"
#include "level/slots/DropTarget.h"
#include "level/slots/Slot.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using Game::Audio::AudioType;

using platform::Bounds;
using platform::Vec3;
using platform::ui::RectTransform;

void DraggableSlot::Initialize(std::shared_ptr<FoodItem> foodItem, Slot* parent) {
  // Until Start has run, the recorded rest position is still zero, and restoring it would move the
  // item to its parent's origin.
  if (_didStart) transform()->SetLocalPosition(_initialLocalPosition);
  _isDragging = false;
  _dragActive = false;
  _parent = parent;
  _foodItem = std::move(foodItem);
  Extensions::DestroyAllChildren(transform());
  BuildVisual();
}

void DraggableSlot::BuildVisual() {
  if (!_foodItem) return;
  platform::GameObject* visual = _foodItem->slotPrefab().Instantiate(transform());
  auto* picture = visual ? visual->GetComponentInChildren<platform::ui::Image>(true) : nullptr;
  if (picture) picture->SetSprite((_foodItem->unlocked ? _foodItem->image() : _foodItem->lockedImage()).Get());
  // A locked food switches the component off, which IsInteractable reads through enabled().
  SetEnabled(_foodItem->unlocked);
  platform::ui::UiRole::Set(gameObject(), _foodItem->unlocked ? platform::ui::roles::kSlot : platform::ui::roles::kSlotLocked,
                            _foodItem->id());
}

void DraggableSlot::Start() {
  _didStart = true;
  _initialLocalPosition = transform()->localPosition();
  if (!_parent) _parent = GetComponentInParent<Slot>();
  // The outermost canvas tagged "FrontCanvas" among the parents.
  for (platform::Transform* t = transform(); t; t = t->parent()) {
    auto* canvas = t->gameObject()->GetComponent<platform::ui::Canvas>();
    if (canvas && t->gameObject()->CompareTag("FrontCanvas")) _parentCanvas = canvas;
  }
  if (auto* canvas = _parentCanvas.get()) _worldCamera = canvas->worldCamera();
}

// Looks the drop area up on first use and keeps it. While the container or the area is absent the
// result is null, and the next call tries again.
DropTarget* DraggableSlot::_dropTarget() {
  if (!_dropTargetRef) {
    if (auto* container = GameContainerAccess::GameInstallerContainer) _dropTargetRef = container->TryResolve<DropTarget>();
  }
  return _dropTargetRef.get();
}

Vec3 DraggableSlot::ScreenToWorld(platform::Vec2 screen) const {
  auto* camera = _worldCamera.get();
  auto* canvas = _parentCanvas.get();
  if (camera && canvas && canvas->renderMode() == platform::ui::RenderMode::ScreenSpaceCamera)
    return camera->ScreenToWorldPoint({screen.x, screen.y, canvas->planeDistance()});
  // An overlay canvas's world space is the screen's pixels.
  return {screen.x, screen.y, transform()->position().z};
}

void DraggableSlot::OnBeginDrag(platform::ui::PointerEventData& data) {
  if (_isDragging) return;
  _isDragging = true;
  _dragActive = true;
  // Keeps the grabbed point under the finger instead of snapping the item's pivot to it: with the
  // item at x 100 and the finger at 90 the offset is 10, so a finger at 150 puts the item at 160,
  // plus _dragOffset.
  _beginOffset = transform()->position() - ScreenToWorld(data.position);
  if (auto* slot = _parent.get()) slot->OnStartDrag();
  transform()->SetAsLastSibling();
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(AudioType::ChooseItem);
  HapticManager::LightImpact();
}

void DraggableSlot::OnDrag(platform::ui::PointerEventData& data) {
  if (!_isDragging || !_dragActive) return;
  transform()->SetPosition(ScreenToWorld(data.position) + _beginOffset + _dragOffset);
}

void DraggableSlot::OnEndDrag(platform::ui::PointerEventData&) {
  if (!_isDragging || !_dragActive) return;
  _dragActive = false;
  if (auto* slot = _parent.get()) slot->OnEndDrag();
  DropTarget* target = _dropTarget();
  // The overlap test comes first because TryToDrop has effects of its own: a refused food gives a
  // warning haptic and an event, which a release away from the area must not cause.
  if (target && OverlapsDropTarget(*target) && target->TryToDrop(_foodItem)) {
    if (auto* slot = _parent.get()) slot->OnItemDestroyed();
    // The replacement is copied from this item's fields and transform, so it is made before this
    // object is destroyed.
    Refill();
    platform::Destroy(gameObject());
    return;
  }
  GlideBack();
}

Bounds DraggableSlot::getRectBounds(const RectTransform* rect) {
  Vec3 corners[4];
  rect->GetWorldCorners(corners);
  // Starts as a zero-size box on the first corner, so the world origin is not drawn into the
  // result.
  Bounds box(corners[0], Vec3{0, 0, 0});
  for (int i = 1; i < 4; ++i) box.Encapsulate(corners[i]);
  return box;
}

bool DraggableSlot::OverlapsDropTarget(DropTarget& target) const {
  auto* own = RectTransform::Of(gameObject());
  auto* area = target.rectTransform();
  if (!own || !area) return false;
  // Touching counts as intersecting. Both rectangles lie flat in the canvas's plane, so the depth
  // test is one of touching: a rounding tolerance keeps the same plane reached along two transform
  // chains from failing it.
  const Bounds a = getRectBounds(own), b = getRectBounds(area);
  const Vec3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
  auto touching = [](float lo, float hi, float otherLo, float otherHi) {
    // The tolerance grows with the coordinates: 0.0001 while they stay within 1, but 0.1 when the
    // largest is 1000.
    const float tolerance = 1e-4f * std::max({1.0f, std::fabs(lo), std::fabs(hi), std::fabs(otherLo), std::fabs(otherHi)});
    return lo <= otherHi + tolerance && otherLo <= hi + tolerance;
  };
  return touching(a0.x, a1.x, b0.x, b1.x) && touching(a0.y, a1.y, b0.y, b1.y) && touching(a0.z, a1.z, b0.z, b1.z);
}

// _isDragging is cleared when the glide ends, not when it starts. Clearing it earlier would let
// OnBeginDrag pick the item up while the routine is still moving it.
void DraggableSlot::GlideBack() {
  StartRoutine(Extensions::animateToLocalPosition(transform(), _initialLocalPosition, _returnDuration, [this] {
    _isDragging = false;
    if (auto* slot = _parent.get()) slot->OnItemDestroyed();
  }));
}

void DraggableSlot::Refill() {
  auto* own = RectTransform::Of(gameObject());
  platform::Transform* parent = transform()->parent();
  platform::GameObject* clone = platform::GameObject::CreateWith<RectTransform>(gameObject()->name(), parent);
  auto* rect = RectTransform::Of(clone);
  if (own) {
    rect->SetAnchors(own->anchorMin(), own->anchorMax());
    rect->SetPivot(own->pivot());
    rect->SetSizeDelta(own->sizeDelta());
  }
  rect->SetSiblingIndex(transform()->GetSiblingIndex());
  rect->SetLocalScale({0, 0, 0});
  // The clone goes to the rest position, not to where this item was released, because its own
  // Start records the local position it finds as its home.
  rect->SetLocalPosition(_initialLocalPosition);
  rect->SetLocalRotation(transform()->localRotation());
  auto* item = clone->AddComponent<DraggableSlot>();
  item->_returnDuration = _returnDuration;
  item->_dragOffset = _dragOffset;
  item->_parent = _parent;
  item->_foodItem = _foodItem;
  item->_dropTargetRef = _dropTargetRef;
  item->BuildVisual();
  // Stops this item's own growth; the new tween belongs to the clone, whose isGrowing keeps it
  // from being interactable until it reaches full size.
  _scaleAnim.Kill();
  item->_scaleAnim = platform::Tweens::Scale(rect, 1.0f, kGrowDuration);
}

