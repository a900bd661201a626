#include "level/slots/SlotManager.h"

#include <fmt/format.h>

#include "frame/Extensions.h"
#include "level/flow/Hierarchy.h"
#include "level/slots/DraggableSlot.h"
#include "level/slots/Slot.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutGroup.h"

void SlotManager::OnInject(ILevelEvents* levelManager) { _levelManager = levelManager; }

void SlotManager::Awake() { AdjustGridForScreen(); }

void SlotManager::AdjustGridForScreen() {
  auto* grid = gridLayout.get();
  auto* camera = platform::render::Camera::main();
  if (!grid || !camera || camera->aspect() >= kNarrowAspect) return;
  grid->SetCellSize(grid->cellSize() * 0.95f);
  grid->SetSpacing({22, 50});
}

void SlotManager::Initialize(const FoodList& foodItems) {
  ClearChildren(transform());
  for (int i = 0; i < kSlotCount; ++i) {
    platform::GameObject* clone = _slotTemplate.Instantiate(transform());
    if (!clone) continue;
    clone->SetName(fmt::format("Slot {}", i));
    auto* slot = clone->GetComponent<Slot>();
    if (!slot) continue;
    slot->index = i;
    if (i < static_cast<int>(foodItems.size()) && foodItems[static_cast<size_t>(i)]) {
      slot->Initialize(foodItems[static_cast<size_t>(i)], _levelManager);
    } else {
      // A slot without a food keeps its template item, which must never be dragged.
      for (auto* item : clone->GetComponentsInChildren<DraggableSlot>(true)) item->SetEnabled(false);
    }
  }
}
