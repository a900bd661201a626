#pragma once
// The simulated screen everything is laid out on, in pixels: the device record's screen (set by
// the window or the headless surface, 1080 x 1920 unless told otherwise).
#include "platform/core/Math.h"

namespace platform::render {

Vec2 ScreenSize();

}  // namespace platform::render
