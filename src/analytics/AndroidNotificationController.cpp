/*
 * Schedules the configured notifications with the device's service and finds which one opened the
 * game. OnInitialize comes first: it registers the channel that ScheduleNotification sends to and
 * keeps the manager whose list LastClickedNotificationId searches.
 */
#include "analytics/AndroidNotificationController.h"

#include "analytics/NotificationManager.h"
#include "frame/LogManager.h"

namespace Helpers::MobileNotification {

AndroidNotificationController::AndroidNotificationController(std::shared_ptr<platform::sdk::LocalNotificationService> service,
                                                             Clock clock)
    : _service(service ? std::move(service) : platform::sdk::LocalNotifications()),
      _clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

platform::sdk::NotificationChannel AndroidNotificationController::Channel() {
  platform::sdk::NotificationChannel channel;
  channel.id = "channel_id";
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 4;  // high
  channel.lockScreenVisibility = 0;
  return channel;
}

void AndroidNotificationController::OnInitialize(NotificationManager* notificationManager) {
  LogManager::Log(this, "Android Notification Center Initialized");
  _notificationManager = notificationManager;
  // Drops what earlier runs scheduled, so a new schedule does not put duplicates beside the old
  // one.
  _service->CancelAllNotifications();
  _channel = Channel();
  _service->RegisterChannel(_channel);
}

// The delay is added as given: Minute with 90 fires an hour and a half after now, and 0 fires at
// now itself.
std::chrono::system_clock::time_point AndroidNotificationController::FireTime(std::chrono::system_clock::time_point now,
                                                                              Config::FireTimeSettings unit, int delay) {
  switch (unit) {
    case Config::FireTimeSettings::Second: return now + std::chrono::seconds(delay);
    case Config::FireTimeSettings::Minute: return now + std::chrono::minutes(delay);
    case Config::FireTimeSettings::Hour: return now + std::chrono::hours(delay);
  }
  return now;  // an unknown unit fires at once
}

void AndroidNotificationController::ScheduleNotification(const std::vector<Config::NotificationData>& notificationDatas) {
  for (const Config::NotificationData& data : notificationDatas) {
    platform::sdk::LocalNotification notification;
    notification.title = data.Title;
    notification.text = data.Body;
    notification.smallIcon = "icon_1";
    notification.largeIcon = "icon_0";
    notification.color = {0.9216f, 0.6431f, 0.2667f, 1.0f};
    notification.fireTime = FireTime(_clock(), data.FireTimeSettings, data.FireDelay);
    // Must be the id set in Channel(): Android 8 and later do not show a notification whose
    // channel is not registered.
    _service->SendNotification(notification, "channel_id");
  }
}

void AndroidNotificationController::DisableNotifications() { _service->CancelAllNotifications(); }

// The intent is matched to the configured list by title, and the first match wins, so titles must
// differ for the ids to be told apart. The result is "" when no notification opened the game,
// before OnInitialize, with a null or empty list, or when no title matches.
std::string AndroidNotificationController::LastClickedNotificationId() {
  const auto intent = _service->GetLastNotificationIntent();
  if (!intent) return "";
  if (!_notificationManager) return "";
  const auto& all = _notificationManager->GetNotificationDatas();
  if (!all || all->empty()) return "";
  for (const Config::NotificationData& data : *all)
    if (data.Title == intent->title) return data.NotificationId;
  return "";
}

}  // namespace Helpers::MobileNotification
