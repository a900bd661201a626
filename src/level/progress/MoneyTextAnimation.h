#pragma once
// A floating "$" text with the food's price over the paper bag for every accepted item, taken from a
// small pool of reusable text objects: a free one (inactive) is reused before a new one is made.
#include <memory>
#include <string>
#include <vector>

#include "data/CatalogueAsset.h"
#include "data/FoodItem.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class Canvas;
}
class OrderManager;
class PackageManager;

class MoneyTextAnimation : public platform::Component {
 public:
  static constexpr float kShowDuration = 2.0f;
  // How far up a text still showing moves when the next one starts at the bag (canvas units).
  static constexpr float kStackStep = 86.0f;

  // Editor setting: a prefab with a Text among its children, anchored at the bottom-left corner of
  // this component's full-screen rectangle, whose animator plays each time it is activated.
  VisualTemplate _textTemplate;

  void OnInject(OrderManager* orderManager, PackageManager* packageManager);
  void Start() override;

  // "$" and the price in the general number format: 5 -> "$5", 2.5 -> "$2.5".
  static std::string PriceText(float price);

  const std::vector<platform::ObjectRef<platform::GameObject>>& pool() const { return _pool; }
  platform::Vec2 initialPosition() const { return _initialPosition; }

 private:
  void _orderManager_OnOrderItemDropped(const std::shared_ptr<FoodItem>& food);
  platform::GameObject* CreateText();
  platform::GameObject* FreeText();

  PackageManager* _packageManager = nullptr;
  platform::ObjectRef<platform::ui::Canvas> _canvas;
  platform::Vec2 _initialPosition{0, 0};
  std::vector<platform::ObjectRef<platform::GameObject>> _pool;
};
