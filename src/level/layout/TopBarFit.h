#pragma once
// Keeps the top bar's level display (level number and star bar) clear of the money counter on
// every screen shape: on a tall screen the canvas is narrower, and the display shrinks uniformly
// (never below kSmallest) so its right end stops kGap short of the counter.
#include "platform/core/Engine.h"

namespace platform::ui {
class RectTransform;
}  // namespace platform::ui

class TopBarFit : public platform::Component {
 public:
  static constexpr float kGap = 20;
  static constexpr float kSmallest = 0.6f;
  // Editor settings.
  platform::ObjectRef<platform::ui::RectTransform> _levelDisplay;
  platform::ObjectRef<platform::ui::RectTransform> _moneyCounter;

  // The display's scale for a bar of this width (display and counter as laid out).
  static float FitScale(float barWidth, float displayLeft, float displayWidth, float counterRight, float counterWidth);

  void LateUpdate() override;

 private:
  float _fittedWidth = -1;
};
