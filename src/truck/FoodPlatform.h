#pragma once
// The hooks the food platform's clips call: the platform shows up, and it turns to the next food.
#include "platform/core/Engine.h"

class FoodPlatform : public platform::Component {
 public:
  void OnPlatformDisplay();
  void OnItemRotate();
  // Makes the two hooks callable by name from the platform's clips; once per run.
  static void RegisterAnimationEvents();
};
