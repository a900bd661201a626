// The real game binary from its first scene, played by the player bot through synthetic input alone,
// seen through the level-end popups: what the success popups show is what the store holds afterwards,
// and a lost level is tried again from its failure popup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameRunFixture.h"
#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "wiring/Splash.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

struct Shown {
  int stars;
  int money;
};

class PopupRunTest : public e2e::GameRunFixture {
 protected:
  // What the bot read off each success popup, in order.
  static std::vector<Shown> SuccessPopups(const std::string& log) {
    std::vector<Shown> shown;
    const std::regex line(R"(success popup: (\d) stars, (\d+) money)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
      shown.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    return shown;
  }
  // What the bot paid at the truck, from its "truck: tapped buy <food> for <price>" lines.
  static int SpentAtTheTruck(const std::string& log) {
    int spent = 0;
    const std::regex line(R"(truck: tapped buy \S+ for (\d+))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
      spent += std::stoi((*it)[1]);
    return spent;
  }
  static int Count(const std::string& log, const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
};

// Levels passed over every episode played: each progress record counts from level 1.
int LevelsPassed(const json::Json& game) {
  int passed = 0;
  if (game.contains("episodeProgresses"))
    for (const auto& progress : game["episodeProgresses"]) passed += progress.value("currentLevel", 1) - 1;
  return passed;
}

TEST_F(PopupRunTest, ACarefulPlayerWinsLevelsInARowAndIsPaidWhatThePopupsShowed) {
  const std::string log = Run("careful", 20000);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  const std::vector<Shown> shown = SuccessPopups(log);
  ASSERT_GE(shown.size(), 3u) << log;
  // Each win: the popup, the doubled claim tried (no video here: the toast), the skip, the claim
  // animation, and the next level.
  // The run may stop while the last success popup is still coming in, before the bot read it.
  const int presented = Count(log, "show Success");
  const bool lastUnread = presented == static_cast<int>(shown.size()) + 1;
  ASSERT_TRUE(presented == static_cast<int>(shown.size()) || lastUnread) << log;
  EXPECT_GE(Count(log, "tapped claim"), 3) << log;
  EXPECT_GE(Count(log, "tapped skip"), 3) << log;
  EXPECT_GE(Count(log, "] => reload"), 3) << log;

  int money = 0;
  for (const Shown& s : shown) {
    EXPECT_GE(s.stars, 1);
    EXPECT_LE(s.stars, 3);
    money += s.money;
  }
  const json::Json game = StoredGameData();
  ASSERT_TRUE(game.is_object()) << game.dump();
  // Skipped claims credit each level's money once (the popups show it truncated); the truck takes
  // what the bot bought there.
  money -= SpentAtTheTruck(log);
  const double stored = game.value("money", 0.0);
  EXPECT_GE(stored, money) << game.dump();
  if (!lastUnread) {
    EXPECT_LT(stored, money + static_cast<double>(shown.size())) << game.dump();
  }
  // Every win passed a level, none other did.
  EXPECT_EQ(LevelsPassed(game), presented) << game.dump();
  // Each finished episode led to the new-episode popup and its play button.
  const int episodes = static_cast<int>(game["episodeProgresses"].size());
  EXPECT_LE(Count(log, "tapped play"), episodes - 1) << log;
  EXPECT_GE(Count(log, "tapped play"), episodes - 2) << log;
}

TEST_F(PopupRunTest, ASloppyPlayerMeetsTheFailurePopupAndTriesAgain) {
  const std::string log = Run("sloppy", 20000);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  const size_t fail = log.find("show Fail");
  ASSERT_NE(fail, std::string::npos) << log;
  const size_t tryAgain = log.find("tapped try again", fail);
  ASSERT_NE(tryAgain, std::string::npos) << log;
  EXPECT_NE(log.find("reload", tryAgain), std::string::npos) << log;
  // A lost level is not passed: the store holds the level after the last win.
  const json::Json game = StoredGameData();
  ASSERT_TRUE(game.is_object()) << game.dump();
  EXPECT_EQ(LevelsPassed(game), Count(log, "show Success")) << game.dump();
}

}  // namespace
