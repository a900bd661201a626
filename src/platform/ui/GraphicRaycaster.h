#pragma once
// Lets the pointer hit the graphics of the canvas it sits on (and of canvases nested in it that
// have no raycaster of their own). Switched off, the canvas is invisible to the pointer.
#include "platform/core/Component.h"

namespace platform::ui {

class GraphicRaycaster : public Component {};

}  // namespace platform::ui
