#pragma once
// Routines for delayed and next-frame calls; they are returned, not started.
#include <functional>

#include "platform/core/Routine.h"

class Util {
 public:
  static platform::Routine DelayedExecutionCoroutine(float delay, std::function<void()> target);
  static platform::Routine NextFrameCoroutine(std::function<void()> target);
};
