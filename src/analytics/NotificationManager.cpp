/*
 * Runs the local notifications from start to tap report. Enabling cancels what is scheduled, then
 * schedules from the config, at once if it is loaded or else when its load event arrives. The
 * manager owns its controller but only borrows the config, settings and analytics services, and a
 * null one turns its step into a no-op.
 */
#include "analytics/NotificationManager.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AndroidNotificationController.h"
#include "data/GameConfigManager.h"
#include "data/SettingsManager.h"
#include "frame/LogManager.h"
#include "platform/device/Device.h"

namespace Helpers::MobileNotification {

NotificationManager::NotificationManager(Config::GameConfigManager* gameConfigManager, SettingsManager* settingsManager,
                                         Helpers::AnalyticsManager::AnalyticsManager* analyticsManager)
    : _gameConfigManager(gameConfigManager), _settingsManager(settingsManager), _analyticsManager(analyticsManager) {}

// A null argument selects the Android controller on every platform; only the scheduling below
// depends on the running system.
void NotificationManager::OnInitialize(std::unique_ptr<INotificationController> controller) {
  // a.
  _notificationController = controller ? std::move(controller) : std::make_unique<AndroidNotificationController>();
  _notificationController->OnInitialize(this);
  // b.
  if (platform::device::Os() == platform::device::OsFamily::Android) EnableNotification();
}

// Cancelling comes first so that a repeated call replaces the schedule instead of adding to it.
// With the setting off, the cancel still happens and nothing new is scheduled.
void NotificationManager::EnableNotification() {
  LogManager::Log(this, "Notification Activated!");
  if (_notificationController) _notificationController->DisableNotifications();
  ScheduleAutoNotifications();
}

void NotificationManager::DisableNotification() {
  LogManager::Log(this, "Notifications Disabled!");
  if (_notificationController) _notificationController->DisableNotifications();
}

void NotificationManager::ScheduleAutoNotifications() {
  if (!_settingsManager || !_settingsManager->settings().notification) return;
  if (!_gameConfigManager) return;
  if (_gameConfigManager->IsInitialized()) {
    OnConfigLoaded();
    return;
  }
  _configLoaded = _gameConfigManager->OnConfigLoaded.Subscribe([this] { OnConfigLoaded(); });
}

void NotificationManager::OnConfigLoaded() {
  // Makes the wait one-shot: a later config load does not schedule again through this
  // subscription.
  _configLoaded = {};
  const auto config = _gameConfigManager ? _gameConfigManager->ConfigData() : nullptr;
  if (!config || !config->NotificationDatas) return;
  // Copied, so GetNotificationDatas does not depend on the config object staying alive.
  _allNotifications = config->NotificationDatas;
  if (_notificationController) _notificationController->ScheduleNotification(*_allNotifications);
}

void NotificationManager::SendLastClickedNotificationData() {
  const std::string id = _notificationController ? _notificationController->LastClickedNotificationId() : "";
  if (id.empty()) {
    LogManager::Log(this, "Last Intented Notification null");
    return;
  }
  if (_analyticsManager) _analyticsManager->NotificationAppOpenEvent(id);
}

platform::Subscription NotificationManager::RequestPermissionForIos(std::function<void(bool granted)>) { return {}; }

}  // namespace Helpers::MobileNotification
