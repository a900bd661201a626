#pragma once
// The user's four switches: loaded once, changed one at a time, saved after every change, announced
// to listeners and reported to analytics.
#include <functional>
#include <memory>
#include <string>

#include "data/NotificationSwitch.h"
#include "data/PersistenceManager.h"
#include "data/Settings.h"
#include "platform/events/Event.h"

class SettingsManager {
 public:
  // How a change is reported: the switch's name ("music", "sound", "vibration", "notification") and
  // its new value. The analytics service installs it when it starts.
  using Report = std::function<void(const std::string& name, bool value)>;
  static void SetAnalyticsReport(Report report);

  explicit SettingsManager(PersistenceManager* persistenceManager);
  SettingsManager(const SettingsManager&) = delete;
  SettingsManager& operator=(const SettingsManager&) = delete;

  const Settings& settings() const { return _settings; }

  // Raised after every save, with the current record.
  platform::Event<const Settings&> OnSettingsChanged;

  void MusicSettingChanged(bool on);
  void SoundSettingChanged(bool on);
  void VibrationSettingChanged(bool on);
  // On iOS switching on asks for permission first; changeCallback hears the answer (only there).
  void NotifSettingChanged(bool on, std::function<void(bool)> changeCallback = {});

 private:
  void Save();
  static void ReportChange(const std::string& name, bool value);
  INotificationSwitch* NotificationManager();

  PersistenceManager* _persistenceManager;
  Settings _settings;
  // The permission request under way; an answer that comes after this manager is gone is dropped.
  platform::Subscription _permissionRequest;
};
