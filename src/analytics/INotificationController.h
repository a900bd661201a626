#pragma once
// What the notification manager asks of the device's notification support.
#include <string>
#include <vector>

#include "data/ConfigData.h"

namespace Helpers::MobileNotification {

class NotificationManager;

class INotificationController {
 public:
  virtual ~INotificationController() = default;
  virtual void OnInitialize(NotificationManager* notificationManager) = 0;
  virtual void ScheduleNotification(const std::vector<Config::NotificationData>& notificationDatas) = 0;
  virtual void DisableNotifications() = 0;
  // The id of the configured notification whose tap opened the app; "" when none.
  virtual std::string LastClickedNotificationId() = 0;
};

}  // namespace Helpers::MobileNotification
