/*
 * Each late update picks the ordering customer, measures the head once per customer, and places
 * the bubble and tail from that stored point. The measurement goes from world bounds through the
 * main camera's viewport to units of the bubble's parent, so head and bubble share one space.
 * Placement still runs every frame, so a change in the parent's, bubble's or top bar's size is
 * followed without measuring again.
 */
#include "level/layout/BubbleAnchor.h"

#include <algorithm>

#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
// The first customer in the manager's order who has not been told to leave; emptied references are
// skipped.
CharacterController* OrderingCustomer(const CharacterManager& manager) {
  for (const auto& c : manager.characters())
    if (CharacterController* customer = c.get(); customer && !customer->exitCalled()) return customer;
  return nullptr;
}
}  // namespace

bool BubbleAnchor::MeasureHead(CharacterController& customer, Vec2& head) const {
  const render::Camera* camera = render::Camera::main();
  auto* self = _bubble.get();
  auto* parent = self && self->parent() ? self->parent()->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
  if (!camera || !parent) return false;
  Transform* top = customer.transform()->Find(CharacterController::kHeadPath);
  if (!top) top = customer.transform();
  float left = 1e9f, right = -1e9f, high = -1e9f;
  for (auto* sprite : top->gameObject()->GetComponentsInChildren<render::SpriteRenderer>()) {
    if (!sprite->sprite() && !sprite->material()) continue;
    const Bounds b = sprite->bounds();
    const Vec3 lo = camera->WorldToViewportPoint({b.min().x, b.min().y, b.center.z});
    const Vec3 hi = camera->WorldToViewportPoint({b.max().x, b.max().y, b.center.z});
    left = std::min(left, lo.x), right = std::max(right, hi.x), high = std::max(high, hi.y);
  }
  // No sprite had anything to draw, so the start value is untouched; the caller then leaves the
  // customer unmeasured and tries again next frame.
  if (high < -1e8f) return false;
  const Rect& area = parent->rect();
  head = {(left + right) * 0.5f * area.width, high * area.height};
  return true;
}

void BubbleAnchor::Place(Vec2 head) {
  auto* bubble = _bubble.get();
  auto* parent = bubble && bubble->parent() ? bubble->parent()->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
  if (!parent) return;
  const Rect& area = parent->rect();
  const Vec2 size = bubble->sizeDelta();
  // The bubble's lower left corner so that the tail's tip lands over the head.
  float left = head.x - (_tailMinX + _tailTipX);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow; a bubble too wide for the area sits at the left margin.
  left = std::clamp(left, _sideMargin, std::max(_sideMargin, area.width - _sideMargin - size.x));
  const float bottom = head.y + _gapOverHead + _tailReach;
  float y = -(area.height - bottom - size.y);
  // Never closer to the top bar than the layout allows.
  if (auto* bar = _topBar.get()) y = std::min(y, -(bar->rect().height + _marginUnderTopBar));
  // Counted from the parent's right edge: width 1080, left 300 and size 600 give x = -180.
  bubble->SetAnchoredPosition({-(area.width - left - size.x), y});
  if (auto* tail = _tail.get()) {
    // Takes up what the clamp on left removed: with the default settings, width 1080 and size 600,
    // a head at 700 gives left 456 and tailX 229.
    const float tailX = std::clamp(head.x - left - _tailTipX, _tailMinX, std::max(_tailMinX, size.x - _tailMinX));
    tail->SetAnchoredPosition({tailX, tail->anchoredPosition().y});
  }
}

void BubbleAnchor::LateUpdate() {
  const CharacterManager* manager = _characters.get();
  if (!_bubble || !manager) return;
  CharacterController* customer = OrderingCustomer(*manager);
  if (!customer) return;
  // Measured once the customer stands at the counter, before its order shows the bubble.
  if (_measured.get() != customer) {
    if (customer->isMoving()) return;
    Vec2 head;
    if (!MeasureHead(*customer, head)) return;
    _measured.Reset(customer);
    _head = head;
  }
  Place(_head);
}
