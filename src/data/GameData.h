#pragma once
// Everything the game saves about the player apart from the settings: money, the episodes started
// with their progress, a pending food-truck offer and a few bookkeeping flags.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EpisodeProgressData.h"
#include "platform/events/Event.h"
#include "platform/json/JsonFwd.h"

// The most money a player can hold: every whole amount below it is exact in the stored float, fits
// the counters' int and the money boxes' seven digits. Earnings beyond it are not added.
inline constexpr float kMaxMoney = 9999999;

class GameData {
 public:
  // A fresh record: no money, no episode, the device's identifier as the user id.
  GameData();
  // Not moved or copied: it is made in place (loaded or fresh) and held by its manager, and its
  // subscribers stay with the object they subscribed to.
  GameData(GameData&&) = delete;
  GameData& operator=(GameData&&) = delete;

  // Raised after every change made through the operations below.
  platform::Event<> OnStateChanged;

  const std::string& userId() const { return _userId; }
  float moneyAmount() const { return _moneyAmount; }
  bool offerSceneQueued() const { return _offerSceneQueued; }
  const std::optional<std::string>& lastAskedUpdateVersion() const { return _lastAskedUpdateVersion; }
  bool askedToRate() const { return _askedToRate; }
  // In the order started; the last one is the current episode.
  const std::vector<std::shared_ptr<EpisodeProgressData>>& episodeProgresses() const { return _episodeProgresses; }
  std::shared_ptr<EpisodeProgressData> currentEpisodeProgress() const;

  // Written by the analytics start-up when the platform supplies them.
  std::optional<std::string> userAdvertisementId;
  std::optional<std::string> AppsFlyerId;

  void MoneyAmountChanged(float difference);
  // Numbers the episode and appends it; raises nothing.
  void AddNewEpisode(std::shared_ptr<EpisodeProgressData> episode);
  // Takes the last episode out of the list (a stored episode that cannot be played). Raises no event.
  void RemoveLastEpisode();
  void OfferSceneStateChanged(bool queued);
  void AskedToUpdate(std::string targetVersion);
  void AskedToRate();
  // The sum of the episodes' level counts; the largest int rather than an overflow.
  int GetTotalNumberOfLevels() const;

  // Stored text may hold null in place of an episode; such entries carry nothing and are dropped
  // (renumbering nothing: the saved indexes stay as they were). Returns how many were dropped.
  int DropEmptyEpisodes();

  // After reading stored text: values no play can produce are brought to the nearest valid one
  // (negative money to 0, null episodes dropped, and each episode's, see
  // EpisodeProgressData::BringIntoRange); returns one "key (was X, now Y)" per value changed.
  std::vector<std::string> RepairStoredValues();

 private:
  friend struct platform::json::Access;
  template <class Fields>
  void JsonFields(Fields& field) {
    field("userId", _userId);
    field("advertisementId", userAdvertisementId);
    field("appsflyer_id", AppsFlyerId);
    field("money", _moneyAmount);
    field("offerSceneQueued", _offerSceneQueued);
    field("lastAskedUpdateVersion", _lastAskedUpdateVersion);
    field("askedRate", _askedToRate);
    field("episodeProgresses", _episodeProgresses);
  }

  std::string _userId;
  float _moneyAmount = 0;
  bool _offerSceneQueued = false;
  std::optional<std::string> _lastAskedUpdateVersion;
  bool _askedToRate = false;
  std::vector<std::shared_ptr<EpisodeProgressData>> _episodeProgresses;
};

PLATFORM_JSON_RECORD_DECLARE(GameData);
