/*
 * Turns configured notifications into requests to the local-notification service and traces a
 * tapped one back to its configured id. OnInitialize has to come first: it registers the channel
 * that ScheduleNotification sends to and keeps the manager whose list LastClickedNotificationId
 * searches. Fire times are absolute, worked out by FireTime from one clock reading per batch.
 */
#include "analytics/AndroidNotificationController.h"

#include <algorithm>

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
  // Cancelling comes before the run's own scheduling; done after it, this call would drop the new
  // batch as well.
  _service->CancelAllNotifications();
  _channel = Channel();
  _service->RegisterChannel(_channel);
}

std::chrono::system_clock::time_point AndroidNotificationController::FireTime(std::chrono::system_clock::time_point now,
                                                                              Config::FireTimeSettings unit, int delay) {
  long long perUnit = 0;
  switch (unit) {
    case Config::FireTimeSettings::Second: perUnit = 1; break;
    case Config::FireTimeSettings::Minute: perUnit = 60; break;
    case Config::FireTimeSettings::Hour: perUnit = 3600; break;
  }
  if (perUnit == 0) return now;  // an unknown unit fires at once
  // Saturating, counted in whole seconds (far from the limits of a 64-bit count): a delay past what
  // the clock can hold fires at its last second; a negative one fires at once.
  using std::chrono::seconds;
  using Clock = std::chrono::system_clock;
  const long long nowSeconds = std::chrono::duration_cast<seconds>(now.time_since_epoch()).count();
  const long long lastSeconds = std::chrono::duration_cast<seconds>(Clock::duration::max()).count() - 1;
  // The delay is widened before multiplying, so the largest int in hours, about 7.7e12 seconds,
  // still fits. A delay of 2 with Hour gives 2 * 3600 = 7200.
  const long long wanted = std::max(0LL, static_cast<long long>(delay)) * perUnit;
  // nowSeconds has lost its fraction of a second, which the sum below gets back; the second held
  // back in lastSeconds leaves room for it.
  const long long after = std::clamp(wanted, 0LL, std::max(0LL, lastSeconds - nowSeconds));
  return now + std::chrono::duration_cast<Clock::duration>(seconds(after));
}

void AndroidNotificationController::ScheduleNotification(const std::vector<Config::NotificationData>& notificationDatas) {
  // One batch: the service keeps its list once for all of them.
  std::vector<platform::sdk::LocalNotification> batch;
  batch.reserve(notificationDatas.size());
  // Read once, so delays in a batch share a starting point: 60 minutes and 1 hour fire together.
  const auto now = _clock();
  for (const Config::NotificationData& data : notificationDatas) {
    platform::sdk::LocalNotification notification;
    notification.title = data.Title;
    notification.text = data.Body;
    notification.smallIcon = "icon_1";
    notification.largeIcon = "icon_0";
    notification.color = {0.9216f, 0.6431f, 0.2667f, 1.0f};
    notification.fireTime = FireTime(now, data.FireTimeSettings, data.FireDelay);
    batch.push_back(std::move(notification));
  }
  // The id must equal the one set in Channel(). An empty list still reaches the service, as an
  // empty batch.
  _service->SendNotifications(batch, "channel_id");
}

void AndroidNotificationController::DisableNotifications() { _service->CancelAllNotifications(); }

// The notifications sent carry no NotificationId, so the tapped one is recognised by its title.
// Titles therefore need to be distinct: of two equal ones the first in the list is reported, and a
// title no longer configured gives "".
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
