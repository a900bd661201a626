#pragma once
// The records of the configuration file: its root, the latest published app versions and the local
// notifications. Each is made with its defaults and filled from the keys present.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// How the food truck prices its offers. Absent keys keep these values, which are the game's own: a
// player who watched enough videos since the last truck (or meets the first one) pays the cheap
// factor of its money, any other the dear one, and the last offer is claimed by a video alone.
class TruckPricing {
 public:
  static constexpr float kCheapMin = 0.6f, kCheapMax = 0.8f;
  static constexpr float kDearMin = 1.1f, kDearMax = 1.4f;
  // The largest factor a configuration may give: prices of ten times the player's money.
  static constexpr float kMaxFactor = 10;

  // [min, max] of the price factor drawn for a player who watched enough videos.
  std::optional<std::vector<float>> cheapPriceFactor;
  // [min, max] of the factor for any other player.
  std::optional<std::vector<float>> dearPriceFactor;
  // The last offer is the video's (true), or every offer is paid for with money (false).
  bool lastOfferRewarded = true;

  // The stored ranges when they hold exactly two numbers, else the defaults.
  std::vector<float> cheap() const;
  std::vector<float> dear() const;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("cheapPriceFactor", cheapPriceFactor);
    field("dearPriceFactor", dearPriceFactor);
    field("lastOfferRewarded", lastOfferRewarded);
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
  // The truck's prices; absent: the game's own (see TruckPricing).
  std::optional<TruckPricing> truck;
  // Not part of the file: the digest of the text the record was read from (see ConfigDigest), so a
  // run can say which file it played. Empty for a record made in code.
  std::string digest;

  // The truck's prices, the defaults when the file gives none.
  TruckPricing truckPricing() const { return truck.value_or(TruckPricing()); }

  template <class Fields>
  void JsonFields(Fields& field) {
    field("version", version);
    field("latest_version", latest_version);
    field("episodeConfigs", episodeConfigs);
    field("notification_data", NotificationDatas);
    field("truck", truck);
  }
};

// A short fingerprint of a configuration text (64-bit FNV-1a, 16 hex digits): the same text gives
// the same digest everywhere; it tells files apart, it does not guard them.
std::string ConfigDigest(std::string_view text);

}  // namespace Config

PLATFORM_JSON_RECORD_DECLARE(Config::ConfigData);
