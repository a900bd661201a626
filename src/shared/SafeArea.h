#pragma once
// The screen's unsafe top and bottom bands (notches, rounded corners, system bars), in screen
// pixels, read from the device each time.
#include "platform/render/Geometry.h"

class SafeArea {
 public:
  // The safe rectangle, origin bottom-left.
  static platform::Rect safeArea();
  // Screen height minus the safe rectangle's top edge.
  static float topAreaHeight();
  // The safe rectangle's bottom edge.
  static float bottomAreaHeight();
};
