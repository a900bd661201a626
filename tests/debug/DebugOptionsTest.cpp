/*
 * Drives the debug options by category and name through an OptionsRegistry, then checks the effect
 * on the game data, the money display, the store and the haptics record. The options are one
 * shared instance that remembers values, so the fixture resets it before and after a test. Tests
 * that look at saved data step two frames before reading the store.
 */
#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "data/PrefabManager.h"
#include "debug/DebugOptions.h"
#include "shared/MoneyDisplay.h"
#include "platform/debugpanel/OptionsRegistry.h"
#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "platform/ui/Text.h"
#include "support/AppFixture.h"

namespace {

// Two ids differ in case alone; their level counts, 4 and 5, tell which one was loaded.
constexpr const char* kEpisodes = R"({"version":"test:1","episodeConfigs":[
    {"id":"Chinese","no":1,"numLevels":6},
    {"id":"seafood","no":2,"numLevels":4},
    {"id":"SeaFood","no":3,"numLevels":5},
    {"id":"Drinks","no":4,"numLevels":3}]})";

class DebugOptionsTest : public testing_support::AppTest {
 protected:
  // The order matters: the configuration is written before the manager that loads it initialises,
  // and GameDataManager gets its collaborators before Initialize.
  void SetUp() override {
    AppTest::SetUp();
    DebugOptions::Current().ResetForTests();
    resources.Write("Configs/config_development.json", kEpisodes);
    config = std::make_unique<Config::GameConfigManager>();
    config->OnInitialize("quobble", Environment::EnvironmentType::Local);
    auto* prefabs = platform::GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
    gameData = platform::GameObject::Create("Game Data Manager")->AddComponent<GameDataManager>();
    gameData->OnInject(config.get(), &persistence, prefabs);
    gameData->Initialize();
    options.Register(registry);
  }
  void TearDown() override {
    DebugOptions::Current().ResetForTests();
    AppTest::TearDown();
  }

  MoneyDisplay* AddMoneyDisplay() {
    auto* object = platform::GameObject::Create("Money");
    auto* display = object->AddComponent<MoneyDisplay>();
    display->text = object->AddComponent<platform::ui::Text>();
    return display;
  }

  // With nothing saved, the default text parses to a JSON null, which holds no money to return.
  float StoredMoney() {
    auto stored = platform::json::Json::parse(platform::Store().GetString("game_data", "null"));
    return stored["money"].get<float>();
  }

  datatest::TempDataFolder data;
  datatest::TempResources resources;
  PersistenceManager persistence{true};
  // Passed to GameDataManager as a raw pointer, so the fixture keeps the ownership.
  std::unique_ptr<Config::GameConfigManager> config;
  GameDataManager* gameData = nullptr;
  DebugOptions& options = DebugOptions::Current();
  platform::debugpanel::OptionsRegistry registry;
};

TEST_F(DebugOptionsTest, ThePanelListsTheOptionsByCategoryInOrder) {
  EXPECT_EQ(registry.Categories(),
            (std::vector<std::string>{"Utilities", "Game", "Level", "Episode", "Haptic", "Mediation"}));
  ASSERT_NE(registry.Find("Mediation", "Mediation"), nullptr);
  EXPECT_EQ(registry.Find("Mediation", "Mediation")->label, "Show Mediation");
}

TEST_F(DebugOptionsTest, WritingTheMoneySavesTheValueAndShowsItRoundedDownAtOnce) {
  MoneyDisplay* display = AddMoneyDisplay();
  gameData->MoneyEarned(15);
  // The amount replaces the 15 instead of adding to it. The display drops the fraction while the
  // game data keeps 80.6, and its text is checked before a frame runs.
  ASSERT_TRUE(registry.Set("Game", "MoneyAmount", 80.6f));
  EXPECT_FLOAT_EQ(gameData->moneyAmount(), 80.6f);
  EXPECT_EQ(display->text->text(), "80");
  Step(2);
  EXPECT_FLOAT_EQ(StoredMoney(), 80.6f);
}

TEST_F(DebugOptionsTest, WritingTheMoneyWithNoDisplayWarnsAndChangesNothing) {
  testing_support::LogCapture log;
  gameData->MoneyEarned(15);
  // The write needs a MoneyDisplay in the scene; without one it is given up before the game data
  // is touched, so the 15 stays.
  registry.Set("Game", "MoneyAmount", 80.6f);
  EXPECT_FLOAT_EQ(gameData->moneyAmount(), 15.0f);
  EXPECT_TRUE(log.Contains("no money display"));
}

TEST_F(DebugOptionsTest, TheLevelIsReadOnceAndThenRemembered) {
  gameData->LevelPassed();
  gameData->LevelPassed();  // level 3
  // This first read fixes the option at 3. The next win makes the real level 4, yet the option
  // still answers 3 until a value is set, and LoadLevel then writes that value into the episode
  // record.
  EXPECT_EQ(std::get<int>(*registry.Get("Level", "Level")), 3);
  gameData->LevelPassed();
  EXPECT_EQ(std::get<int>(*registry.Get("Level", "Level")), 3);
  registry.Set("Level", "Level", 5);
  EXPECT_EQ(options.Level(), 5);
  registry.Run("Level", "LoadLevel");
  EXPECT_EQ(gameData->episodeProgress()->currentLevel(), 5);
}

TEST_F(DebugOptionsTest, LoadingAnEpisodeAppendsTheExactlyNamedOneAsCurrentAndSavesIt) {
  // Taken before the load, because the appended episode would add its own 5 levels to the total.
  const int levelsBefore = gameData->gameData()->GetTotalNumberOfLevels();
  registry.Set("Episode", "episode", std::string("SeaFood"));
  registry.Run("Episode", "LoadEpisode");
  auto current = gameData->episodeProgress();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->episodeId(), "SeaFood") << "the lower-case twin does not match";
  EXPECT_EQ(current->levelCount(), 5);
  EXPECT_EQ(current->numOfPrevLevels(), levelsBefore);
  Step(2);
  auto stored = platform::json::Json::parse(platform::Store().GetString("game_data", "null"));
  EXPECT_EQ(stored["episodeProgresses"].size(), 2u);
}

TEST_F(DebugOptionsTest, AnEpisodeThatIsNotConfiguredWarnsAndChangesNothing) {
  testing_support::LogCapture log;
  registry.Set("Episode", "episode", std::string("SoftDrink"));
  registry.Run("Episode", "LoadEpisode");
  EXPECT_EQ(gameData->allPlayedEpisodes().size(), 1u);
  EXPECT_TRUE(log.Contains("SoftDrink"));
}

TEST_F(DebugOptionsTest, TheHapticActionsPlayWhatTheyAreSet) {
  platform::haptics::Haptics::ClearRecord();
  registry.Set("Haptic", "hapticType", std::string("HeavyImpact"));
  registry.Set("Haptic", "intensity", 0.8f);
  registry.Set("Haptic", "sharpness", 0.4f);
  registry.Run("Haptic", "PlayHaptic");
  registry.Run("Haptic", "PlayTransient");
  registry.Run("Haptic", "PlayContinuous");
  // Entries follow the order of the calls: PlayHaptic uses the type, the other two the intensity
  // and sharpness, and the continuous one lasts 1 second.
  const auto& record = platform::haptics::Haptics::Record();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0].kind, platform::haptics::HapticKind::HeavyImpact);
  EXPECT_FALSE(record[1].continuous);
  EXPECT_FLOAT_EQ(record[1].intensity, 0.8f);
  EXPECT_TRUE(record[2].continuous);
  EXPECT_FLOAT_EQ(record[2].duration, 1.0f);
  EXPECT_FALSE(record[2].hasFallback);
}

}  // namespace
