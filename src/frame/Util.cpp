/*
 * Each routine suspends once and then calls its target, skipping an empty one.
 */
#include "frame/Util.h"

// The target is taken by value because the routine outlives the call that makes it.
platform::Routine Util::DelayedExecutionCoroutine(float delay, std::function<void()> target) {
  co_await platform::WaitSeconds(delay);
  if (target) target();
}

platform::Routine Util::NextFrameCoroutine(std::function<void()> target) {
  co_await platform::NextFrame();
  if (target) target();
}
