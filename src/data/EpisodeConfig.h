#pragma once
// One episode's tuning as the configuration file gives it. Read-only once loaded; the saved progress
// of an episode keeps a copy (written back with exactly these thirteen keys, absent arrays as null).
// The three arrays are read through accessors that fall back to built-in defaults when the stored
// array is absent or has the wrong shape.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace Config {

// The largest values that still make a game; larger ones would only make the level generator
// allocate without end.
inline constexpr int kMaxLevelsPerEpisode = 10000;
inline constexpr int kMaxCustomersPerLevel = 100;
inline constexpr int kMaxItemsPerOrder = 100;
// An order lasts seconds to minutes: shorter cannot be filled by hand, and longer leaves a locked
// food on the counter that only the countdown can take away.
inline constexpr float kMinOrderSeconds = 1;
inline constexpr float kMaxOrderSeconds = 300;
// A food's base price and the step between foods: with the largest orders of the largest levels the
// money of a long game stays within what the game stores exactly, counts and shows (see kMaxMoney).
inline constexpr float kMaxItemPrice = 1000;

class EpisodeConfig {
 public:
  EpisodeConfig() = default;

  // A record filled from JSON text by the configuration's rules; the report says what did not fit.
  static EpisodeConfig FromText(std::string_view text, platform::json::ReadReport* report = nullptr);

  // The episode's identifier; empty when the configuration gave none.
  const std::string& id() const;
  bool hasId() const { return _id.has_value(); }
  int no() const { return _no; }
  int minUnlocked() const { return _minUnlocked; }
  int numLevels() const { return _numLevels; }
  float itemBasePrice() const { return _itemBasePrice; }
  float itemPriceIncrement() const { return _itemPriceIncrement; }
  int maxLockedOrderItem() const { return _maxLockedOrderItem; }
  float orderDuration() const { return _orderDuration; }
  float rewardedWatchPercentTreshold() const { return _rewardedWatchPercentTreshold; }
  int offerFrequency() const { return _offerFrequency; }

  // [min, max] customers of a level; [3, 5] unless exactly two numbers are stored.
  std::vector<int> numCustomerInterval() const;
  // For stars 1 to 3, the [min, max] range of that star's threshold; the default table unless three
  // entries of exactly two numbers each are stored.
  std::vector<std::vector<float>> starTresholdIntervals() const;
  // [min, max] of the average items per customer; [1.0, 2.5] unless exactly two numbers are stored.
  std::vector<float> itemCustomerRatioInterval() const;
  // Zero-based indexes of the levels after which an offer comes: f-1, 2f-1, ... for (n-1)/f entries.
  std::vector<int> offerIndexes() const;

  // What is stored, for readers that need to tell "absent" from "default".
  const std::optional<std::vector<int>>& storedNumCustomerInterval() const { return _numCustomerInterval; }

  // For a copy read back from stored data: brings every value that no configuration the game takes
  // over can hold to the nearest valid one (a count into its range, an impossible array to the
  // default), adding "<at><key> (was X, now Y)" to `repaired` for each.
  void BringIntoRange(const std::string& at, std::vector<std::string>& repaired);

 private:
  friend struct platform::json::Access;
  template <class Fields>
  void JsonFields(Fields& field) {
    field("id", _id);
    field("no", _no);
    field("minUnlocked", _minUnlocked);
    field("numLevels", _numLevels);
    field("itemBasePrice", _itemBasePrice);
    field("itemPriceIncrement", _itemPriceIncrement);
    field("maxLockedOrderItem", _maxLockedOrderItem);
    field("orderDuration", _orderDuration);
    field("rewardedWatchPercentTreshold", _rewardedWatchPercentTreshold);
    field("numCustomerInterval", _numCustomerInterval);
    field("starTresholdIntervals", _starTresholdIntervals);
    field("itemCustomerRatioInterval", _itemCustomerRatioInterval);
    field("offerFrequency", _offerFrequency);
  }

  std::optional<std::string> _id;
  int _no = 0;
  int _minUnlocked = 2;
  int _numLevels = 15;
  float _itemBasePrice = 10;
  float _itemPriceIncrement = 1;
  int _maxLockedOrderItem = 2;
  float _orderDuration = 6;
  float _rewardedWatchPercentTreshold = 0.7f;
  std::optional<std::vector<int>> _numCustomerInterval;
  std::optional<std::vector<std::optional<std::vector<float>>>> _starTresholdIntervals;
  std::optional<std::vector<float>> _itemCustomerRatioInterval;
  int _offerFrequency = 3;
};

}  // namespace Config

PLATFORM_JSON_RECORD_DECLARE(Config::EpisodeConfig);
