/*
 * Reads one episode's tuning from JSON, answers it through accessors, and repairs a copy whose
 * values are out of range. The array accessors check shape alone and substitute a default for a
 * missing or misshapen array, so callers can index the result. BringIntoRange checks the values
 * instead, and empties a bad array so that the same accessors then yield the default.
 */
#include "data/EpisodeConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/json/Json.h"

namespace Config {

// The record comes back even when reading failed, so a caller that must know has to pass `report`.
EpisodeConfig EpisodeConfig::FromText(std::string_view text, platform::json::ReadReport* report) {
  EpisodeConfig config;
  platform::json::ReadReport read = platform::json::FromText(text, config);
  if (report) *report = std::move(read);
  return config;
}

const std::string& EpisodeConfig::id() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return _id ? *_id : kNone;
}

std::vector<int> EpisodeConfig::numCustomerInterval() const {
  if (_numCustomerInterval && _numCustomerInterval->size() == 2) return *_numCustomerInterval;
  return {3, 5};
}

std::vector<std::vector<float>> EpisodeConfig::starTresholdIntervals() const {
  // The entries are optional too: a null one, or one without exactly two numbers, turns the whole
  // table into the default. The dereference in the copy loop relies on this check.
  bool wellFormed = _starTresholdIntervals && _starTresholdIntervals->size() == 3;
  if (wellFormed) {
    for (const auto& entry : *_starTresholdIntervals) wellFormed = wellFormed && entry && entry->size() == 2;
  }
  if (!wellFormed) return {{0.25f, 0.3f}, {0.5f, 0.6f}, {0.85f, 0.95f}};
  std::vector<std::vector<float>> table;
  for (const auto& entry : *_starTresholdIntervals) table.push_back(*entry);
  return table;
}

std::vector<float> EpisodeConfig::itemCustomerRatioInterval() const {
  if (_itemCustomerRatioInterval && _itemCustomerRatioInterval->size() == 2) return *_itemCustomerRatioInterval;
  return {1.0f, 2.5f};
}

std::vector<int> EpisodeConfig::offerIndexes() const {
  // Written so that no stored value can overflow: a count of levels or a frequency below 1 has no offer.
  const int count = _offerFrequency <= 0 || _numLevels <= 0 ? 0 : (_numLevels - 1) / _offerFrequency;
  std::vector<int> indexes;
  // With 15 levels and a frequency of 3, count is 14 / 3 = 4 and the indexes are 2, 5, 8 and 11;
  // subtracting 1 from the levels keeps an offer from following the last one, index 14.
  for (int i = 0; i < count; ++i) indexes.push_back(_offerFrequency * (i + 1) - 1);
  return indexes;
}

namespace {

template <class N>
void Clamp(const std::string& path, N& value, N minimum, N maximum, std::vector<std::string>& repaired) {
  const N clamped = std::clamp(value, minimum, maximum);
  if (clamped == value) return;
  repaired.push_back(fmt::format("{} (was {}, now {})", path, value, clamped));
  value = clamped;
}

// A float that must be above 0 and has no natural nearest value there takes its default.
void PositiveOrDefault(const std::string& path, float& value, float fallback, std::vector<std::string>& repaired) {
  // NaN fails this test as well, so it takes the default.
  if (value > 0) return;
  repaired.push_back(fmt::format("{} (was {}, now {})", path, value, fallback));
  value = fallback;
}

template <class A>
void DropArray(const std::string& path, std::optional<A>& array, std::vector<std::string>& repaired) {
  repaired.push_back(path + " (was out of range, now the default)");
  array.reset();
}

}  // namespace

void EpisodeConfig::BringIntoRange(const std::string& at, std::vector<std::string>& repaired) {
  Clamp(at + "numLevels", _numLevels, 1, kMaxLevelsPerEpisode, repaired);
  Clamp(at + "minUnlocked", _minUnlocked, 1, kMaxItemsPerOrder, repaired);
  Clamp(at + "maxLockedOrderItem", _maxLockedOrderItem, 0, kMaxItemsPerOrder, repaired);
  Clamp(at + "offerFrequency", _offerFrequency, 1, std::numeric_limits<int>::max(), repaired);
  Clamp(at + "itemBasePrice", _itemBasePrice, 0.0f, kMaxItemPrice, repaired);
  Clamp(at + "itemPriceIncrement", _itemPriceIncrement, 0.0f, kMaxItemPrice, repaired);
  Clamp(at + "rewardedWatchPercentTreshold", _rewardedWatchPercentTreshold, 0.0f, std::numeric_limits<float>::max(),
        repaired);
  // Must run before the clamp: a duration of -2 becomes the default 6 here, where the clamp alone
  // would give 1. A duration of 0.5 passes and is then raised to 1.
  PositiveOrDefault(at + "orderDuration", _orderDuration, EpisodeConfig()._orderDuration, repaired);
  Clamp(at + "orderDuration", _orderDuration, kMinOrderSeconds, kMaxOrderSeconds, repaired);

  // Arrays are only read when they have the right shape; a well-shaped one out of range is dropped.
  if (_numCustomerInterval && _numCustomerInterval->size() == 2) {
    const auto& pair = *_numCustomerInterval;
    if (pair[0] < 1 || pair[0] > pair[1] || pair[1] > kMaxCustomersPerLevel)
      DropArray(at + "numCustomerInterval", _numCustomerInterval, repaired);
  }
  if (_itemCustomerRatioInterval && _itemCustomerRatioInterval->size() == 2) {
    const auto& pair = *_itemCustomerRatioInterval;
    if (!(pair[0] > 0) || pair[0] > pair[1] || pair[1] > static_cast<float>(kMaxItemsPerOrder))
      DropArray(at + "itemCustomerRatioInterval", _itemCustomerRatioInterval, repaired);
  }
  // Through the accessor an absent or misshapen table is tested as the default, which passes, so
  // only a well-shaped stored table can be dropped.
  const std::vector<std::vector<float>> stars = starTresholdIntervals();
  bool ascending = true;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // Ranges may touch but not overlap: after a first range ending at 0.3, a second starting at
    // 0.28 drops the whole table.
    ascending = ascending && stars[i][0] >= 0 && stars[i][0] <= stars[i][1] && stars[i][1] <= 1 &&
                (i == 0 || stars[i][0] >= stars[i - 1][1]);
  }
  if (!ascending) DropArray(at + "starTresholdIntervals", _starTresholdIntervals, repaired);
}

}  // namespace Config

PLATFORM_JSON_RECORD_DEFINE(Config::EpisodeConfig);
