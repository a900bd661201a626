#include "level/slots/SlotManager.h"

#include <fmt/format.h>

#include "frame/Extensions.h"
#include "level/slots/DraggableSlot.h"
#include "level/slots/Slot.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutGroup.h"

void SlotManager::OnInject(ILevelEvents* levelManager) { _levelManager = levelManager; }

void SlotManager::Awake() { ApplyGrid(); }

void SlotManager::ApplyGrid() {
  auto* grid = gridLayout.get();
  if (!grid) return;
  auto* camera = platform::render::Camera::main();
  // Without a main camera the normal layout is used. An aspect of 0.45 is narrow, so cells of 204
  // shrink to 193.8.
  const bool narrow = camera && _grid.IsNarrow(camera->aspect());
  grid->SetCellSize(narrow ? _grid.cellSize * _grid.narrowCellScale : _grid.cellSize);
  grid->SetSpacing(narrow ? _grid.narrowSpacing : _grid.spacing);
  grid->SetConstraint(platform::ui::GridLayoutGroup::Constraint::FixedColumnCount, _grid.columns);
}

void SlotManager::Initialize(const FoodList& foodItems) {
  Extensions::DestroyAllChildren(transform());
  for (int i = 0; i < _grid.count; ++i) {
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
      // It looks empty on purpose (room for more foods), not like a picture that failed to load.
      if (auto* empty = slot->emptyImg.get()) empty->SetActive(true);
    }
  }
}
