/*
 * Decides whether a released food is taken, and keeps the area that takes it over the bag. The
 * order's start and end switch the object on and off, and TryToDrop passes the order manager's
 * verdict on as an event, a haptic and its return value.
 */
#include "level/slots/DropTarget.h"

#include "audio/HapticManager.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using platform::ui::RectTransform;

void DropTarget::OnInject(OrderManager* orderManager, PackageManager* packageManager) {
  _orderManager = orderManager;
  _packageManager = packageManager;
  // No order runs before the first one starts.
  if (!_orderManager->orderRunning()) gameObject()->SetActive(false);
}

void DropTarget::OrderStarted() { gameObject()->SetActive(true); }
void DropTarget::OrderEnded() { gameObject()->SetActive(false); }

void DropTarget::Start() {
  _canvas = GetComponentInParent<platform::ui::Canvas>();
  PlaceOverPackage();
}

void DropTarget::PlaceOverPackage() {
  auto* rect = rectTransform();
  if (!rect || !_packageManager) return;
  const platform::Rect screen = _packageManager->getScreenRect();
  auto* canvas = _canvas.get();
  // Screen pixels become canvas units through the scale factor: at 1.5 a bag 300 pixels wide is
  // 200 units, and the area is 280 after the 1.4 enlargement. Without a usable canvas, pixels
  // count as units.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  rect->SetSizeDelta(screen.size() / scale * kDropAreaScale);
  rect->SetAnchoredPosition(screen.min() / scale - platform::Vec2{0, kDropAreaDrop});
}

bool DropTarget::TryToDrop(const std::shared_ptr<FoodItem>& foodItem) {
  // These refusals are silent: the rejected event and the warning are kept for a food the order
  // turns down.
  if (!gameObject()->activeInHierarchy() || !foodItem || !_orderManager) return false;
  if (_orderManager->ShouldAcceptFoodItem(*foodItem)) {
    HapticManager::MediumImpact();
    OnFoodItemDropped.Invoke(foodItem);
    return true;
  }
  OnFoodItemRejected.Invoke();
  HapticManager::Warning();
  return false;
}

RectTransform* DropTarget::rectTransform() const { return RectTransform::Of(gameObject()); }
