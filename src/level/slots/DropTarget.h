#pragma once
// The invisible area over the paper bag that takes released items: active only while an order runs;
// a wanted food is taken (medium haptic), any other refused (warning haptic).
#include <memory>

#include "data/FoodItem.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class Canvas;
class RectTransform;
}  // namespace platform::ui
class OrderManager;
class PackageManager;

class DropTarget : public platform::Component {
 public:
  // The area is the bag's screen rectangle enlarged by this factor, lowered by kDropAreaDrop units.
  static constexpr float kDropAreaScale = 1.4f;
  static constexpr float kDropAreaDrop = 60;

  void OnInject(OrderManager* orderManager, PackageManager* packageManager);
  void Start() override;
  // Open while an order runs: the installer connects these to the order's start and end.
  void OrderStarted();
  void OrderEnded();

  bool TryToDrop(const std::shared_ptr<FoodItem>& foodItem);

  platform::ui::RectTransform* rectTransform() const;

  platform::Event<const std::shared_ptr<FoodItem>&> OnFoodItemDropped;
  platform::Event<> OnFoodItemRejected;

 private:
  void PlaceOverPackage();

  OrderManager* _orderManager = nullptr;
  PackageManager* _packageManager = nullptr;
  platform::ObjectRef<platform::ui::Canvas> _canvas;
};
