#pragma once
// One food slot: shows the lock over a locked food, rebuilds its item at every level load, and keeps
// its own canvas's drawing order (initial before the first start, default when idle, +1 while its
// item glides back, +2 while it is dragged).
#include <memory>

#include "data/FoodItem.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class Canvas;
}
class ILevelEvents;

class Slot : public platform::Component {
 public:
  // Editor settings (set by the scene builder or the slot template).
  platform::ObjectRef<platform::GameObject> lockImg;
  // Shown while the slot has no food (fewer foods than slots); may be empty.
  platform::ObjectRef<platform::GameObject> emptyImg;
  int _defaultSortOrder = 10;
  int _initialSortOrder = 5;

  // -1 until the slot manager numbers the slot.
  int index = -1;

  void Initialize(std::shared_ptr<FoodItem> foodItem, ILevelEvents* levelManager);

  void OnStartDrag();
  void OnEndDrag();
  void OnItemDestroyed();

  const std::shared_ptr<FoodItem>& foodItem() const { return _foodItem; }
  // The slot canvas's sorting order.
  int sortOrder() const;

  void OnDestroy() override;

 private:
  void _levelManager_OnLevelLoadStart();
  void _levelManager_OnLevelStarted();
  void SetSortOrder(int order);

  std::shared_ptr<FoodItem> _foodItem;
  ILevelEvents* _levelManager = nullptr;
  platform::ObjectRef<platform::ui::Canvas> _canvas;
  platform::Subscription _loadStartSubscription;
  platform::Subscription _startedSubscription;
};
