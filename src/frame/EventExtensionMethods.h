/*
 * Tests a std::function or a pointer-like handle before using it, while an Event is invoked
 * directly.
 */
#pragma once
// Null-safe invocation: raising something nobody listens to is never an error.
#include <functional>
#include <memory>
#include <utility>

#include "platform/events/Event.h"

class EventExtensionMethods {
 public:
  template <class... Args, class... A>
  static void SafeInvoke(const std::function<void(Args...)>& action, A&&... args) {
    if (action) action(std::forward<A>(args)...);
  }
  template <class... Args, class... A>
  static void SafeInvoke(platform::Event<Args...>& event, A&&... args) {
    event.Invoke(std::forward<A>(args)...);
  }
  // The handle is tested but not reset, so a second call disposes again.
  template <class D>
  static void SafeDispose(D& disposable) {
    if (disposable) disposable->Dispose();
  }
};
