#pragma once
// What the settings' notification switch drives. The local-notification service implements it and
// is bound under this interface in the project-wide container; until it is, the switch is still
// stored and reported, only enabling and disabling are skipped.
#include <functional>

#include "platform/events/Event.h"

class INotificationSwitch {
 public:
  virtual ~INotificationSwitch() = default;
  virtual void EnableNotification() = 0;
  virtual void DisableNotification() = 0;
  // Answers on the main thread with whether the user granted permission; may never answer. The
  // answer reaches the callback only while the returned subscription is kept: a caller that goes
  // first drops it with its subscription.
  [[nodiscard]] virtual platform::Subscription RequestPermissionForIos(std::function<void(bool granted)> callback) = 0;
};
