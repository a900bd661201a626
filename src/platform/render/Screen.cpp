/*
 * Reads the device's screen size as floats, raising each side to at least 1.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/device/Device.h"

namespace platform::render {

Vec2 ScreenSize() {
  device::ScreenSize s = device::Screen();
  return {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))};
}

}  // namespace platform::render
