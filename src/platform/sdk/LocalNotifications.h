#pragma once
// The device's local-notification service, as the game sees it: channels, notifications sent on a
// channel to fire at a time, cancelling every pending one, and the notification whose tap opened
// the app.
//
// The desktop build has no notification centre: DesktopLocalNotifications keeps the pending
// notifications in "notifications.json" in the data folder (written whole to a temporary file and
// renamed over it, so a kill leaves the old list or the new one), and the notification that opened
// the app is the one the command line names (--opened-from-notification TITLE).
//   [{"channel":"channel_id","id":1,"title":"...","body":"...","fireTime":"2026-12-25T20:00:00Z"}]
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

struct NotificationColor {
  float r = 0, g = 0, b = 0, a = 1;
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 0;
  bool canBypassDnd = false, canShowBadge = false, enableLights = false, enableVibration = false;
  int lockScreenVisibility = 0;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  NotificationColor color;
  std::chrono::system_clock::time_point fireTime;
};

// The notification whose tap opened the app.
struct NotificationIntent {
  std::string title;
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  virtual void CancelAllNotifications() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Returns the notification's id on the device.
  virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
  // A whole scheduling batch at once (a service that keeps its list in a file writes it once).
  virtual void SendNotifications(const std::vector<LocalNotification>& notifications, const std::string& channelId) {
    for (const LocalNotification& notification : notifications) SendNotification(notification, channelId);
  }
  virtual std::optional<NotificationIntent> GetLastNotificationIntent() = 0;
};

struct PendingNotification {
  std::string channel;
  int id = 0;
  std::string title;
  std::string body;
  std::chrono::system_clock::time_point fireTime;
};

// "2026-12-25T20:00:00Z" (whole seconds, UTC).
std::string IsoUtc(std::chrono::system_clock::time_point time);

class DesktopLocalNotifications final : public LocalNotificationService {
 public:
  // `file` empty: "notifications.json" in the data folder. `openedBy`: the title of the tapped
  // notification that started the run, if any.
  DesktopLocalNotifications(std::filesystem::path file, std::optional<std::string> openedBy);

  void CancelAllNotifications() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
  void SendNotifications(const std::vector<LocalNotification>& notifications, const std::string& channelId) override;
  std::optional<NotificationIntent> GetLastNotificationIntent() override;

  const std::vector<PendingNotification>& pending() const { return pending_; }
  // How many times the file was written this run.
  int writes() const { return writes_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }

 private:
  int Add(const LocalNotification& notification, const std::string& channelId);
  void Write();
  std::filesystem::path File();

  std::filesystem::path file_;
  std::optional<std::string> openedBy_;
  std::vector<NotificationChannel> channels_;
  std::vector<PendingNotification> pending_;
  int nextId_ = 1;
  bool writeFailureSaid_ = false;
  int writes_ = 0;
};

// The process's service, made on first use from ConfigureLocalNotifications' values.
std::shared_ptr<LocalNotificationService> LocalNotifications();
void ConfigureLocalNotifications(std::optional<std::string> openedByTitle, std::filesystem::path file = {});
void InstallLocalNotifications(std::shared_ptr<LocalNotificationService> service);

}  // namespace platform::sdk
