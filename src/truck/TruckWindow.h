#pragma once
// The truck's serving hatch: the pictures of the episode's own foods on the cook's shelf, so each
// episode's truck sells what its counter sells.
#include <vector>

#include "data/FoodItem.h"
#include "platform/core/Engine.h"

namespace platform::ui {
class Image;
}  // namespace platform::ui

class TruckWindow : public platform::Component {
 public:
  // Editor settings: the shelf's places, left to right.
  std::vector<platform::ObjectRef<platform::ui::Image>> _places;

  // The first foods of the list, one per place; places left over stay empty.
  void ShowFoods(const FoodList& foods);
};
