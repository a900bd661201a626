#include "data/EpisodeConfig.h"

namespace Config {

EpisodeConfig EpisodeConfig::FromText(std::string_view text, platform::json::ReadReport* report) {
  EpisodeConfig config;
  platform::json::ReadReport read = platform::json::FromText(text, config);
  if (report) *report = std::move(read);
  return config;
}

const std::string& EpisodeConfig::id() const {
  static const std::string kNone;
  return _id ? *_id : kNone;
}

std::vector<int> EpisodeConfig::numCustomerInterval() const {
  if (_numCustomerInterval && _numCustomerInterval->size() == 2) return *_numCustomerInterval;
  return {3, 5};
}

std::vector<std::vector<float>> EpisodeConfig::starTresholdIntervals() const {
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
  const int count = _offerFrequency == 0 ? 0 : (_numLevels - 1) / _offerFrequency;
  std::vector<int> indexes;
  for (int i = 0; i < count; ++i) indexes.push_back(_offerFrequency * (i + 1) - 1);
  return indexes;
}

}  // namespace Config
