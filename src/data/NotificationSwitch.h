#pragma once
// What the settings' notification switch drives. The local-notification service implements it and
// is bound under this interface in the project-wide container; until it is, the switch is still
// stored and reported, only enabling and disabling are skipped.
#include <functional>

class INotificationSwitch {
 public:
  virtual ~INotificationSwitch() = default;
  virtual void EnableNotification() = 0;
  virtual void DisableNotification() = 0;
  // Answers on the main thread with whether the user granted permission; may never answer.
  virtual void RequestPermissionForIos(std::function<void(bool granted)> callback) = 0;
};
