#include "level/progress/MoneyTextAnimation.h"

#include <fmt/format.h>

#include "frame/Util.h"
#include "level/orders/OrderManager.h"
#include "level/package/PackageManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

void MoneyTextAnimation::OnInject(OrderManager* orderManager, PackageManager* packageManager) {
  _packageManager = packageManager;
  // Never removed: the texts live as long as the scene.
  if (orderManager)
    orderManager->OnOrderItemDropped.Add(this, [this](const std::shared_ptr<FoodItem>& food) {
      _orderManager_OnOrderItemDropped(food);
    });
}

void MoneyTextAnimation::Start() {
  _canvas = GetComponentInParent<ui::Canvas>();
  const float scale = _canvas ? _canvas->scaleFactor() : 1.0f;
  if (_packageManager) {
    const Rect bag = _packageManager->getScreenRect();
    // The bag's rectangle is in screen pixels, so its centre is divided by the canvas scale. This
    // has to come before CreateText, which places the new text here.
    _initialPosition = Vec2{bag.x + bag.width / 2, bag.y + bag.height / 2} / scale;
  }
  CreateText();
}

std::string MoneyTextAnimation::PriceText(float price) { return fmt::format("${}", price); }

GameObject* MoneyTextAnimation::CreateText() {
  GameObject* object = _textTemplate.Instantiate(transform());
  if (!object) return nullptr;
  object->SetActive(false);
  if (auto* rect = ui::RectTransform::Of(object)) rect->SetAnchoredPosition(_initialPosition);
  _pool.emplace_back(object);
  return object;
}

GameObject* MoneyTextAnimation::FreeText() {
  for (auto& ref : _pool)
    if (GameObject* object = ref.get(); object && !object->activeSelf()) return object;
  return CreateText();
}

void MoneyTextAnimation::_orderManager_OnOrderItemDropped(const std::shared_ptr<FoodItem>& food) {
  if (!food) return;
  GameObject* object = FreeText();
  if (!object) return;
  // The text and its outline copies.
  for (ui::Text* label : object->GetComponentsInChildren<ui::Text>(true)) label->SetText(PriceText(food->price));
  // Quick drops stack in one column over the bag: the new one starts at the bag, the ones still
  // showing move up a label's height, so none covers another or drifts over the next customer.
  for (auto& ref : _pool)
    if (GameObject* other = ref.get(); other && other != object && other->activeSelf())
      if (auto* rect = ui::RectTransform::Of(other)) rect->SetAnchoredPosition(rect->anchoredPosition() + Vec2{0, kStackStep});
  if (auto* rect = ui::RectTransform::Of(object)) rect->SetAnchoredPosition(_initialPosition);
  object->SetActive(true);
  StartRoutine(Util::DelayedExecutionCoroutine(kShowDuration, [ref = ObjectRef<GameObject>(object)] {
    if (GameObject* o = ref.get()) o->SetActive(false);
  }));
}
