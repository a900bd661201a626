// The doubled claim of a won level, played by the bot through the simulated ad network: a filled ad
// watched to its end pays the level twice; no fill or a failed display leaves the popup usable and the
// plain claim pays once.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/GameRunFixture.h"

namespace {

class AdsRunTest : public e2e::GameRunFixture {};

TEST_F(AdsRunTest, TheDoubledClaimPaysTwiceOnlyWhenTheAdIsWatched) {
  struct Case {
    const char* network;
    int multiplier;
    const char* afterTheClaim;  // what the bot does once it has tapped the doubled claim
  };
  offline = false;  // no configuration host is set, so only the simulated ad network answers
  for (const Case c : {Case{"fill", 2, "tapped close the video"}, Case{"nofill", 1, "tapped skip"},
                       Case{"fail-display", 1, "tapped skip"}}) {
    SCOPED_TRACE(c.network);
    TearDown();
    SetUp();
    // Long enough for the first level, its popup, a five-second video and the claim; too short for
    // the second level to end.
    const std::string log = Run("careful", 1800, std::string("--ads ") + c.network);
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(log, shown, std::regex(R"(success popup: 3 stars, (\d+) money)"))) << log;
    const int earned = std::stoi(shown[1]);
    const auto claim = log.find("tapped claim");
    ASSERT_NE(claim, std::string::npos) << log;
    EXPECT_NE(log.find(c.afterTheClaim, claim), std::string::npos) << log;
    EXPECT_EQ(log.find("Ad Received reward") != std::string::npos, c.multiplier == 2) << log;
    const auto game = StoredGameData();
    ASSERT_TRUE(game.is_object());
    EXPECT_EQ(game.value("money", -1.0), earned * c.multiplier);
  }
}

}  // namespace

namespace {

// The editor's overlay in place of the network: the bot taps Complete, the level pays twice, and the
// screen takes input again after the overlay (the next level is started and won).
TEST_F(AdsRunTest, TheEditorOverlaysCompletedVideoDoublesTheClaimAndPlayGoesOn) {
  // Two whole levels: the run ends as the third starts, never between a level's pay and its popup.
  const std::string log = Run("careful", 8000, "--ads editor --stop-after-levels 2");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(log, shown, std::regex(R"(success popup: 3 stars, (\d+) money)"))) << log;
  const auto claim = log.find("tapped claim", shown.position(0));
  ASSERT_NE(claim, std::string::npos) << log;
  const auto complete = log.find("tapped complete the video", claim);
  ASSERT_NE(complete, std::string::npos) << log;
  // On to the next level, played by input: the glass, the drags and its end.
  const auto reload = log.find("] => reload", complete);
  ASSERT_NE(reload, std::string::npos) << log;
  const auto glass = log.find("tapping the glass", reload);
  ASSERT_NE(glass, std::string::npos) << log;
  EXPECT_NE(log.find("dragging", glass), std::string::npos) << log;
  EXPECT_NE(log.find("level ended with", glass), std::string::npos) << log;
  // Every claim completed its video: each level's money twice, less what the truck took.
  double expected = 0;
  const std::regex popup(R"(success popup: \d stars, (\d+) money)"), bought(R"(truck: tapped buy \S+ for (\d+))");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), popup); it != std::sregex_iterator(); ++it)
    expected += 2.0 * std::stoi((*it)[1]);
  for (auto it = std::sregex_iterator(log.begin(), log.end(), bought); it != std::sregex_iterator(); ++it)
    expected -= std::stoi((*it)[1]);
  const auto game = StoredGameData();
  ASSERT_TRUE(game.is_object());
  EXPECT_GE(game["episodeProgresses"][0].value("currentLevel", 0), 3) << game.dump();
  EXPECT_EQ(game.value("money", -1.0), expected) << game.dump();
}

}  // namespace
