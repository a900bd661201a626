#include "data/SettingsManager.h"

#include "platform/device/Device.h"
#include "platform/di/Container.h"

namespace {

SettingsManager::Report& AnalyticsReport() {
  static SettingsManager::Report report;
  return report;
}

}  // namespace

void SettingsManager::SetAnalyticsReport(Report report) { AnalyticsReport() = std::move(report); }

SettingsManager::SettingsManager(PersistenceManager* persistenceManager) : _persistenceManager(persistenceManager) {
  StoredRecord state = StoredRecord::Absent;
  if (auto stored = _persistenceManager->Load<Settings>(&state)) _settings = *stored;
  // Text that was kept aside is replaced by what was read (the defaults where nothing could be), so
  // the next start finds settings it can read and says nothing. Listeners hear nothing: nothing the
  // player chose has changed.
  if (state == StoredRecord::Unreadable || state == StoredRecord::Repaired) _persistenceManager->Save(_settings);
}

void SettingsManager::Save() {
  _persistenceManager->Save(_settings);
  OnSettingsChanged.Invoke(_settings);
}

void SettingsManager::ReportChange(const std::string& name, bool value) {
  if (AnalyticsReport()) AnalyticsReport()(name, value);
}

// Looked up on each use rather than kept, so a service registered later is found and one that has
// gone away is never called.
INotificationSwitch* SettingsManager::NotificationManager() {
  return platform::di::ProjectContainer().TryResolve<INotificationSwitch>();
}

void SettingsManager::MusicSettingChanged(bool on) {
  _settings.music = on;
  Save();
  ReportChange("music", on);
}

void SettingsManager::SoundSettingChanged(bool on) {
  _settings.effects = on;
  Save();
  ReportChange("sound", on);
}

void SettingsManager::VibrationSettingChanged(bool on) {
  _settings.vibration = on;
  Save();
  ReportChange("vibration", on);
}

void SettingsManager::NotifSettingChanged(bool on, std::function<void(bool)> changeCallback) {
  INotificationSwitch* notifications = NotificationManager();
  // Without a notification service there is no one to ask, and the switch is simply stored.
  if (platform::device::Os() == platform::device::OsFamily::Ios && on && notifications) {
    _permissionRequest = notifications->RequestPermissionForIos([this, changeCallback](bool granted) {
      _settings.notification = granted;
      if (changeCallback) changeCallback(granted);
      Save();
      ReportChange("notification", granted);
      if (INotificationSwitch* manager = NotificationManager(); granted && manager) manager->EnableNotification();
    });
    return;
  }
  _settings.notification = on;
  Save();
  if (notifications) {
    if (on) {
      notifications->EnableNotification();
    } else {
      notifications->DisableNotification();
    }
  }
  ReportChange("notification", on);
}
