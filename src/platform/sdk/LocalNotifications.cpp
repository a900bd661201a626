/*
 * Keeps a list of pending notifications in memory and mirrors it to a JSON file. Sending or
 * cancelling changes the list first and then rewrites the whole file from it, so the file is
 * output only: nothing here reads it back, and a new service object starts with an empty list. One
 * process-wide slot holds the service in use, built on first request from the configured values.
 * Its mutex guards the slot, not the calls made on the service.
 */
#include "platform/sdk/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/device/DataFolder.h"
#include "platform/files/SafeFiles.h"
#include "platform/log/Log.h"

namespace platform::sdk {

std::string IsoUtc(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

DesktopLocalNotifications::DesktopLocalNotifications(std::filesystem::path file, std::optional<std::string> openedBy)
    : file_(std::move(file)), openedBy_(std::move(openedBy)) {}

// Worked out again for each write when no file was given. An empty result makes Write do nothing,
// while the list in memory stays current.
std::filesystem::path DesktopLocalNotifications::File() {
  if (!file_.empty()) return file_;
  const device::DataFolderStatus folder = device::DataFolderCheck();
  if (folder.access != device::FolderAccess::Writable) return {};  // the folder's own line said so
  return folder.path / "notifications.json";
}

void DesktopLocalNotifications::CancelAllNotifications() {
  pending_.clear();
  Write();
}

// An id registered twice keeps its place and takes the newer settings. Channels stay in memory and
// are not part of the file.
void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& known : channels_)
    if (known.id == channel.id) {
      known = channel;
      return;
    }
  channels_.push_back(channel);
}

// Changes memory only, so callers must call Write afterwards. Ids are not reused after a cancel:
// send two, cancel all, and the next one gets 3.
int DesktopLocalNotifications::Add(const LocalNotification& notification, const std::string& channelId) {
  pending_.push_back({channelId, nextId_++, notification.title, notification.text, notification.fireTime});
  return pending_.back().id;
}

int DesktopLocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
  const int id = Add(notification, channelId);
  Write();
  return id;
}

void DesktopLocalNotifications::SendNotifications(const std::vector<LocalNotification>& notifications,
                                                  const std::string& channelId) {
  for (const LocalNotification& notification : notifications) Add(notification, channelId);
  Write();
}

std::optional<NotificationIntent> DesktopLocalNotifications::GetLastNotificationIntent() {
  if (!openedBy_) return std::nullopt;
  return NotificationIntent{*openedBy_};
}

void DesktopLocalNotifications::Write() {
  const std::filesystem::path file = File();
  if (file.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const PendingNotification& p : pending_)
    list.push_back({{"channel", p.channel}, {"id", p.id}, {"title", p.title}, {"body", p.body},
                    {"fireTime", IsoUtc(p.fireTime)}});
  // With the replace handler, invalid UTF-8 in a title or text becomes a replacement character;
  // the default handler would throw.
  const std::string text = list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  // Counts attempts, including those that fail below.
  ++writes_;
  std::string cause;
  const int fd = files::OpenForWriting(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0600, &cause);
  bool ok = fd >= 0;
  if (ok) {
    ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok) cause = std::strerror(errno ? errno : ENOSPC);
    // Synced before the rename, so the final name does not come to point at contents the disk may
    // not have yet.
    if (ok && ::fsync(fd) != 0) {
      ok = false;
      cause = std::strerror(errno);
    }
    ::close(fd);
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temporary, file, ec);
    if (!ec) return;
    cause = ec.message();
  }
  // Only our own temporary file is taken away; anything else in its place is left as it is.
  if (fd >= 0) std::filesystem::remove(temporary, ec);
  if (!writeFailureSaid_) {
    writeFailureSaid_ = true;
    log::Error(fmt::format("Notifications: cannot write {}: {}", file.string(), cause));
  }
}

namespace {

struct Process {
  std::mutex mutex;
  std::optional<std::string> openedBy;
  std::filesystem::path file;
  std::shared_ptr<LocalNotificationService> service;
};

Process& TheProcess() {
  static Process process;
  return process;
}

}  // namespace

std::shared_ptr<LocalNotificationService> LocalNotifications() {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  if (!p.service) p.service = std::make_shared<DesktopLocalNotifications>(p.file, p.openedBy);
  return p.service;
}

// Drops the current service, even an installed one; the next LocalNotifications call builds
// another. Holders of the old pointer keep using the old object.
void ConfigureLocalNotifications(std::optional<std::string> openedByTitle, std::filesystem::path file) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.openedBy = std::move(openedByTitle);
  p.file = std::move(file);
  p.service.reset();
}

// Passing null empties the slot, so the next request builds the desktop service.
void InstallLocalNotifications(std::shared_ptr<LocalNotificationService> service) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.service = std::move(service);
}

}  // namespace platform::sdk
