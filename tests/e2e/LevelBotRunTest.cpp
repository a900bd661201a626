// The real game binary from its first scene, played by the player bot through synthetic input alone:
// a careful player wins the first level of the first episode with three stars and has its money
// credited in the store; a player who never moves loses a level (and is waited for in the tutorial).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/GameRunFixture.h"
#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "wiring/Splash.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

class LevelBotRunTest : public e2e::GameRunFixture {};

TEST_F(LevelBotRunTest, ACarefulPlayerWinsTheFirstLevelWithThreeStarsAndIsPaid) {
  const std::string log = Run("careful", 3000);
  EXPECT_NE(log.find("PlayerBot] => tapping the glass"), std::string::npos) << log;
  // The first level's end; the bot may go on into the next level in the frames left.
  const auto ended = log.find("[LevelManager] => level ended with ");
  ASSERT_NE(ended, std::string::npos) << log;
  EXPECT_EQ(log.compare(ended, 42, "[LevelManager] => level ended with 3 stars"), 0) << log.substr(ended, 60);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  const json::Json game = StoredGameData();
  ASSERT_TRUE(game.is_object()) << game.dump();
  EXPECT_GT(game.value("money", 0.0), 0.0) << game.dump();
  ASSERT_TRUE(game.contains("episodeProgresses") && !game["episodeProgresses"].empty()) << game.dump();
  EXPECT_GE(game["episodeProgresses"][0].value("currentLevel", 0), 2) << game.dump();
}

TEST_F(LevelBotRunTest, APlayerWhoNeverMovesFailsTheLevel) {
  // The first level's tutorial waits for the player's first items, so the idle player comes to a
  // later level: a careful run passes the first one (and stops before the truck that follows the
  // second).
  Run("careful", 1500);
  const json::Json before = StoredGameData();
  const int level = before["episodeProgresses"][0].value("currentLevel", 0);
  ASSERT_EQ(level, 2) << before.dump();
  // It starts the level and lets every order run out: long enough for all of the level's customers.
  const std::string log = Run("idle", 9000);
  EXPECT_NE(log.find("PlayerBot] => tapping the glass"), std::string::npos) << log;
  EXPECT_NE(log.find("[LevelManager] => level ended with 0 stars"), std::string::npos) << log;
  const json::Json game = StoredGameData();
  ASSERT_TRUE(game.is_object()) << game.dump();
  EXPECT_EQ(game["episodeProgresses"][0].value("currentLevel", 0), level) << game.dump();
  EXPECT_EQ(game.value("money", 0.0), before.value("money", 0.0)) << game.dump();
}

TEST_F(LevelBotRunTest, TheFirstLevelWaitsForANewPlayerInTheTutorial) {
  // An idle new player never delivers the tutorial's items: the first order never runs out.
  const std::string log = Run("idle", 3000);
  EXPECT_NE(log.find("PlayerBot] => tapping the glass"), std::string::npos) << log;
  EXPECT_EQ(log.find("[LevelManager] => level ended"), std::string::npos) << log;
  EXPECT_EQ(log.find("is not available"), std::string::npos) << log;
}

}  // namespace
