#pragma once
// Small helpers used across the game: delayed calls on a host, move-to routines, null-safe calls.
#include <functional>

#include "platform/core/Engine.h"

class Extensions {
 public:
  // The call is lost if the host is destroyed or deactivated before the delay is over.
  static void InvokeWithDelay(platform::Component* host, float delay, std::function<void()> target);
  static void InvokeNextFrame(platform::Component* host, std::function<void()> target);

  // Linear moves that end by distance (within 0.01), not by time; the caller starts them.
  static platform::Routine animateToPosition(platform::Transform* transform, platform::Vec3 target, float duration,
                                             std::function<void()> callback);
  static platform::Routine animateToLocalPosition(platform::Transform* transform, platform::Vec3 target,
                                                  float duration, std::function<void()> callback);

  static void SafeInvoke(const std::function<void()>& action) {
    if (action) action();
  }
  template <class T, class V>
  static void SafeInvoke(const std::function<void(T)>& action, V&& value) {
    if (action) action(std::forward<V>(value));
  }
};
