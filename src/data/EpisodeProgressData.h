#pragma once
// The player's progress through one episode: a copy of its tuning, the level to play next, the foods
// unlocked (and in which offer), the foods already offered, and the rewarded advertisements watched
// since the last offer. The offer schedule, the tutorial flag, the gifted food and the foods' unlock
// state and prices all follow from these few saved values.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CatalogueAsset.h"
#include "data/EpisodeConfig.h"
#include "data/FoodItem.h"
#include "platform/base/Object.h"
#include "platform/events/Event.h"
#include "platform/json/JsonFwd.h"

class GameData;
class PrefabManager;

// One food unlocked during play.
class FoodUnlockData {
 public:
  FoodUnlockData(int offerIndex, std::string foodId) : _offerIndex(offerIndex), _foodId(std::move(foodId)) {}

  // The offer's position in the episode's schedule; -1 when the unlock followed no offer.
  int offerIndex() const { return _offerIndex; }
  const std::string& foodId() const { return _foodId; }

  bool operator==(const FoodUnlockData&) const = default;

 private:
  friend struct platform::json::Access;
  friend class EpisodeProgressData;
  FoodUnlockData() = default;
  template <class Fields>
  void JsonFields(Fields& field) {
    field("offerIndex", _offerIndex);
    field("foodId", _foodId);
  }

  int _offerIndex = -1;
  std::string _foodId;
};

class EpisodeProgressData {
 public:
  EpisodeProgressData(Config::EpisodeConfig config, int totalNumberOfPrevLevels);
  // Moves the saved state only: subscribers stay with the object they subscribed to.
  EpisodeProgressData(EpisodeProgressData&& other) noexcept;
  EpisodeProgressData& operator=(EpisodeProgressData&&) = delete;

  // Raised after every change that must be saved (all but DidWatchRewarded).
  platform::Event<> OnStateChanged;

  // --- saved state -------------------------------------------------------------------------------
  const Config::EpisodeConfig& config() const { return _episodeConfig; }
  int episodeIndex() const { return _episodeIndex; }
  // Counted from 1; numLevels + 1 once the last level is passed.
  int currentLevel() const { return _currentLevel; }
  const std::vector<FoodUnlockData>& unlockedFoods() const { return _unlockedFoods; }
  const std::vector<std::string>& offeredFoodIds() const { return _offeredFoodIds; }
  int timesWatchedRewardedAfterOffer() const { return _timesWatchedRewardedAfterOffer; }
  int numOfPrevLevels() const { return _numOfPrevLevels; }

  // --- not saved ---------------------------------------------------------------------------------
  // The loaded bundle's very list; nullptr until OnPrefabDataLoaded and after ClearFoodReferences.
  const std::shared_ptr<FoodList>& foodItems() const { return _foodItems; }

  // --- derived -----------------------------------------------------------------------------------
  int levelCount() const { return _episodeConfig.numLevels(); }
  const std::string& episodeId() const { return _episodeConfig.id(); }
  // The level's number over all episodes, from 1; the largest int rather than an overflow.
  int totalLevelIndex() const;
  bool isFirstEpisode() const { return _episodeIndex == 0; }
  bool isFirstOffer() const { return _episodeIndex == 0 && _currentLevel - 1 <= _episodeConfig.offerFrequency(); }
  bool hasMoreLevels() const { return _currentLevel <= _episodeConfig.numLevels(); }
  bool hasTutorial() const { return _episodeIndex == 0 && _currentLevel == 1; }
  float rewardedWatchPercentTreshold() const { return _episodeConfig.rewardedWatchPercentTreshold(); }
  float rewardedWatchPercentAfterOffer() const;
  // Zero-based level indexes followed by an offer; it stops after the offer that unlocked the last
  // food once every food is unlocked.
  std::vector<int> offerIndexes() const;
  // The level being played is followed by an offer.
  bool hasOfferAfterLevel() const { return GetOfferIndexOfLevel(_currentLevel) != -1; }
  // The level just passed is followed by an offer (read after LevelPassed).
  bool hasOfferNow() const { return GetOfferIndexOfLevel(_currentLevel - 1) != -1; }
  // The food gifted after a won level: the second food while it is locked.
  std::shared_ptr<FoodItem> foodItemToUnlock() const;
  Picture episodeIcon() const;
  Picture nextEpisodeIcon() const;

  // --- operations --------------------------------------------------------------------------------
  void SetPrefabManager(PrefabManager* prefabManager, std::optional<std::string> nextEpisodeId);
  // Takes the foods of the bundle the catalogue has loaded and gives them this episode's state.
  void OnPrefabDataLoaded();
  // The same with a given food list (a bundle made in code; nullptr for none).
  void UseFoodItems(std::shared_ptr<FoodList> foodItems);
  void ClearFoodReferences() { _foodItems.reset(); }
  void LevelPassed();
  void FoodUnlocked(const std::string& foodId);
  // Marks the foods of the coming offer (the first three locked ones) as offered and restarts the
  // rewarded count.
  void FirstThreeOffered();
  void DidWatchRewarded() { ++_timesWatchedRewardedAfterOffer; }
  // The food unlocked in the offer at that position of the schedule, if the food list has it.
  std::shared_ptr<FoodItem> GetUnlockedFoodForOffer(int index) const;
  // The position in the schedule of the level index level - 1, or -1.
  int GetOfferIndexOfLevel(int level) const;

  // Gives each food of the list its unlock state, offered flag and price.
  void InitializeFoods();

  // For a record read back from stored data: brings the values no play can produce to the nearest
  // valid one (a level from 1 to numLevels + 1, counts not below 0, previous levels that leave room
  // for this episode's), adding "<at><key> (was X, now Y)" to `repaired` for each.
  void BringIntoRange(const std::string& at, std::vector<std::string>& repaired);

 private:
  friend struct platform::json::Access;
  friend class GameData;
  friend class DebugOptions;  // writes the current level directly
  EpisodeProgressData() = default;

  template <class Fields>
  void JsonFields(Fields& field) {
    field("config", _episodeConfig);
    field("episodeIndex", _episodeIndex);
    field("currentLevel", _currentLevel);
    field("unlockedFoods", _unlockedFoods);
    field("offeredFoods", _offeredFoodIds);
    field("timesWatchedRewarded", _timesWatchedRewardedAfterOffer);
    field("numOfPrevLevels", _numOfPrevLevels);
  }

  bool AnyFoodLocked() const;

  Config::EpisodeConfig _episodeConfig;
  int _episodeIndex = 0;
  int _currentLevel = 1;
  std::vector<FoodUnlockData> _unlockedFoods;
  std::vector<std::string> _offeredFoodIds;
  int _timesWatchedRewardedAfterOffer = 0;
  int _numOfPrevLevels = 0;

  std::shared_ptr<FoodList> _foodItems;
  platform::ObjectRef<PrefabManager> _prefabManager;
  std::optional<std::string> _nextEpisodeId;
};

PLATFORM_JSON_RECORD_DECLARE(EpisodeProgressData);
