/*
 * Binds a food to a slot and follows the level's events. Initialize stores the food and
 * subscribes; the item itself is set up at level load, when the lock and empty pictures are also
 * refreshed. DraggableSlot calls the drag methods, which only change the sorting order of the
 * slot's canvas.
 */
#include "level/slots/Slot.h"

#include "level/slots/DraggableSlot.h"
#include "platform/ui/Canvas.h"
#include "shared/ILevelEvents.h"

void Slot::Initialize(std::shared_ptr<FoodItem> foodItem, ILevelEvents* levelManager) {
  _foodItem = std::move(foodItem);
  _levelManager = levelManager;
  if (auto* empty = emptyImg.get()) empty->SetActive(!_foodItem);
  if (_levelManager) {
    _loadStartSubscription = _levelManager->OnLevelLoadStart.Subscribe([this] { _levelManager_OnLevelLoadStart(); });
    _startedSubscription = _levelManager->OnLevelStarted.Subscribe([this] { _levelManager_OnLevelStarted(); });
  }
  _canvas = GetComponent<platform::ui::Canvas>();
  // The slot draws as a layer of its own, so a dragged item rises above its neighbours.
  if (auto* canvas = _canvas.get()) canvas->SetOverrideSorting(true);
}

void Slot::_levelManager_OnLevelLoadStart() {
  if (auto* lock = lockImg.get()) lock->SetActive(_foodItem && !_foodItem->unlocked);
  if (auto* empty = emptyImg.get()) empty->SetActive(!_foodItem);
  for (DraggableSlot* item : GetComponentsInChildren<DraggableSlot>(true)) {
    // A consumed item can still be among the children beside its replacement until its destruction
    // is carried out. Skipping it makes sure the live one is rebuilt; the loop stops after that
    // one.
    if (item->IsDestroyPending() || item->gameObject()->IsDestroyPending()) continue;
    item->Initialize(_foodItem, this);
    break;
  }
  SetSortOrder(_initialSortOrder);
}

void Slot::_levelManager_OnLevelStarted() {
  // Only the first level started in the scene: later ones keep the initial order until a drag.
  _startedSubscription.Reset();
  SetSortOrder(_defaultSortOrder);
}

// With the default order of 10, a dragged item draws at 12, a gliding one at 11 and a resting one
// at 10, so the item in hand stays above one still returning.
void Slot::OnStartDrag() { SetSortOrder(_defaultSortOrder + 2); }
void Slot::OnEndDrag() { SetSortOrder(_defaultSortOrder + 1); }
void Slot::OnItemDestroyed() { SetSortOrder(_defaultSortOrder); }

int Slot::sortOrder() const {
  auto* canvas = _canvas.get();
  return canvas ? canvas->sortingOrder() : 0;
}

void Slot::SetSortOrder(int order) {
  if (auto* canvas = _canvas.get()) canvas->SetSortingOrder(order);
}

void Slot::OnDestroy() {
  _loadStartSubscription.Reset();
  _startedSubscription.Reset();
}
