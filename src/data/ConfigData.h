#pragma once
// The records of the configuration file: its root, the latest published app versions and the local
// notifications. Each is made with its defaults and filled from the keys present.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/EpisodeConfig.h"
#include "platform/json/JsonFwd.h"

namespace Config {

class LatestVersionData {
 public:
  std::string android_version;
  // 1 = updating is required; any other value = optional.
  int android_status = 0;
  std::string ios_version;
  int ios_status = 0;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("android_version", android_version);
    field("android_status", android_status);
    field("ios_version", ios_version);
    field("ios_status", ios_status);
  }
};

// The most the game schedules or goes through: longer lists and later notifications are refused by the
// configuration check (a phone keeps a few dozen pending notifications at most).
inline constexpr std::size_t kMaxNotifications = 64;
inline constexpr long long kMaxNotificationDelaySeconds = 365LL * 24 * 3600;
inline constexpr std::size_t kMaxEpisodes = 1000;

// The unit of a notification's delay.
enum class FireTimeSettings : int { Second = 0, Minute = 1, Hour = 2 };

class NotificationData {
 public:
  std::string NotificationId;
  std::string Title;
  std::string Body;
  Config::FireTimeSettings FireTimeSettings = Config::FireTimeSettings::Second;
  int FireDelay = 0;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("notification_id", NotificationId);
    field("title", Title);
    field("text", Body);
    field("fire_time_type", FireTimeSettings);
    field("fire_delay", FireDelay);
  }
};

class ConfigData {
 public:
  // The configuration's label; the text between its first and second ":" starts the shown version.
  std::optional<std::string> version;
  std::optional<LatestVersionData> latest_version;
  // All episodes, in any order (the game data sorts them by `no` when it picks the next one).
  std::vector<EpisodeConfig> episodeConfigs;
  // Absent when the file has none: then nothing is scheduled.
  std::optional<std::vector<NotificationData>> NotificationDatas;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("version", version);
    field("latest_version", latest_version);
    field("episodeConfigs", episodeConfigs);
    field("notification_data", NotificationDatas);
  }
};

}  // namespace Config

PLATFORM_JSON_RECORD_DECLARE(Config::ConfigData);
