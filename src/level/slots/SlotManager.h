#pragma once
// Builds the row of food slots: the grid record's count of them ("Slot 0", "Slot 1", ...), the first
// ones bound to the episode's foods in catalogue order, laid out as the record says (compact on
// narrow screens).
#include "data/CatalogueAsset.h"
#include "data/FoodItem.h"
#include "level/slots/SlotGrid.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class GridLayoutGroup;
}
class ILevelEvents;

class SlotManager : public platform::Component {
 public:
  // Editor settings (set by the scene builder). The template's root carries a Slot and a canvas; a
  // DraggableSlot sits among its children. The grid layout gets its cells, spacing and columns from
  // the record when the manager wakes.
  VisualTemplate _slotTemplate;
  SlotGrid _grid;
  platform::ObjectRef<platform::ui::GridLayoutGroup> gridLayout;

  void OnInject(ILevelEvents* levelManager);
  void Awake() override;

  void Initialize(const FoodList& foodItems);

 private:
  void ApplyGrid();

  ILevelEvents* _levelManager = nullptr;
};
