#pragma once
// Schedules the configured local notifications at every start (on Android, with notifications on),
// cancels them when the player switches notifications off, and reports the notification whose tap
// opened the game. It lives for the whole run.
#include <memory>
#include <optional>
#include <vector>

#include "analytics/INotificationController.h"
#include "data/NotificationSwitch.h"
#include "platform/events/Event.h"

namespace Config {
class GameConfigManager;
}
class SettingsManager;
namespace Helpers::AnalyticsManager {
class AnalyticsManager;
}

namespace Helpers::MobileNotification {

class NotificationManager final : public INotificationSwitch {
 public:
  NotificationManager(Config::GameConfigManager* gameConfigManager, SettingsManager* settingsManager,
                      Helpers::AnalyticsManager::AnalyticsManager* analyticsManager);

  // Once, by the loading routine. The controller given here replaces the device's (tests).
  void OnInitialize(std::unique_ptr<INotificationController> controller = nullptr);
  void EnableNotification() override;
  void DisableNotification() override;
  void ScheduleAutoNotifications();
  void SendLastClickedNotificationData();
  const std::optional<std::vector<Config::NotificationData>>& GetNotificationDatas() const { return _allNotifications; }
  // This game never asks for permission: the callback is never called.
  [[nodiscard]] platform::Subscription RequestPermissionForIos(std::function<void(bool granted)> callback) override;

 private:
  void OnConfigLoaded();

  std::optional<std::vector<Config::NotificationData>> _allNotifications;
  std::unique_ptr<INotificationController> _notificationController;
  Config::GameConfigManager* _gameConfigManager;
  SettingsManager* _settingsManager;
  Helpers::AnalyticsManager::AnalyticsManager* _analyticsManager;
  platform::Subscription _configLoaded;
};

}  // namespace Helpers::MobileNotification
