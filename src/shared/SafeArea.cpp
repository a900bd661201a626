/*
 * Turns the device's screen size and edge insets into a rectangle with a bottom-left origin, and
 * derives the two band heights from that rectangle.
 */
#include "shared/SafeArea.h"

#include "platform/device/Device.h"

using namespace platform;

Rect SafeArea::safeArea() {
  const auto screen = device::Screen();
  const auto insets = device::SafeArea();
  return {float(insets.left), float(insets.bottom), float(screen.width - insets.left - insets.right),
          float(screen.height - insets.top - insets.bottom)};
}

float SafeArea::topAreaHeight() { return float(device::Screen().height) - safeArea().max().y; }

float SafeArea::bottomAreaHeight() { return safeArea().y; }
