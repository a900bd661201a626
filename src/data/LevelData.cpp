/*
 * Generates one level by random draws from the current episode's tuning. CreateOrders settles the
 * number of orders, spreads unlocked and locked items over them, then picks the foods for each
 * order in turn. The very first level replaces the drawn counts with fixed ones. Star thresholds
 * are drawn separately and are all a LevelData remembers besides its episode, which must not be
 * null because it is dereferenced without a check.
 */
#include "data/LevelData.h"

#include <algorithm>
#include <cmath>

#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/random/Random.h"

namespace {

// The very first level is always planned as three orders of 2, 1 and 1 unlocked items.
constexpr int kVeryFirstLevelOrders = 3;
constexpr int kVeryFirstLevelFirstOrderItems = 2;
// Once an order has more lines than this, further unlocked items add to existing lines.
constexpr std::size_t kMaxPickedLines = 3;

void AddToLine(std::vector<std::shared_ptr<OrderItem>>& lines, const std::shared_ptr<FoodItem>& food) {
  auto found = std::find_if(lines.begin(), lines.end(),
                            [&](const auto& line) { return line->foodItem->id() == food->id(); });
  if (found != lines.end()) {
    ++(*found)->count;
  } else {
    lines.push_back(std::make_shared<OrderItem>(food, 1));
  }
}

}  // namespace

LevelData::LevelData(std::shared_ptr<EpisodeProgressData> episodeProgress)
    : _episodeProgress(std::move(episodeProgress)) {}

bool LevelData::IsVeryFirstLevel() const {
  return _episodeProgress->isFirstEpisode() && _episodeProgress->currentLevel() == 1;
}

int LevelData::PlannedTotal(float ratio, int numOrders) {
  const float product = ratio * static_cast<float>(numOrders);
  // The default rounding mode rounds halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, 4.5 -> 4.
  return static_cast<int>(std::nearbyint(product));
}

const std::array<float, 3>& LevelData::starTresholds() {
  if (!_starTresholds) _starTresholds = CalculateTresholds();
  return *_starTresholds;
}

int LevelData::CalculateNumberOfOrders() const {
  if (IsVeryFirstLevel()) return kVeryFirstLevelOrders;
  const std::vector<int> interval = _episodeProgress->config().numCustomerInterval();
  // The upper bound is exclusive, hence the + 1: an interval of 3 to 5 gives 3, 4 or 5.
  return platform::random::IntRange(interval[0], interval[1] + 1);
}

// Every order starts with one unlocked item; the locked items and the rest of the planned total
// are then scattered at random. With 4 orders, a ratio of 2.5 and 2 locked items the plan is 10,
// so 10 - 4 - 2 = 4 extra unlocked items are added.
std::pair<std::vector<int>, std::vector<int>> LevelData::CalculateOrderItemCounts(int numOrders) const {
  const Config::EpisodeConfig& config = _episodeProgress->config();
  const bool veryFirstLevel = IsVeryFirstLevel();
  std::vector<int> unlocked(static_cast<std::size_t>(std::max(numOrders, 0)), 1);
  std::vector<int> locked(unlocked.size(), 0);

  const std::vector<float> ratioInterval = config.itemCustomerRatioInterval();
  const float ratio = platform::random::FloatRange(ratioInterval[0], ratioInterval[1]);
  int plannedTotal = PlannedTotal(ratio, numOrders);
  int lockedWish = platform::random::IntRange(0, config.maxLockedOrderItem() + 1);
  if (veryFirstLevel) {
    lockedWish = 0;
    plannedTotal = numOrders;
  }

  const bool anyLocked = _episodeProgress->foodItems() &&
                         std::any_of(_episodeProgress->foodItems()->begin(), _episodeProgress->foodItems()->end(),
                                     [](const auto& food) { return food->locked(); });
  int lockedItems = 0;
  if (!anyLocked || veryFirstLevel) {
    // The very first level teaches the drag: it never asks for a food the player cannot have, even
    // when a truck follows it.
    lockedItems = 0;
  } else if (_episodeProgress->hasOfferAfterLevel() && lockedWish == 0) {
    // A level before a truck asks for at least one locked food, even when the wish came out as 0.
    lockedItems = 1;
  } else {
    lockedItems = lockedWish;
  }
  // Can be negative: 4 orders at ratio 1 with 2 locked items give -2. The loop below then adds
  // nothing, and the level is given 6 items instead of the planned 4.
  const int extraUnlocked = plannedTotal - numOrders - lockedItems;

  if (numOrders > 0) {
    for (int i = 0; i < lockedItems; ++i) ++locked[static_cast<std::size_t>(platform::random::IntRange(0, numOrders))];
    for (int i = 0; i < extraUnlocked; ++i)
      ++unlocked[static_cast<std::size_t>(platform::random::IntRange(0, numOrders))];
  }
  if (veryFirstLevel && !unlocked.empty()) unlocked[0] = kVeryFirstLevelFirstOrderItems;
  return {std::move(unlocked), std::move(locked)};
}

std::vector<std::shared_ptr<OrderItem>> LevelData::ChooseRandomItems(int unlockedCount, int lockedCount) const {
  std::vector<std::shared_ptr<OrderItem>> lines;
  const auto& foods = _episodeProgress->foodItems();
  if (!foods) return lines;

  FoodList unlockedPool, lockedPool, lockedFoods;
  std::vector<float> weights;
  for (const auto& food : *foods) {
    if (food->unlocked) {
      unlockedPool.push_back(food);
      // weights runs parallel to unlockedPool, so the two must grow together; the price is the
      // weight, which favours dearer foods.
      weights.push_back(food->price);
    } else {
      // Holds every locked food, offered or not, in list order, because the truck's food is taken
      // by position: the third, or the last when there are fewer.
      lockedFoods.push_back(food);
      if (food->offered) lockedPool.push_back(food);
    }
  }
  // The food the coming truck will offer last is shown before it arrives.
  if (_episodeProgress->hasOfferAfterLevel() && !lockedFoods.empty())
    lockedPool.push_back(lockedFoods[std::min<std::size_t>(3, lockedFoods.size()) - 1]);

  // Locked foods go first, so their lines count towards the limit tested below; with an empty pool
  // the locked items are left out.
  for (int i = 0; i < lockedCount && !lockedPool.empty(); ++i) AddToLine(lines, Extensions::RandomChoice(lockedPool));

  for (int i = 0; i < unlockedCount; ++i) {
    // The test is strict, so a fourth line can still be opened. Later units raise the count of a
    // random line, which may be one of a locked food.
    if (lines.size() > kMaxPickedLines) {
      ++lines[static_cast<std::size_t>(platform::random::IntRange(0, static_cast<int>(lines.size())))]->count;
    } else if (!unlockedPool.empty()) {
      AddToLine(lines, Extensions::WeightedRandomChoice(unlockedPool, weights));
    } else {
      LogManager::LogError(this, "no unlocked food to put in an order");
      // The pool cannot fill during this loop, so going on would only repeat the error.
      break;
    }
  }
  return lines;
}

std::array<float, 3> LevelData::CalculateTresholds() const {
  // At least three intervals of two bounds are needed. Each threshold is drawn on its own, so
  // ascending values depend on the intervals not overlapping.
  const std::vector<std::vector<float>> intervals = _episodeProgress->config().starTresholdIntervals();
  std::array<float, 3> tresholds{};
  for (std::size_t i = 0; i < tresholds.size(); ++i)
    tresholds[i] = platform::random::FloatRange(intervals[i][0], intervals[i][1]);
  return tresholds;
}

std::vector<std::shared_ptr<Order>> LevelData::CreateOrders() {
  const float duration = _episodeProgress->config().orderDuration();
  const int numOrders = CalculateNumberOfOrders();
  const auto [unlocked, locked] = CalculateOrderItemCounts(numOrders);
  std::vector<std::shared_ptr<Order>> orders;
  for (std::size_t i = 0; i < unlocked.size(); ++i)
    orders.push_back(std::make_shared<Order>(ChooseRandomItems(unlocked[i], locked[i]), duration));
  return orders;
}
