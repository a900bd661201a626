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
