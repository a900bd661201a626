#pragma once
// A level, generated afresh each time it is loaded from the current episode's progress and tuning:
// the customers' orders in play order, and three star thresholds on the fraction of ordered items
// delivered. Every random number comes from the engine's one generator, drawn in a fixed order.
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/EpisodeProgressData.h"
#include "data/Order.h"

class LevelData {
 public:
  explicit LevelData(std::shared_ptr<EpisodeProgressData> episodeProgress);

  int level() const { return _episodeProgress->currentLevel(); }
  int totalLevelCount() const { return _episodeProgress->totalLevelIndex(); }
  const std::shared_ptr<FoodList>& foodItems() const { return _episodeProgress->foodItems(); }
  const std::shared_ptr<EpisodeProgressData>& episodeProgress() const { return _episodeProgress; }

  // Drawn on the first read, then the same for the life of the level.
  const std::array<float, 3>& starTresholds();

  std::vector<std::shared_ptr<Order>> CreateOrders();

  // The steps of the generator, in the order CreateOrders runs them.
  int CalculateNumberOfOrders() const;
  // Unlocked and locked items per order.
  std::pair<std::vector<int>, std::vector<int>> CalculateOrderItemCounts(int numOrders) const;
  std::vector<std::shared_ptr<OrderItem>> ChooseRandomItems(int unlockedCount, int lockedCount) const;
  std::array<float, 3> CalculateTresholds() const;

  // The planned item total: ratio times orders, multiplied in single precision and rounded to the
  // nearest integer with ties to even.
  static int PlannedTotal(float ratio, int numOrders);
  // The level at which the first episode starts.
  bool IsVeryFirstLevel() const;

 private:
  std::shared_ptr<EpisodeProgressData> _episodeProgress;
  std::optional<std::array<float, 3>> _starTresholds;
};
