/*
 * Each late update compares the bar's width with the last one fitted and rescales the level
 * display once it has changed by half a unit or more.
 */
#include "level/layout/TopBarFit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

using namespace platform;

float TopBarFit::FitScale(float barWidth, float displayLeft, float displayWidth, float counterRight, float counterWidth) {
  if (displayWidth <= 0) return 1;
  // With a bar of 800, a display 500 wide at 100 and a counter 200 wide ending 30 from the right
  // edge, the room is 450 and the scale 0.9.
  const float room = barWidth - counterRight - counterWidth - kGap - displayLeft;
  return std::clamp(room / displayWidth, kSmallest, 1.0f);
}

void TopBarFit::LateUpdate() {
  auto* bar = GetComponent<ui::RectTransform>();
  ui::RectTransform *display = _levelDisplay.get(), *counter = _moneyCounter.get();
  if (!bar || !display || !counter) return;
  const float width = bar->rect().width;
  if (std::fabs(width - _fittedWidth) < 0.5f) return;
  _fittedWidth = width;
  const float scale = FitScale(width, display->anchoredPosition().x, display->sizeDelta().x,
                               -counter->anchoredPosition().x, counter->sizeDelta().x);
  display->SetLocalScale({scale, scale, 1});
}
