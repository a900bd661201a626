// The real game binary played by the player bot through synthetic input alone, across a food truck
// visit: the truck comes after the level before an offer, the visit ends and the next level loads;
// a game closed on the truck view shows the truck again at the next start, at once, and plays on
// normally after it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

class TruckRunTest : public e2e::GameRunFixture {
 protected:
  // As if the game had been closed on the truck view: the queued offer is still saved.
  void QueueOffer() {
    json::Json game = StoredGameData();
    ASSERT_TRUE(game.is_object());
    game["offerSceneQueued"] = true;
    OpenStore(data);
    Store().SetString("game_data", game.dump());
    CloseStore();
  }
};

TEST_F(TruckRunTest, TheTruckComesAfterTheLevelBeforeAnOfferAndTheNextLevelFollows) {
  const std::string log = Run("careful", 6000);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  const size_t prepared = log.find("prepare offer");
  ASSERT_NE(prepared, std::string::npos) << log;
  const size_t presented = log.find("present offer", prepared);
  ASSERT_NE(presented, std::string::npos) << log;
  // The visit ends, and the level after it loads and is won.
  const size_t reload = log.find("] => reload", presented);
  ASSERT_NE(reload, std::string::npos) << log;
  EXPECT_NE(log.find("success popup", reload), std::string::npos) << log;
  const json::Json game = StoredGameData();
  ASSERT_TRUE(game.is_object());
  EXPECT_FALSE(game.value("offerSceneQueued", true)) << game.dump();
}

TEST_F(TruckRunTest, AGameClosedOnTheTruckViewShowsItAgainAtOnceThenPlaysOn) {
  Run("careful", 6000);
  QueueOffer();

  // Nobody taps: the view stays, without customers or a reload.
  const fs::path shot = data / "truck.png";
  std::string log = Run("", 700, "--screenshot '" + shot.string() + "' --at-frame 650");
  const size_t presented = log.find("present offer");
  ASSERT_NE(presented, std::string::npos) << log;
  EXPECT_EQ(log.find("] => reload"), std::string::npos) << log;
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  // The sky over the truck at the top-left corner: blue, the level's background is not.
  const auto* pixel = static_cast<const Uint8*>(frame->pixels) + 20 * frame->pitch + 20 * 4;
  EXPECT_GT(pixel[2], 200);
  EXPECT_GT(pixel[2], pixel[0] + 60);
  SDL_FreeSurface(frame);
  EXPECT_TRUE(StoredGameData().value("offerSceneQueued", false));

  // A careful player leaves the truck, the level loads normally and is played.
  log = Run("careful", 1800);
  const size_t again = log.find("present offer");
  ASSERT_NE(again, std::string::npos) << log;
  const size_t reload = log.find("] => reload", again);
  ASSERT_NE(reload, std::string::npos) << log;
  EXPECT_NE(log.find("dragging", reload), std::string::npos) << log;
  EXPECT_FALSE(StoredGameData().value("offerSceneQueued", true));
}

}  // namespace

namespace {

// With the simulated ad network answering, the careful player buys what it can afford, watches the
// video for the rewarded food, and every food it took is unlocked in the store.
TEST_F(TruckRunTest, TheRewardedFoodIsUnlockedByWatchingTheVideo) {
  offline = false;  // no configuration host is set, so only the simulated ad network answers
  const std::string log = Run("careful", 6000, "--ads fill");
  std::smatch watched;
  ASSERT_TRUE(std::regex_search(log, watched, std::regex(R"(truck: tapped watch for (\S+))"))) << log;
  EXPECT_NE(log.find("truck: tapped close the video", watched.position(0)), std::string::npos) << log;
  const json::Json game = StoredGameData();
  ASSERT_TRUE(game.is_object());
  const json::Json& episode = game["episodeProgresses"][0];
  std::vector<std::string> unlocked;
  for (const json::Json& food : episode["unlockedFoods"]) unlocked.push_back(food.value("foodId", ""));
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), watched[1].str()), unlocked.end()) << episode.dump();
  const std::regex bought(R"(truck: tapped buy (\S+) for)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), bought); it != std::sregex_iterator(); ++it)
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), (*it)[1].str()), unlocked.end()) << (*it)[1];
}

}  // namespace
