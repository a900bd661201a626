/*
 * Checks the saved record of one episode: its current level, food offers and unlocks. The tests
 * build a record from a JSON config, hand it a food list with UseFoodItems and move it on with
 * LevelPassed, on which the offer lookups and unlock records depend. Levels count from 1 while
 * offerIndexes holds zero-based levels, so the offer after level 3 is stored as 2. Unlocks and
 * offered ids live in the record; prices and flags are written onto the shared food objects from
 * it.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "data/EpisodeProgressData.h"
#include "data/GameData.h"
#include "platform/json/Json.h"

namespace {

using datatest::Episode;
using datatest::Foods;

// An episode record numbered as the game data numbers it.
std::shared_ptr<EpisodeProgressData> Progress(std::string_view configJson, int prevLevels = 0, int episodeIndex = 0) {
  // Adding a record to a GameData gives it its episodeIndex, so fillers go in first: an index of 2
  // needs two earlier records. The returned pointer keeps the record alive after this GameData is
  // gone.
  GameData numbering;
  for (int i = 0; i < episodeIndex; ++i)
    numbering.AddNewEpisode(std::make_shared<EpisodeProgressData>(Episode(R"({"id":"earlier"})"), 0));
  auto progress = std::make_shared<EpisodeProgressData>(Episode(configJson), prevLevels);
  numbering.AddNewEpisode(progress);
  return progress;
}

// Moves forward only: a count of zero or less leaves the level as it is.
void PassLevels(EpisodeProgressData& progress, int count) {
  for (int i = 0; i < count; ++i) progress.LevelPassed();
}

class EpisodeProgressTest : public ::testing::Test {
 protected:
  datatest::TempDataFolder data;  // the device id of the numbering records
};

TEST_F(EpisodeProgressTest, ANewRecordStartsAtLevelOne) {
  auto first = Progress(R"({"id":"Chinese"})", 0, 0);
  EXPECT_EQ(first->currentLevel(), 1);
  EXPECT_TRUE(first->unlockedFoods().empty());
  EXPECT_TRUE(first->offeredFoodIds().empty());
  EXPECT_EQ(first->timesWatchedRewardedAfterOffer(), 0);
  EXPECT_EQ(first->totalLevelIndex(), 1);
  EXPECT_TRUE(first->hasTutorial());
  EXPECT_TRUE(first->isFirstOffer());
  EXPECT_TRUE(first->isFirstEpisode());
  EXPECT_EQ(first->foodItems(), nullptr);
  EXPECT_EQ(first->levelCount(), 15);
  EXPECT_EQ(first->episodeId(), "Chinese");

  // 27 earlier levels plus the current level 1 give the total index of 28.
  auto third = Progress(R"({"id":"FastFood"})", 27, 2);
  EXPECT_EQ(third->episodeIndex(), 2);
  EXPECT_EQ(third->totalLevelIndex(), 28);
  EXPECT_FALSE(third->hasTutorial());
  EXPECT_FALSE(third->isFirstOffer());
  EXPECT_FALSE(third->isFirstEpisode());
}

TEST_F(EpisodeProgressTest, LevelFlagsFollowTheCurrentLevel) {
  auto first = Progress(R"({"id":"a","numLevels":6,"offerFrequency":3})", 0, 0);
  auto later = Progress(R"({"id":"b","numLevels":6,"offerFrequency":3})", 6, 1);
  struct Row {
    int level;
    bool firstOffer, moreLevels, tutorial;
  };
  // Rows must rise by level, since both records are carried from row to row. With an offer every 3
  // levels, the first is shown once level 3 is passed, so isFirstOffer holds through level 4.
  // Level 7 of 6 means the episode is finished.
  const Row rows[] = {{1, true, true, true},   {2, true, true, false},  {4, true, true, false},
                      {5, false, true, false}, {6, false, true, false}, {7, false, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    PassLevels(*first, row.level - first->currentLevel());
    PassLevels(*later, row.level - later->currentLevel());
    EXPECT_EQ(first->isFirstOffer(), row.firstOffer);
    EXPECT_EQ(first->hasMoreLevels(), row.moreLevels);
    EXPECT_EQ(first->hasTutorial(), row.tutorial);
    EXPECT_FALSE(later->isFirstOffer());
    EXPECT_FALSE(later->hasTutorial());
    EXPECT_EQ(later->hasMoreLevels(), row.moreLevels);
  }
}

TEST_F(EpisodeProgressTest, InitializeFoodsSetsPricesAndUnlocks) {
  // A price is the base plus position times increment, so f3 costs 10 + 3 * 1 = 13. Here f0 and f1
  // are open through minUnlocked, f3 through its unlock record.
  auto progress = Progress(R"({"id":"a","itemBasePrice":10,"itemPriceIncrement":1,"minUnlocked":2})");
  auto foods = Foods(5);
  (*foods)[3]->offered = true;  // stale authored values are overwritten
  (*foods)[4]->unlocked = true;
  progress->UseFoodItems(foods);
  progress->FoodUnlocked("f3");
  progress->UseFoodItems(Foods(0));  // another list in between
  progress->UseFoodItems(foods);

  std::vector<float> prices;
  std::vector<bool> unlocked, offered;
  for (const auto& food : *foods) {
    prices.push_back(food->price);
    unlocked.push_back(food->unlocked);
    offered.push_back(food->offered);
  }
  EXPECT_EQ(prices, (std::vector<float>{10, 11, 12, 13, 14}));
  EXPECT_EQ(unlocked, (std::vector<bool>{true, true, false, true, false}));
  EXPECT_EQ(offered, (std::vector<bool>(5, false)));
  EXPECT_EQ(progress->foodItems(), foods) << "the very list of the bundle";
}

// While a food is locked, or no unlock is recorded, the whole schedule stands. Otherwise it is cut
// after the highest offer position among the records: 1 and 0, in either order, keep two entries,
// and a lone -1 keeps none.
TEST_F(EpisodeProgressTest, ScheduleStopsAtTheLastPurchasedOfferOnceEverythingIsUnlocked) {
  struct Case {
    const char* name;
    std::vector<int> unlockOffers;  // offer position of each unlock record, foods f2, f3, ...
    bool everythingUnlocked;
    std::vector<int> schedule;
  };
  const Case cases[] = {
      {"some food still locked", {0, 1}, false, {2, 5, 8, 11}},
      {"everything unlocked from the start", {}, true, {2, 5, 8, 11}},
      {"everything unlocked in offers 0 and 1", {0, 1}, true, {2, 5}},
      {"everything unlocked in offers 1 and 0", {1, 0}, true, {2, 5}},
      {"everything unlocked by a gift only", {-1}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The records are written as JSON because FoodUnlocked takes the offer from the current level,
    // so passing levels could not record offer 1 before offer 0.
    std::string unlocks;
    for (std::size_t i = 0; i < c.unlockOffers.size(); ++i)
      unlocks += (i ? "," : "") + std::string(R"({"offerIndex":)") + std::to_string(c.unlockOffers[i]) +
                 R"(,"foodId":"f)" + std::to_string(2 + i) + R"("})";
    GameData holder;
    auto report = platform::json::FromText(
        R"({"episodeProgresses":[{"config":{"id":"a","numLevels":15,"offerFrequency":3,"minUnlocked":2},
            "unlockedFoods":[)" + unlocks + "]}]}",
        holder);
    ASSERT_TRUE(report.Clean()) << report.Describe();
    auto progress = holder.episodeProgresses().at(0);
    EXPECT_EQ(progress->offerIndexes(), (std::vector<int>{2, 5, 8, 11})) << "no food list: the whole schedule";
    // minUnlocked opens f0 and f1 and the records open one food each. Two records plus 3 make five
    // foods and leave f4 locked; plus 2, nothing is locked.
    progress->UseFoodItems(Foods(static_cast<int>(c.unlockOffers.size()) + (c.everythingUnlocked ? 2 : 3)));
    EXPECT_EQ(progress->offerIndexes(), c.schedule);
  }
}

TEST_F(EpisodeProgressTest, OfferLookupsAroundAnOfferLevel) {
  auto progress = Progress(R"({"id":"a"})");
  progress->UseFoodItems(Foods(5));
  // hasOfferAfterLevel looks at the level being played, hasOfferNow at the one just won. The offer
  // after level 3 passes from the first to the second when the current level becomes 4.
  PassLevels(*progress, 2);  // playing level 3
  EXPECT_TRUE(progress->hasOfferAfterLevel());
  EXPECT_FALSE(progress->hasOfferNow());
  progress->LevelPassed();  // level 3 won
  EXPECT_TRUE(progress->hasOfferNow());
  EXPECT_FALSE(progress->hasOfferAfterLevel());
  EXPECT_EQ(progress->GetOfferIndexOfLevel(3), 0);
  EXPECT_EQ(progress->GetOfferIndexOfLevel(6), 1);
  EXPECT_EQ(progress->GetOfferIndexOfLevel(4), -1);
  EXPECT_EQ(progress->GetOfferIndexOfLevel(15), -1) << "no offer follows the last level";
}

TEST_F(EpisodeProgressTest, UnlocksRecordTheOfferThatFollowedTheLevelJustPassed) {
  auto progress = Progress(R"({"id":"a","minUnlocked":2})");
  auto foods = Foods(6);
  progress->UseFoodItems(foods);
  // The level just passed is the current level minus one: at 4 it is level 3, offer 0, and at 7 it
  // is level 6, offer 1. A level without an offer records -1.
  progress->LevelPassed();
  progress->FoodUnlocked("f2");  // after level 1: no offer
  PassLevels(*progress, 2);
  progress->FoodUnlocked("f3");  // after level 3: offer 0
  progress->FoodUnlocked("f4");
  PassLevels(*progress, 3);
  progress->FoodUnlocked("f5");  // after level 6: offer 1

  EXPECT_EQ(progress->unlockedFoods(),
            (std::vector<FoodUnlockData>{{-1, "f2"}, {0, "f3"}, {0, "f4"}, {1, "f5"}}));
  EXPECT_TRUE((*foods)[5]->unlocked);
  EXPECT_EQ(progress->GetUnlockedFoodForOffer(0), (*foods)[4]) << "the last food bought in that offer";
  EXPECT_EQ(progress->GetUnlockedFoodForOffer(1), (*foods)[5]);
  EXPECT_EQ(progress->GetUnlockedFoodForOffer(2), nullptr);
  // The records stay, but the food is looked up by id in the list now in use, and two foods end at
  // f1.
  progress->UseFoodItems(Foods(2));
  EXPECT_EQ(progress->GetUnlockedFoodForOffer(1), nullptr) << "the current list has no such food";
}

TEST_F(EpisodeProgressTest, FirstThreeOfferedMarksTheLockedFoodsOnce) {
  auto progress = Progress(R"({"id":"a","minUnlocked":2})");
  auto foods = Foods(7);
  progress->UseFoodItems(foods);
  // With f0, f1 and f3 open, the first locked foods in list order are f2, f4 and f5. The second
  // call must neither add f6 nor repeat an id.
  progress->FoodUnlocked("f3");
  progress->DidWatchRewarded();
  progress->FirstThreeOffered();
  progress->FirstThreeOffered();
  EXPECT_EQ(progress->offeredFoodIds(), (std::vector<std::string>{"f2", "f4", "f5"}));
  EXPECT_EQ(progress->timesWatchedRewardedAfterOffer(), 0);
  EXPECT_FALSE((*foods)[2]->offered) << "the flags follow at the next initialisation";
  progress->InitializeFoods();
  EXPECT_TRUE((*foods)[2]->offered);
}

TEST_F(EpisodeProgressTest, RewardedWatchRatio) {
  auto progress = Progress(R"({"id":"a","offerFrequency":3})");
  progress->DidWatchRewarded();
  progress->DidWatchRewarded();
  EXPECT_FLOAT_EQ(progress->rewardedWatchPercentAfterOffer(), 2.0f / 3.0f);
  // A frequency of 0 makes this the float division 1 / 0, so users of the ratio have to cope with
  // infinity.
  auto never = Progress(R"({"id":"b","offerFrequency":0})");
  never->DidWatchRewarded();
  EXPECT_TRUE(std::isinf(never->rewardedWatchPercentAfterOffer())) << "a division by zero, not an error";
}

TEST_F(EpisodeProgressTest, TheGiftIsTheSecondFoodWhileItIsLocked) {
  auto defaults = Progress(R"({"id":"a"})");
  EXPECT_EQ(defaults->foodItemToUnlock(), nullptr) << "no food list";
  defaults->UseFoodItems(Foods(4));
  EXPECT_EQ(defaults->foodItemToUnlock(), nullptr) << "minUnlocked 2 unlocks the second food";

  auto gift = Progress(R"({"id":"b","minUnlocked":1})");
  auto foods = Foods(4);
  gift->UseFoodItems(foods);
  EXPECT_EQ(gift->foodItemToUnlock(), (*foods)[1]);
  // No offer follows level 1, so the gift is recorded with -1 and is not taken for a purchase in
  // an offer.
  gift->LevelPassed();
  gift->FoodUnlocked("f1");
  EXPECT_EQ(gift->foodItemToUnlock(), nullptr);
  EXPECT_EQ(gift->unlockedFoods().front().offerIndex(), -1);
}

TEST_F(EpisodeProgressTest, EverySavedChangeButAWatchRaisesStateChanged) {
  auto progress = Progress(R"({"id":"a"})");
  progress->UseFoodItems(Foods(5));
  int raised = 0;
  progress->OnStateChanged.Add([&] { ++raised; });
  progress->LevelPassed();
  progress->FoodUnlocked("f2");
  progress->FirstThreeOffered();
  EXPECT_EQ(raised, 3);
  // A watch changes a saved count yet raises nothing, so listeners do not learn of it. The next
  // two calls touch just the food list and its flags, which are not saved.
  progress->DidWatchRewarded();
  progress->InitializeFoods();
  progress->ClearFoodReferences();
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(progress->foodItems(), nullptr);
}

TEST_F(EpisodeProgressTest, SavingAndReadingBackKeepsAllSevenKeys) {
  auto progress = Progress(R"({"id":"SeaFood","no":5,"numLevels":18,"numCustomerInterval":[4,6]})", 42, 3);
  progress->UseFoodItems(Foods(6));
  PassLevels(*progress, 3);
  // Three wins lead to level 4, so f2 is stored under offer 0. The watch has to come after
  // FirstThreeOffered, which sets the count back to 0.
  progress->FoodUnlocked("f2");
  progress->FirstThreeOffered();
  progress->DidWatchRewarded();

  const auto written = platform::json::ToJson(*progress);
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"config", "episodeIndex", "currentLevel", "unlockedFoods", "offeredFoods",
                                            "timesWatchedRewarded", "numOfPrevLevels"}));
  EXPECT_EQ(platform::json::Dump(written["unlockedFoods"]), R"([{"offerIndex":0,"foodId":"f2"}])");

  GameData holder;
  auto report = platform::json::FromJson(platform::json::Json::parse(R"({"episodeProgresses":[)" +
                                                                      platform::json::Dump(written) + "]}"),
                                         holder);
  ASSERT_TRUE(report.Clean()) << report.Describe();
  const auto& read = *holder.episodeProgresses().at(0);
  EXPECT_EQ(platform::json::ToJson(read), written);
  EXPECT_EQ(read.episodeIndex(), 3);
  EXPECT_EQ(read.currentLevel(), 4);
  EXPECT_EQ(read.numOfPrevLevels(), 42);
  EXPECT_EQ(read.timesWatchedRewardedAfterOffer(), 1);
  EXPECT_EQ(read.config().numCustomerInterval(), (std::vector<int>{4, 6}));
  EXPECT_EQ(read.foodItems(), nullptr) << "the unsaved members start empty";
}

}  // namespace
