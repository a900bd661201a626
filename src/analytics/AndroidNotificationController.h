#pragma once
// The notification controller on the device's local-notification service: one channel, and each
// configured notification sent once to fire at the local time of scheduling plus its delay.
#include <chrono>
#include <functional>
#include <memory>

#include "analytics/INotificationController.h"
#include "platform/sdk/LocalNotifications.h"

namespace Helpers::MobileNotification {

class AndroidNotificationController final : public INotificationController {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // The process's service and the system clock unless given.
  explicit AndroidNotificationController(std::shared_ptr<platform::sdk::LocalNotificationService> service = nullptr,
                                         Clock clock = {});

  void OnInitialize(NotificationManager* notificationManager) override;
  void ScheduleNotification(const std::vector<Config::NotificationData>& notificationDatas) override;
  void DisableNotifications() override;
  std::string LastClickedNotificationId() override;

  // When a notification with this delay, scheduled at `now`, fires.
  static std::chrono::system_clock::time_point FireTime(std::chrono::system_clock::time_point now,
                                                        Config::FireTimeSettings unit, int delay);
  static platform::sdk::NotificationChannel Channel();

 private:
  NotificationManager* _notificationManager = nullptr;
  platform::sdk::NotificationChannel _channel;
  std::shared_ptr<platform::sdk::LocalNotificationService> _service;
  Clock _clock;
};

}  // namespace Helpers::MobileNotification
