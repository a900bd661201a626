/*
 * Plays through the life of a saved game: a configuration is written as a packaged file, a manager
 * is started on it, levels are won or money moved, and the stored JSON is compared. A change is
 * saved on the next frame, so tests call Step before they read the store. Starting again on the
 * same store stands for a new run of the game. The later tests put damaged or odd records into the
 * store first and check what is repaired, what is kept aside and what is logged.
 */
#include <gtest/gtest.h>

#include "platform/app/StartFailure.h"
#include <sqlite3.h>

#include <limits>

#include "data/DataTestSupport.h"
#include "data/GameConfigManager.h"
#include "data/GameData.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "platform/json/Json.h"
#include "support/AppFixture.h"

namespace {

using platform::Store;
using platform::json::Json;

// Three real episodes listed out of order: Chinese (no 1), Drinks (no 2), FastFood (no 3).
constexpr const char* kThreeEpisodes = R"({"version":"test:1","episodeConfigs":[
    {"id":"FastFood","no":3,"numLevels":4},
    {"id":"Chinese","no":1,"numLevels":2,"offerFrequency":1},
    {"id":"Drinks","no":2,"numLevels":3}]})";

class GameDataManagerTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    prefabs = platform::GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
  }
  void TearDown() override {
    // The component belongs to its game object, so just the pointer is dropped before the base
    // class takes the app down.
    manager = nullptr;
    AppTest::TearDown();
  }

  // A start of the game: the configuration (the local copy, as the development wiring reads it), then
  // the game data, as the loading routine runs them.
  GameDataManager* Start(const std::string& configJson = kThreeEpisodes) {
    resources.Write("Configs/config_development.json", configJson);
    config = std::make_unique<Config::GameConfigManager>();
    config->OnInitialize("quobble", Environment::EnvironmentType::Local);
    EXPECT_TRUE(config->IsInitialized());
    // On a restart the old manager goes first, and the Step gives its destruction a frame before
    // the new one is created, so that two managers do not work on the same key.
    if (manager) platform::Destroy(manager->gameObject());
    Step();
    manager = platform::GameObject::Create("Game Data Manager")->AddComponent<GameDataManager>();
    // The order counts: the manager needs its collaborators before Initialize, which reads the
    // stored record and picks the episode.
    manager->OnInject(config.get(), &persistence, prefabs);
    manager->Initialize();
    return manager;
  }

  Json Stored() {
    EXPECT_TRUE(Store().HasKey("game_data"));
    // A missing key fails the expectation above and gives JSON null. Text that does not parse
    // throws, because parse keeps its exceptions on here.
    return Json::parse(Store().GetString("game_data", "null"));
  }

  void WinLevels(int count) {
    for (int i = 0; i < count; ++i) manager->LevelPassed();
  }

  std::vector<std::string> PlayedIds() {
    std::vector<std::string> ids;
    for (const auto& episode : manager->allPlayedEpisodes()) ids.push_back(episode->episodeId());
    return ids;
  }

  // The members down to persistence stay the same through repeated calls of Start, so a second
  // start finds the store as the first one left it; the configuration and the manager are made
  // anew.
  datatest::TempDataFolder data;
  datatest::TempResources resources;
  PersistenceManager persistence{true};
  std::unique_ptr<Config::GameConfigManager> config;
  PrefabManager* prefabs = nullptr;
  GameDataManager* manager = nullptr;
};

TEST_F(GameDataManagerTest, FirstRunStartsTheLowestEpisodeAndSavesOnTheNextFrame) {
  resources.Write("Configs/config_development.json", kThreeEpisodes);
  datatest::Log log;
  int loadedCalls = 0;
  config = std::make_unique<Config::GameConfigManager>();
  config->OnInitialize("quobble", Environment::EnvironmentType::Local);
  // The wiring is written out instead of using Start, because the handler has to be added before
  // Initialize and the state before that call is checked too.
  manager = platform::GameObject::Create("Game Data Manager")->AddComponent<GameDataManager>();
  manager->OnUserDataLoaded.Add([&] {
    ++loadedCalls;
    EXPECT_TRUE(manager->IsUserDataLoaded());
  });
  manager->OnInject(config.get(), &persistence, prefabs);
  EXPECT_EQ(manager->gameData(), nullptr);
  manager->Initialize();

  auto episode = manager->episodeProgress();
  ASSERT_TRUE(episode);
  EXPECT_EQ(loadedCalls, 1);
  EXPECT_EQ(episode->episodeId(), "Chinese");
  EXPECT_EQ(episode->episodeIndex(), 0);
  EXPECT_EQ(episode->numOfPrevLevels(), 0);
  EXPECT_EQ(episode->currentLevel(), 1);
  EXPECT_EQ(manager->moneyAmount(), 0);
  EXPECT_FALSE(manager->ShouldPresentOffer());
  EXPECT_FALSE(manager->gameOver());
  EXPECT_EQ(manager->gameData()->userId(), platform::device::DeviceId());
  EXPECT_FALSE(Store().HasKey("game_data")) << "the save waits for the next frame";

  // The current bundle is loaded and its foods carry the episode's prices and unlocks.
  ASSERT_TRUE(episode->foodItems());
  EXPECT_EQ(episode->foodItems(), prefabs->GetLoadedPrefabData()->foodItems());
  EXPECT_EQ(prefabs->GetLoadedPrefabData()->episodeId(), "Chinese");
  // The price is base + index x increment: with the defaults 10 and 1, food 2 costs 10 + 2 = 12.
  EXPECT_FLOAT_EQ(episode->foodItems()->at(2)->price, 12);
  // minUnlocked is 2 by default, so foods 0 and 1 are open and food 2 is the first locked one.
  EXPECT_TRUE(episode->foodItems()->at(1)->unlocked);
  EXPECT_FALSE(episode->foodItems()->at(2)->unlocked);
  EXPECT_EQ(episode->nextEpisodeIcon().path(), "Episodes/Drinks/icon");
  EXPECT_EQ(manager->GetEpisodeBackground().path(), "Templates/Backgrounds/Chinese");
  EXPECT_EQ(manager->GetEpisodeAudioType(), 1);

  Step();
  EXPECT_EQ(log.Count("[GameDataManager] => Save Game Data"), 1);
  const Json stored = Stored();
  EXPECT_EQ(stored["episodeProgresses"].size(), 1u);
  EXPECT_EQ(stored["episodeProgresses"][0]["config"]["id"], "Chinese");
  EXPECT_EQ(stored["money"], 0.0);
}

TEST_F(GameDataManagerTest, EpisodesArePlayedInAscendingNoAndTheLastOneEndsTheGame) {
  Start();
  // Chinese has 2 levels, so the second win finishes it and starts Drinks at level 1 within the
  // same call.
  WinLevels(2);
  EXPECT_EQ(PlayedIds(), (std::vector<std::string>{"Chinese", "Drinks"}));
  auto drinks = manager->episodeProgress();
  EXPECT_EQ(drinks->episodeIndex(), 1);
  EXPECT_EQ(drinks->numOfPrevLevels(), 2);
  EXPECT_EQ(drinks->currentLevel(), 1);
  // The total is numOfPrevLevels + currentLevel, here 2 + 1.
  EXPECT_EQ(drinks->totalLevelIndex(), 3);
  EXPECT_EQ(drinks->nextEpisodeIcon().path(), "Episodes/FastFood/icon");

  WinLevels(3);
  auto fastFood = manager->episodeProgress();
  EXPECT_EQ(PlayedIds(), (std::vector<std::string>{"Chinese", "Drinks", "FastFood"}));
  // 2 levels of Chinese and 3 of Drinks lie before it.
  EXPECT_EQ(fastFood->numOfPrevLevels(), 5);
  EXPECT_EQ(fastFood->episodeIndex(), 2);
  EXPECT_EQ(fastFood->nextEpisodeIcon(), prefabs->defaultEpisodeIcon()) << "no episode follows the last one";
  EXPECT_FALSE(manager->gameOver());

  WinLevels(4);
  EXPECT_TRUE(manager->gameOver());
  EXPECT_EQ(PlayedIds().size(), 3u) << "no record is added after the last episode";
  EXPECT_EQ(manager->episodeProgress(), fastFood) << "the finished episode stays current";
  EXPECT_FALSE(fastFood->hasMoreLevels());

  Step();
  const Json stored = Stored();
  ASSERT_EQ(stored["episodeProgresses"].size(), 3u);
  EXPECT_EQ(stored["episodeProgresses"][2]["numOfPrevLevels"], 5);
  // A finished episode is stored with currentLevel one past its level count, here 4 + 1. The
  // stored record has no key for the end of the game, so the next start works it out from this.
  EXPECT_EQ(stored["episodeProgresses"][2]["currentLevel"], 5);

  // The next start finds everything finished at once.
  Start();
  EXPECT_TRUE(manager->gameOver());
  EXPECT_EQ(PlayedIds().size(), 3u);
}

// SeaFood is new and has no 0, below the finished Chinese. The next episode is the one with the
// lowest no among those not yet played, not the one that follows the current no.
TEST_F(GameDataManagerTest, AnEpisodeAddedLaterWithASmallerNoComesNext) {
  Start();
  WinLevels(2);
  Step();
  Start(R"({"episodeConfigs":[{"id":"FastFood","no":3},{"id":"Chinese","no":1,"numLevels":2},
                              {"id":"Drinks","no":2,"numLevels":1},{"id":"SeaFood","no":0,"numLevels":1}]})");
  EXPECT_EQ(manager->episodeProgress()->episodeId(), "Drinks") << "an unfinished episode stays current";
  // Drinks was started with 3 levels, so these three wins finish it and SeaFood begins. Had the
  // new count of 1 been used, the first win would have ended Drinks, the second SeaFood, and the
  // third would have fallen in FastFood.
  WinLevels(3);  // Drinks keeps the tuning it was started with
  EXPECT_EQ(manager->episodeProgress()->episodeId(), "SeaFood");
}

// With frequency 3 the first offer belongs to the level with index 2, which is the third win. The
// flag is part of the stored record, so a queued offer outlasts a restart until OfferPresented
// clears it.
TEST_F(GameDataManagerTest, AWonOfferLevelQueuesTheOfferUntilItIsPresented) {
  Start(R"({"episodeConfigs":[{"id":"Drinks","no":1,"numLevels":9,"offerFrequency":3}]})");
  WinLevels(2);
  EXPECT_FALSE(manager->ShouldPresentOffer());
  WinLevels(1);
  EXPECT_TRUE(manager->ShouldPresentOffer());
  Step();
  EXPECT_EQ(Stored()["offerSceneQueued"], true);

  manager->OfferPresented();
  EXPECT_FALSE(manager->ShouldPresentOffer());
  Step();
  EXPECT_EQ(Stored()["offerSceneQueued"], false);
}

// The changes come to 10 + 5.5 - 3 = 12.5. The first one schedules a save and the later ones of
// the frame join it, so the text written holds the final state.
TEST_F(GameDataManagerTest, ChangesWithinAFrameMakeOneSaveHoldingThemAll) {
  Start();
  Step();
  // Made after the first Step, so that the save of the new game is not counted.
  datatest::Log log;
  manager->MoneyEarned(10);
  manager->MoneyEarned(5.5f);
  manager->MoneySpent(3);
  EXPECT_FLOAT_EQ(manager->moneyAmount(), 12.5f);
  Step();
  EXPECT_EQ(log.Count("Save Game Data"), 1);
  EXPECT_EQ(Stored()["money"], 12.5);
  Step(3);
  EXPECT_EQ(log.Count("Save Game Data"), 1) << "nothing changed since";

  // An episode change and a data change in one frame also make one save.
  manager->episodeProgress()->DidWatchRewarded();
  manager->LevelPassed();
  manager->MoneyEarned(1);
  Step();
  EXPECT_EQ(log.Count("Save Game Data"), 2);
  EXPECT_EQ(Stored()["episodeProgresses"][0]["timesWatchedRewarded"], 1);
  EXPECT_EQ(Stored()["episodeProgresses"][0]["currentLevel"], 2);
}

// The save waits for a frame that a switched-off object would not get, so it is written while the
// object is being switched off. Later changes are written straight away for the same reason; no
// Step runs after them here.
TEST_F(GameDataManagerTest, ASaveScheduledWhenTheManagerIsSwitchedOffIsWrittenAtOnce) {
  Start();
  Step();
  manager->MoneyEarned(7);
  manager->gameObject()->SetActive(false);
  EXPECT_EQ(Stored()["money"], 7.0);
  manager->MoneyEarned(1);
  EXPECT_EQ(Stored()["money"], 8.0);
}

// A stored record written by hand after the key table.
constexpr const char* kStoredGameData = R"({
  "userId": "player-1", "advertisementId": null, "appsflyer_id": "af-9", "money": 37.5,
  "offerSceneQueued": true, "lastAskedUpdateVersion": "1.4", "askedRate": true,
  "episodeProgresses": [
    {"config": {"id": "Chinese", "no": 1, "minUnlocked": 2, "numLevels": 2, "itemBasePrice": 10,
                "itemPriceIncrement": 2, "maxLockedOrderItem": 1, "orderDuration": 9.5,
                "rewardedWatchPercentTreshold": 0.7, "numCustomerInterval": [3, 4],
                "starTresholdIntervals": null, "itemCustomerRatioInterval": null, "offerFrequency": 1},
     "episodeIndex": 0, "currentLevel": 3, "unlockedFoods": [{"offerIndex": 0, "foodId": "spring_roll"}],
     "offeredFoods": ["spring_roll", "bao_bun", "fried_rice"], "timesWatchedRewarded": 0, "numOfPrevLevels": 0},
    {"config": {"id": "Drinks", "no": 2, "numLevels": 6, "offerFrequency": 2, "itemBasePrice": 20.5},
     "episodeIndex": 1, "currentLevel": 4,
     "unlockedFoods": [{"offerIndex": 0, "foodId": "lemonade"}, {"offerIndex": -1, "foodId": "coconut"}],
     "offeredFoods": ["lemonade", "iced_coffee"], "timesWatchedRewarded": 2, "numOfPrevLevels": 2}
  ]})";

TEST_F(GameDataManagerTest, AHandWrittenStoredRecordLoadsWithItsValues) {
  // Written before Start, because the manager reads the key while it initialises.
  Store().SetString("game_data", kStoredGameData);
  Start();
  GameData& game = *manager->gameData();
  EXPECT_EQ(game.userId(), "player-1");
  EXPECT_FALSE(game.userAdvertisementId.has_value());
  EXPECT_EQ(game.AppsFlyerId, "af-9");
  EXPECT_FLOAT_EQ(game.moneyAmount(), 37.5f);
  EXPECT_TRUE(manager->ShouldPresentOffer());
  EXPECT_EQ(game.lastAskedUpdateVersion(), "1.4");
  EXPECT_TRUE(game.askedToRate());
  EXPECT_EQ(PlayedIds(), (std::vector<std::string>{"Chinese", "Drinks"}));

  auto drinks = manager->episodeProgress();
  EXPECT_EQ(drinks->episodeIndex(), 1);
  EXPECT_EQ(drinks->currentLevel(), 4);
  // 2 levels before this episode + level 4.
  EXPECT_EQ(drinks->totalLevelIndex(), 6);
  EXPECT_EQ(drinks->timesWatchedRewardedAfterOffer(), 2);
  EXPECT_FLOAT_EQ(drinks->config().itemBasePrice(), 20.5f) << "the episode keeps its own copy of the tuning";
  EXPECT_EQ(drinks->config().numLevels(), 6);
  EXPECT_EQ(drinks->config().orderDuration(), 6) << "a key missing from the stored copy keeps its default";

  // The Drinks foods in catalogue order: water, orange_juice, lemonade, iced_coffee, strawberry_smoothie, ...
  const auto& foods = *drinks->foodItems();
  EXPECT_EQ(foods.at(2)->id(), "lemonade");
  EXPECT_TRUE(foods.at(2)->unlocked);
  // Food 6 lies past the two that are open from the start, so its unlock comes from the coconut
  // entry. An entry with offerIndex -1 therefore unlocks its food like any other.
  EXPECT_TRUE(foods.at(6)->unlocked);
  EXPECT_FALSE(foods.at(3)->unlocked);
  EXPECT_TRUE(foods.at(3)->offered);
  // Base 20.5 from the stored copy, the default increment 1 and index 3 give 23.5.
  EXPECT_FLOAT_EQ(foods.at(3)->price, 20.5f + 3);
  EXPECT_EQ(drinks->GetUnlockedFoodForOffer(0), foods.at(2));
  EXPECT_EQ(manager->allPlayedEpisodes()[0]->foodItems(), nullptr) << "only the current episode has live foods";
  Step();
  EXPECT_EQ(Store().GetString("game_data").find("player-1") != std::string::npos, true);
}

// An update that renamed or removed an episode leaves players in it with a stored episode that is not
// packaged: the record is kept aside and the player plays on with the next episode, money kept.
TEST_F(GameDataManagerTest, AStoredEpisodeThatIsNotPackagedIsRepairedAndPlayGoesOn) {
  const std::string stored =
      R"({"userId":"player-1","money":37.5,"episodeProgresses":[)"
      R"({"config":{"id":"Chinese","no":1,"numLevels":2},"episodeIndex":0,"currentLevel":3,"numOfPrevLevels":0},)"
      R"({"config":{"id":"Atlantis","no":2,"numLevels":9},"episodeIndex":1,"currentLevel":5,"numOfPrevLevels":2}]})";
  Store().SetString("game_data", stored);
  datatest::Log log;
  Start();
  EXPECT_EQ(platform::RunFailure(), std::nullopt) << "the player is not locked out";
  EXPECT_EQ(PlayedIds(), (std::vector<std::string>{"Chinese", "Drinks"}));
  // The new episode begins at its own first level; the 5 stored for Atlantis is not carried over.
  EXPECT_EQ(manager->episodeProgress()->currentLevel(), 1);
  // 2 levels of Chinese + level 1; the 9 levels of Atlantis do not count.
  EXPECT_EQ(manager->episodeProgress()->totalLevelIndex(), 3) << "counted after the episodes still there";
  ASSERT_NE(manager->episodeProgress()->foodItems(), nullptr) << "the next episode's foods are loaded";
  EXPECT_FLOAT_EQ(manager->moneyAmount(), 37.5f);
  // The whole original text is set aside, including the entry that the repaired record no longer
  // has.
  EXPECT_EQ(Store().GetString("game_data_unreadable"), stored);
  EXPECT_TRUE(log.Has(platform::log::Level::Error, "Atlantis"));
  Step(2);
  EXPECT_EQ(Stored()["episodeProgresses"].size(), 2u);
  EXPECT_EQ(Stored()["episodeProgresses"][1]["config"]["id"], "Drinks");
}

TEST_F(GameDataManagerTest, AStoredRecordFromAnOlderVersionKeepsTheDefaultsOfMissingKeys) {
  Store().SetString("game_data",
                    R"({"userId":"veteran","money":5,"episodeProgresses":[{"config":{"id":"Chinese"},"currentLevel":3}],
                        "retiredKey":[1,2]})");
  Start();
  GameData& game = *manager->gameData();
  EXPECT_EQ(game.userId(), "veteran");
  EXPECT_FLOAT_EQ(game.moneyAmount(), 5);
  EXPECT_FALSE(game.offerSceneQueued());
  EXPECT_FALSE(game.askedToRate());
  EXPECT_FALSE(game.lastAskedUpdateVersion().has_value());
  EXPECT_FALSE(game.AppsFlyerId.has_value());
  auto episode = manager->episodeProgress();
  EXPECT_EQ(episode->episodeIndex(), 0);
  EXPECT_EQ(episode->currentLevel(), 3);
  EXPECT_EQ(episode->numOfPrevLevels(), 0);
  EXPECT_TRUE(episode->unlockedFoods().empty());
  // The stored tuning has just an id, so numLevels is the default 15, and level 3 is in the middle
  // of the episode. With the 2 levels of today's configuration, level 3 would lie past the end,
  // Chinese would count as finished and a second episode would have been added.
  EXPECT_EQ(episode->config().numLevels(), 15) << "the stored copy of the tuning, not today's configuration";
  EXPECT_EQ(PlayedIds().size(), 1u);
}

TEST_F(GameDataManagerTest, SavingAndLoadingKeepsEveryKey) {
  Store().SetString("game_data", kStoredGameData);
  Start();
  manager->gameData()->userAdvertisementId = "ad-id";
  manager->episodeProgress()->FirstThreeOffered();
  manager->MoneyEarned(2);
  Step();
  const Json first = Stored();
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  // Sorted, so that the test fixes the names of the keys but not their order.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"advertisementId", "appsflyer_id", "askedRate", "episodeProgresses",
                                            "lastAskedUpdateVersion", "money", "offerSceneQueued", "userId"}));
  for (const auto& episode : first["episodeProgresses"]) EXPECT_EQ(episode.size(), 7u);

  // A new run from the file on disk: close the store, open it again.
  manager->gameObject()->SetActive(false);
  platform::CloseStore();
  platform::OpenStore(data.path);
  Start();
  // Earning 0 alters no value, so a save made after it must give back the same record.
  manager->MoneyEarned(0);
  Step();
  EXPECT_EQ(Stored(), first);
}

TEST_F(GameDataManagerTest, UnreadableStoredDataIsKeptAsideAndANewGameStarts) {
  // The text breaks off after a key, so it is no valid JSON. Nothing is rescued from the part
  // before the break: the new game begins with no money and the first episode.
  Store().SetString("game_data", R"({"userId":"player-1","money":)");
  datatest::Log log;
  Start();
  EXPECT_EQ(Store().GetString("game_data_unreadable"), R"({"userId":"player-1","money":)");
  EXPECT_EQ(manager->episodeProgress()->episodeId(), "Chinese");
  EXPECT_EQ(manager->moneyAmount(), 0);
  EXPECT_TRUE(log.Has(platform::log::Level::Error, "game_data_unreadable"));
  Step();
  EXPECT_EQ(Stored()["episodeProgresses"].size(), 1u);
  // Checked again after the first save of the new game, which must replace the main key and leave
  // this one alone.
  EXPECT_EQ(Store().GetString("game_data_unreadable"), R"({"userId":"player-1","money":)");
}

TEST_F(GameDataManagerTest, LevelDataIsMadeForTheCurrentEpisode) {
  Start();
  auto level = manager->GetLevelData();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->episodeProgress(), manager->episodeProgress());
  EXPECT_EQ(level->CreateOrders().size(), 3u) << "the very first level";
  // The first level is still held here, so a second object cannot have been given the same
  // address.
  EXPECT_NE(manager->GetLevelData(), level) << "a new level each time";
  ASSERT_TRUE(manager->GetPackageMaterial());
  EXPECT_EQ(manager->GetPackageMaterial(), manager->GetPackageMaterial()) << "one material per bundle";
}

TEST_F(GameDataManagerTest, APackagedConfigurationWithoutEpisodesEndsTheRunBeforeAnyGameData) {
  // Start cannot be used, since it expects the configuration to be initialised. Here the run has
  // to end at the configuration, before a manager could store a game without episodes.
  resources.Write("Configs/config_development.json", R"({"episodeConfigs":[]})");
  config = std::make_unique<Config::GameConfigManager>();
  config->OnInitialize("quobble", Environment::EnvironmentType::Local);
  EXPECT_FALSE(config->IsInitialized());
  ASSERT_TRUE(platform::RunFailure());
  EXPECT_NE(platform::RunFailure()->find("Configs/config_development.json"), std::string::npos);
  EXPECT_FALSE(Store().HasKey("game_data")) << "no empty game was saved";
}

int Warnings(const datatest::Log& log) {
  int n = 0;
  for (const auto& line : log.lines) n += line.level == platform::log::Level::Warning;
  return n;
}

// One stored episode of Drinks (6 levels, an offer every 2nd) with the values of a test.
std::string StoredWith(const std::string& money, const std::string& configExtra, const std::string& progressExtra,
                       const std::string& entriesBefore = "") {
  // The extra parts are put after the ordinary keys, so a key may appear twice, and the tests
  // count on the parser taking the last value: adding "currentLevel":0 overrides the 3. An extra
  // part brings its own leading comma, and entriesBefore its trailing one, as in "null,".
  return R"({"userId":"player-1","money":)" + money + R"(,"episodeProgresses":[)" + entriesBefore +
         R"({"config":{"id":"Drinks","no":2,"numLevels":6,"offerFrequency":2)" + configExtra +
         R"(},"episodeIndex":0,"currentLevel":3,"unlockedFoods":[],"offeredFoods":[],"timesWatchedRewarded":0,)" +
         R"("numOfPrevLevels":0)" + progressExtra + "}]}";
}

// A stored record is brought into range value by value, so the rest of the player's progress
// stays, unlike a download, which is refused as a whole. One warning gives the path with the old
// and the new value, and the original text is kept aside.
TEST_F(GameDataManagerTest, StoredValuesNoPlayCanProduceAreBroughtIntoRangeAndTheTextKept) {
  struct Case {
    std::string stored;
    const char* key;
    int currentLevel;
    int totalLevelIndex;
    float money;
  };
  // The largest numOfPrevLevels is brought down to kMax - 7. Drinks has 6 levels and stands at 7
  // when finished, so numOfPrevLevels + currentLevel can then reach kMax but not overflow. At
  // level 3 the total is kMax - 7 + 3 = kMax - 4.
  constexpr int kMax = std::numeric_limits<int>::max();
  const Case cases[] = {
      {StoredWith("-50", "", ""), "money (was -50, now 0)", 3, 3, 0},
      {StoredWith("1", "", R"(,"currentLevel":0)"), "episodeProgresses[0].currentLevel (was 0, now 1)", 1, 1, 1},
      {StoredWith("1", "", R"(,"currentLevel":-7)"), "episodeProgresses[0].currentLevel (was -7, now 1)", 1, 1, 1},
      {StoredWith("1", "", R"(,"numOfPrevLevels":-4)"), "episodeProgresses[0].numOfPrevLevels (was -4, now 0)", 3, 3,
       1},
      {StoredWith("1", "", R"(,"numOfPrevLevels":2147483647)"),
       "episodeProgresses[0].numOfPrevLevels (was 2147483647, now 2147483640)", 3, kMax - 4, 1},
      {StoredWith("1", "", R"(,"timesWatchedRewarded":-2)"),
       "episodeProgresses[0].timesWatchedRewarded (was -2, now 0)", 3, 3, 1},
      {StoredWith("1", R"(,"numLevels":-2147483648)", ""),
       "episodeProgresses[0].config.numLevels (was -2147483648, now 1)", 2, 2, 1},
      {StoredWith("1", R"(,"offerFrequency":0)", ""), "episodeProgresses[0].config.offerFrequency (was 0, now 1)", 3,
       3, 1},
      {StoredWith("1", "", "", "null,"), "episodeProgresses[0] (was null, now dropped)", 3, 3, 1},
      {StoredWith("1.9e32", "", ""), "money (was 1.9e+32, now 9999999)", 3, 3, 9999999},
      {StoredWith("1", R"(,"orderDuration":0.001)", ""), "episodeProgresses[0].config.orderDuration (was 0.001, now 1)",
       3, 3, 1},
      {StoredWith("1", R"(,"itemBasePrice":1e30)", ""),
       "episodeProgresses[0].config.itemBasePrice (was 1e+30, now 1000)", 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // This also removes the text set aside in the row before, which could otherwise hide a missing
    // copy.
    Store().DeleteAll();
    Store().SetString("game_data", c.stored);
    datatest::Log log;
    Start();
    EXPECT_EQ(Warnings(log), 1) << log.All();
    EXPECT_EQ(log.Errors(), 0) << log.All();
    EXPECT_TRUE(log.Has(platform::log::Level::Warning, c.key)) << log.All();
    EXPECT_EQ(Store().GetString("game_data_unreadable"), c.stored);
    // A level count repaired to 1 leaves level 3 beyond the end, which is brought to 2: the episode is
    // finished and the next one (FastFood) starts.
    auto drinks = manager->allPlayedEpisodes().at(0);
    EXPECT_EQ(drinks->currentLevel(), c.currentLevel);
    EXPECT_EQ(drinks->totalLevelIndex(), c.totalLevelIndex);
    EXPECT_FLOAT_EQ(manager->moneyAmount(), c.money);
    // A level total that had overflowed would be likely to show up as a negative number.
    EXPECT_GE(manager->gameData()->GetTotalNumberOfLevels(), 0);
    Step();
    // The second start gets its own log, made after the Step that saves the repaired record, so
    // the first start's warning is not counted again.
    datatest::Log nextStart;
    Start();
    EXPECT_EQ(Warnings(nextStart) + nextStart.Errors(), 0) << "the repaired record was saved: " << nextStart.All();
  }
}

TEST_F(GameDataManagerTest, MoneyStopsAtTheMostThePlayerCanHold) {
  Start();
  manager->MoneyEarned(Config::kMaxItemPrice * 100 * 100);
  manager->MoneyEarned(9999000);
  EXPECT_FLOAT_EQ(manager->moneyAmount(), kMaxMoney);
  // What was earned above the limit is not remembered: spending counts down from kMaxMoney, so
  // 9999999 - 999 leaves 9999000. Whole numbers of this size, below 2^24, are still exact in a
  // float.
  manager->MoneySpent(999);
  EXPECT_FLOAT_EQ(manager->moneyAmount(), kMaxMoney - 999);
}

// The text itself parses, so the other keys are kept and money alone falls back to 0. A wrong type
// is logged as an error, whereas a value of the right type that is out of range gives a warning.
TEST_F(GameDataManagerTest, AValueOfTheWrongTypeIsReadAsItsDefaultAndTheLogSaysSo) {
  const char* stored = R"({"userId":"player-1","money":"lots","askedRate":true})";
  Store().SetString("game_data", stored);
  datatest::Log log;
  Start();
  EXPECT_EQ(log.Errors(), 1) << log.All();
  EXPECT_TRUE(log.Has(platform::log::Level::Error,
                      "[PersistenceManager] => stored \"game_data\" holds values of the wrong JSON type, read as their "
                      "defaults: money; the stored value is kept under \"game_data_unreadable\""))
      << log.All();
  EXPECT_EQ(manager->gameData()->userId(), "player-1");
  EXPECT_TRUE(manager->gameData()->askedToRate());
  EXPECT_FLOAT_EQ(manager->moneyAmount(), 0);
  EXPECT_EQ(Store().GetString("game_data_unreadable"), stored);
  Step();
  EXPECT_EQ(Stored()["money"], 0.0);
  datatest::Log nextStart;
  Start();
  EXPECT_EQ(nextStart.Errors(), 0) << nextStart.All();
}

TEST_F(GameDataManagerTest, DeeplyNestedStoredDataIsKeptAsideWithoutCrashing) {
  // About 2 MB of valid JSON, nested a million deep. It has to be refused by the limit of 32
  // levels, because following the nesting by recursion would use up the stack.
  const std::string deep = R"({"userId":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
  Store().SetString("game_data", deep);
  datatest::Log log;
  Start();
  // Cut to 2000 characters so that a failing test does not print a huge log.
  EXPECT_EQ(log.Errors(), 1) << log.All().substr(0, 2000);
  EXPECT_TRUE(log.Has(platform::log::Level::Error, "deeper than 32 levels"));
  EXPECT_EQ(Store().GetString("game_data_unreadable"), deep);
  EXPECT_NE(manager->gameData()->userId(), "");
  EXPECT_FLOAT_EQ(manager->moneyAmount(), 0);
  Step();
  EXPECT_EQ(Stored()["episodeProgresses"].size(), 1u);
  EXPECT_EQ(Store().GetString("game_data_unreadable"), deep);
}

TEST_F(GameDataManagerTest, StoredDataOfAnotherSqlKindIsCopiedAsItIsBeforeANewGameReplacesIt) {
  // The test writes through its own connection, so the store lets go of the file first.
  platform::CloseStore();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path / "store.db").c_str(), &db), SQLITE_OK);
    // The x'...' literal makes the value a blob instead of text. A column declared without a type
    // converts nothing, so it stays one when it is read back.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);"
                               "DELETE FROM kv; INSERT INTO kv VALUES('game_data', x'7b2275736572496422');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  platform::OpenStore(data.path);
  Start();
  Step();
  // A save that is still waiting has to be written before the store closes.
  manager->gameObject()->SetActive(false);
  platform::CloseStore();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path / "store.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // typeof shows the SQL kind and hex the bytes, so a blob turned into text while being copied
  // would be noticed. ORDER BY puts game_data before game_data_unreadable, which fixes the row
  // numbers used below.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), hex(value) FROM kv ORDER BY key", -1, &statement, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < 3; ++column)
      row += (column ? " " : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  ASSERT_EQ(rows.size(), 2u);
  // The new game's content is not fixed, so just the key and its kind are compared.
  EXPECT_TRUE(rows[0].starts_with("game_data text ")) << rows[0];
  EXPECT_EQ(rows[1], "game_data_unreadable blob 7B2275736572496422");
  // The test began with an open store, so it is opened again for the fixture's cleanup.
  platform::OpenStore(data.path);
}

}  // namespace
