/*
 * Holds one episode's saved progress and works out from it which levels are followed by an offer,
 * which foods are unlocked and what each costs. SetPrefabManager has to come before
 * OnPrefabDataLoaded, which fetches the food list and passes it through UseFoodItems to
 * InitializeFoods, where the saved ids become flags on the shared food objects. In play,
 * LevelPassed moves the level on first, and FoodUnlocked then looks back one level to find the
 * offer it belongs to. Changes to the saved state made here end by raising OnStateChanged, except
 * the repairs of BringIntoRange.
 */
#include "data/EpisodeProgressData.h"

#include "platform/json/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "data/PrefabManager.h"

EpisodeProgressData::EpisodeProgressData(Config::EpisodeConfig config, int totalNumberOfPrevLevels)
    : _episodeConfig(std::move(config)), _numOfPrevLevels(totalNumberOfPrevLevels) {}

// A member added to the class must be added to this list too, or it silently takes its default in
// the new object.
EpisodeProgressData::EpisodeProgressData(EpisodeProgressData&& other) noexcept
    : _episodeConfig(std::move(other._episodeConfig)),
      _episodeIndex(other._episodeIndex),
      _currentLevel(other._currentLevel),
      _unlockedFoods(std::move(other._unlockedFoods)),
      _offeredFoodIds(std::move(other._offeredFoodIds)),
      _timesWatchedRewardedAfterOffer(other._timesWatchedRewardedAfterOffer),
      _numOfPrevLevels(other._numOfPrevLevels),
      _foodItems(std::move(other._foodItems)),
      _prefabManager(other._prefabManager),
      _nextEpisodeId(std::move(other._nextEpisodeId)) {}

int EpisodeProgressData::totalLevelIndex() const {
  // The sum is made in 64 bits because it could overflow an int: 2147483647 previous levels plus
  // level 1 comes back as 2147483647.
  const long long total = static_cast<long long>(_currentLevel) + _numOfPrevLevels;
  return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

// Changes and reports a value only when it lies outside the limits, so a valid record leaves
// `repaired` as it was. A currentLevel of 0 becomes 1 and adds "currentLevel (was 0, now 1)" after
// the prefix. The minimum must not exceed the maximum, as std::clamp requires.
void Clamp(const std::string& path, int& value, int minimum, int maximum, std::vector<std::string>& repaired) {
  const int clamped = std::clamp(value, minimum, maximum);
  if (clamped == value) return;
  repaired.push_back(fmt::format("{} (was {}, now {})", path, value, clamped));
  value = clamped;
}

}  // namespace

void EpisodeProgressData::BringIntoRange(const std::string& at, std::vector<std::string>& repaired) {
  // The configuration is repaired first because its level count sets the limits for the level
  // numbers below.
  _episodeConfig.BringIntoRange(at + "config.", repaired);
  const int levels = _episodeConfig.numLevels();
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  // The extra level stands for a finished episode: with 10 levels, 11 is still valid.
  Clamp(at + "currentLevel", _currentLevel, 1, levels + 1, repaired);
  Clamp(at + "episodeIndex", _episodeIndex, 0, kMaxInt, repaired);
  Clamp(at + "timesWatchedRewarded", _timesWatchedRewardedAfterOffer, 0, kMaxInt, repaired);
  // Room for every level of this episode and the one past its end, so the level numbers never overflow.
  Clamp(at + "numOfPrevLevels", _numOfPrevLevels, 0, kMaxInt - (levels + 1), repaired);
  for (std::size_t i = 0; i < _unlockedFoods.size(); ++i) {
    // -1 is kept because it marks an unlock that followed no offer.
    Clamp(fmt::format("{}unlockedFoods[{}].offerIndex", at, i), _unlockedFoods[i]._offerIndex, -1, kMaxInt,
          repaired);
  }
}

float EpisodeProgressData::rewardedWatchPercentAfterOffer() const {
  // A frequency of 0 divides by zero in floats, which gives infinity or NaN rather than an error.
  return static_cast<float>(_timesWatchedRewardedAfterOffer) / static_cast<float>(_episodeConfig.offerFrequency());
}

bool EpisodeProgressData::AnyFoodLocked() const {
  // False here means only that no locked food is known, so a caller that needs "all unlocked" must
  // test the list itself.
  if (!_foodItems) return false;
  return std::any_of(_foodItems->begin(), _foodItems->end(), [](const auto& food) { return food->locked(); });
}

std::vector<int> EpisodeProgressData::offerIndexes() const {
  std::vector<int> schedule = _episodeConfig.offerIndexes();
  // Without a food list nothing says every food is unlocked, so the whole schedule stands.
  if (!_foodItems || AnyFoodLocked() || _unlockedFoods.empty()) return schedule;
  // With everything unlocked, the schedule is cut after the highest offer that unlocked a food.
  // For a schedule of 2, 5, 8, 11 and unlocks in offers 0 and 1, `keep` is 2 and 2, 5 remain. If
  // every unlock has -1, nothing remains.
  int lastOffer = -1;
  for (const auto& unlock : _unlockedFoods) lastOffer = std::max(lastOffer, unlock.offerIndex());
  const std::size_t keep = static_cast<std::size_t>(lastOffer + 1);
  if (schedule.size() > keep) schedule.resize(keep);
  return schedule;
}

int EpisodeProgressData::GetOfferIndexOfLevel(int level) const {
  const std::vector<int> schedule = offerIndexes();
  // Levels count from 1 and the schedule from 0. With a schedule of 2, 5, level 6 is looked up as
  // 5 and gives position 1.
  auto found = std::find(schedule.begin(), schedule.end(), level - 1);
  return found == schedule.end() ? -1 : static_cast<int>(found - schedule.begin());
}

std::shared_ptr<FoodItem> EpisodeProgressData::foodItemToUnlock() const {
  if (!_foodItems || _foodItems->size() < 2) return nullptr;
  const auto& second = (*_foodItems)[1];
  return second->locked() ? second : nullptr;
}

Picture EpisodeProgressData::episodeIcon() const {
  return _prefabManager ? _prefabManager->GetEpisodeIconFor(episodeId()) : Picture();
}

Picture EpisodeProgressData::nextEpisodeIcon() const {
  return _prefabManager ? _prefabManager->GetEpisodeIconFor(_nextEpisodeId.value_or("")) : Picture();
}

void EpisodeProgressData::SetPrefabManager(PrefabManager* prefabManager, std::optional<std::string> nextEpisodeId) {
  _prefabManager = prefabManager;
  _nextEpisodeId = std::move(nextEpisodeId);
}

void EpisodeProgressData::OnPrefabDataLoaded() {
  // Without a manager or a loaded bundle the list is set to nullptr, which also drops a list held
  // from before.
  auto bundle = _prefabManager ? _prefabManager->GetLoadedPrefabData(episodeId()) : nullptr;
  UseFoodItems(bundle ? bundle->foodItems() : nullptr);
}

void EpisodeProgressData::UseFoodItems(std::shared_ptr<FoodList> foodItems) {
  _foodItems = std::move(foodItems);
  InitializeFoods();
}

void EpisodeProgressData::InitializeFoods() {
  if (!_foodItems) return;
  for (std::size_t i = 0; i < _foodItems->size(); ++i) {
    FoodItem& food = *(*_foodItems)[i];
    // Assigned rather than only switched on, because the food objects are shared and may still
    // carry state from another episode.
    food.unlocked = std::any_of(_unlockedFoods.begin(), _unlockedFoods.end(),
                                [&](const FoodUnlockData& unlock) { return unlock.foodId() == food.id(); });
    food.offered = std::find(_offeredFoodIds.begin(), _offeredFoodIds.end(), food.id()) != _offeredFoodIds.end();
    // The price rises with the place in the list: a base of 10 and an increment of 5 make the
    // third food (i = 2) cost 20.
    food.price = _episodeConfig.itemBasePrice() + _episodeConfig.itemPriceIncrement() * static_cast<float>(i);
    // Must follow the assignment above, which would otherwise lock these foods again. They get no
    // entry in _unlockedFoods.
    if (static_cast<int>(i) < _episodeConfig.minUnlocked()) food.unlocked = true;
  }
}

void EpisodeProgressData::LevelPassed() {
  ++_currentLevel;
  OnStateChanged.Invoke();
}

void EpisodeProgressData::FoodUnlocked(const std::string& foodId) {
  // LevelPassed has already advanced the level, so the offer belongs to the one before. The
  // position must be found before the food is marked below: once the last food counts as unlocked,
  // offerIndexes cuts the schedule at the earlier unlocks and this offer could no longer be found.
  const int offerPosition = GetOfferIndexOfLevel(_currentLevel - 1);
  _unlockedFoods.emplace_back(offerPosition, foodId);
  if (_foodItems) {
    auto found = std::find_if(_foodItems->begin(), _foodItems->end(),
                              [&](const auto& food) { return food->id() == foodId; });
    // Keeps the loaded food in step without running InitializeFoods again. A food missing from the
    // list is still recorded above.
    if (found != _foodItems->end()) (*found)->unlocked = true;
  }
  OnStateChanged.Invoke();
}

void EpisodeProgressData::FirstThreeOffered() {
  _timesWatchedRewardedAfterOffer = 0;
  if (_foodItems) {
    int taken = 0;
    for (const auto& food : *_foodItems) {
      if (taken == 3) break;
      if (!food->locked()) continue;
      // Foods offered before count towards the three as well. If foods 4 to 7 are locked and 4 was
      // already offered, only 5 and 6 are added, and a repeated call adds nothing.
      ++taken;
      if (std::find(_offeredFoodIds.begin(), _offeredFoodIds.end(), food->id()) == _offeredFoodIds.end())
        _offeredFoodIds.push_back(food->id());
    }
  }
  OnStateChanged.Invoke();
}

// When several unlocks carry the same position, the latest one wins. The id is then looked up in
// the loaded list, so the result is nullptr while no list is held.
std::shared_ptr<FoodItem> EpisodeProgressData::GetUnlockedFoodForOffer(int index) const {
  const FoodUnlockData* last = nullptr;
  for (const auto& unlock : _unlockedFoods)
    if (unlock.offerIndex() == index) last = &unlock;
  if (!last || !_foodItems) return nullptr;
  for (const auto& food : *_foodItems)
    if (food->id() == last->foodId()) return food;
  return nullptr;
}

// The saved keys are those of JsonFields in the header. The food list, the manager and the next
// episode's id are not among them and must be supplied again after a record is read.
PLATFORM_JSON_RECORD_DEFINE(EpisodeProgressData);
