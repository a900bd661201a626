#pragma once
// Builds the row of food slots: always eight, "Slot 0" to "Slot 7", the first ones bound to the
// episode's foods in catalogue order; on narrow screens the grid's cells shrink.
#include "data/CatalogueAsset.h"
#include "data/FoodItem.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class GridLayoutGroup;
}
class ILevelEvents;

class SlotManager : public platform::Component {
 public:
  static constexpr int kSlotCount = 8;
  // Screens narrower than this (width / height) get the compact grid.
  static constexpr float kNarrowAspect = 0.512183f;

  // Editor settings (set by the scene builder). The template's root carries a Slot and a canvas; a
  // DraggableSlot sits among its children.
  VisualTemplate _slotTemplate;
  platform::ObjectRef<platform::ui::GridLayoutGroup> gridLayout;

  void OnInject(ILevelEvents* levelManager);
  void Awake() override;

  void Initialize(const FoodList& foodItems);

 private:
  void AdjustGridForScreen();

  ILevelEvents* _levelManager = nullptr;
};
