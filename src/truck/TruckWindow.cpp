/*
 * Gives each place the next food that has a picture, so a food without one is skipped and leaves
 * no gap.
 */
#include "truck/TruckWindow.h"

#include "platform/ui/Image.h"

void TruckWindow::ShowFoods(const FoodList& foods) {
  size_t next = 0;
  for (auto& ref : _places) {
    platform::ui::Image* place = ref.get();
    if (!place) continue;
    while (next < foods.size() && (!foods[next] || !foods[next]->image().Get())) ++next;
    const bool filled = next < foods.size();
    if (filled) place->SetSprite(foods[next++]->image().Get());
    place->gameObject()->SetActive(filled);
  }
}
