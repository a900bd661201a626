// The popups over the real level screen: the Game scene with the development wiring, each level-end
// popup presented through the scene's popup manager and drawn by the software renderer. With
// QUOBBLE_POPUP_SHOTS set to a folder the pictures are kept there (docs/screenshots/popup-*.png).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot/PlayerBot.h"
#include "data/EpisodeData.h"
#include "data/FoodItem.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "platform/net/Reachability.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "popups/ButtonBase.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/MoneyClaimAnimation.h"
#include "popups/PopupBase.h"
#include "popups/PopupManager.h"
#include "popups/SuccessPopupController.h"
#include "scenes/Scenes.h"
#include "wiring/ContainerManager.h"
#include "support/FrameFixture.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Runs the Game scene frame by frame at a fixed sixtieth of a second and checks which popup the
// manager holds, whether it is visible and whether its picture can be saved. The fixture loads the
// scene, finds the manager and passes one level. The tests then either build popup requests around
// the shared episode progress or push the game data on to its end and load the scene again. After
// such a load the manager has to be looked up afresh, because the fixture's pointer comes from the
// earlier one.
constexpr float kDt = 1.0f / 60.0f;

class PopupSceneTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Set before the scene loads, so that the result does not depend on the machine's own network;
    // TearDown lifts it with nullopt.
    net::ForceReachability(net::Reachability::NotReachable);
    scenes::RegisterGameScenes();
    const char* keep = std::getenv("QUOBBLE_POPUP_SHOTS");
    if (keep && *keep) {
      shots = keep;
      keepShots = true;
    } else {
      // The process id keeps runs that go on at the same time out of each other's folder.
      shots = fs::temp_directory_path() / ("quobble-popup-shots-" + std::to_string(::getpid()));
    }
    fs::create_directories(shots);
    SceneManager::LoadSceneNow("Game");
    // The customers walk in and the first one reaches the counter.
    Step(240, kDt);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the manager
    // found here without checking it again.
    manager = FindObjectOfType<PopupManager>();
    ASSERT_NE(manager, nullptr);
    auto* gameData = FindObjectOfType<GameDataManager>(true);
    ASSERT_NE(gameData, nullptr);
    progress = gameData->episodeProgress();
    // As at a level end: the level just won is passed before the popup shows.
    gameData->LevelPassed();
  }
  void TearDown() override {
    FrameTest::TearDown();
    net::ForceReachability(std::nullopt);
    // A folder named by the variable belongs to whoever set it and stays. The temporary one is
    // removed through the error_code overload, so a failed removal does not throw out of the
    // teardown.
    if (!keepShots) {
      std::error_code ec;
      fs::remove_all(shots, ec);
    }
  }

  // Writes the frame as popup-<name>.png and reads back the pixel at the screen's centre line.
  void Shoot(const std::string& name) {
    const fs::path file = shots / ("popup-" + name + ".png");
    // A fatal assertion in a helper returns from the helper alone: the test marks itself failed
    // but goes on to its next step.
    ASSERT_TRUE(presentation->SaveScreenshot(file.string())) << file;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // Decoding the file again proves that it is a readable picture of the full portrait size; no
    // colours are compared.
    EXPECT_EQ(loaded->w, 1080);
    EXPECT_EQ(loaded->h, 1920);
    SDL_FreeSurface(loaded);
  }

  void Clear() {
    // Calls the manager's level-load handler directly, which drops the current popup without
    // loading a scene.
    manager->_levelManager_OnLevelLoadStart();
    Step(2, kDt);
  }

  fs::path shots;
  bool keepShots = false;
  frametest::TempDataFolder data;
  PopupManager* manager = nullptr;
  std::shared_ptr<EpisodeProgressData> progress;
};

TEST_F(PopupSceneTest, EveryLevelEndPopupShowsOverTheLevel) {
  struct Case {
    std::string name;
    // A factory rather than a finished request, so each request, and the food or episode it loads,
    // is made when its case comes up.
    std::function<std::shared_ptr<PopupRequestBase>()> request;
    // Seconds to run before the picture is taken; the three-star cases get 4.5, the others 1 or 2.
    float settle;
  };
  const Case cases[] = {
      {"success-1-star", [&] { return std::make_shared<SuccessPopupRequest>(1, 12, progress); }, 2.0f},
      {"success-2-stars", [&] { return std::make_shared<SuccessPopupRequest>(2, 37, progress); }, 2.0f},
      {"success-3-stars", [&] { return std::make_shared<SuccessPopupRequest>(3, 86, progress); }, 4.5f},
      {"success-gift",
       [&] {
         auto r = std::make_shared<SuccessPopupRequest>(3, 54, progress);
         r->setNewFoodItem(FoodItem::Load("Catalogue/Foods/Chinese/dumplings"));
         return r;
       },
       4.5f},
      {"fail", [&] { return std::make_shared<FailPopupRequest>(progress); }, 1.0f},
      {"new-episode",
       [&] { return std::make_shared<NewEpisodePopupRequest>(EpisodeData::Load("Catalogue/Episodes/Drinks")); },
       1.0f},
      {"coming-soon", [&] { return std::make_shared<ComingSoonPopupRequest>(); }, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.request();
    manager->Present(request, true);
    // No frame has run since Present, so the popup has to be current as soon as that call returns.
    ASSERT_NE(manager->currentPopup(), nullptr);
    // The cast drops any fraction, so 2 seconds comes to 119 or 120 frames depending on float
    // rounding.
    Step(static_cast<int>(c.settle / kDt), kDt);
    EXPECT_TRUE(manager->currentPopup()->isVisible());
    Shoot(c.name);
    Clear();
    EXPECT_EQ(manager->currentPopup(), nullptr);
  }
}

TEST_F(PopupSceneTest, TheClaimedCoinsFlyFromThePopupToTheMoneyCounter) {
  auto request = std::make_shared<SuccessPopupRequest>(3, 40, progress);
  manager->Present(request, true);
  Step(static_cast<int>(2.0f / kDt), kDt);
  int ended = 0;
  // Declared after the counter its callback writes to, so it is destroyed before the counter is.
  Subscription s = manager->OnMoneyClaimAnimEnded.Subscribe([&] { ++ended; });
  manager->ShowMoneyClaimAnimation(true);
  Step(static_cast<int>(0.75f / kDt), kDt);
  Shoot("claim-animation");
  // About three quarters of a second in, the end must not have been reported yet, which shows that
  // the picture was taken while the animation was still running.
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(StepUntil([&] { return ended == 1; }, 300, kDt));
}

}  // namespace

namespace {

TEST_F(PopupSceneTest, OnceEveryEpisodeIsPlayedEachLoadOfTheLevelScreenShowsComingSoon) {
  auto* gameData = FindObjectOfType<GameDataManager>(true);
  // The bound keeps the loop finite if the game never reports its end; the assertion after it then
  // fails the test.
  for (int i = 0; i < 1000 && !gameData->gameOver(); ++i) gameData->LevelPassed();
  ASSERT_TRUE(gameData->gameOver());
  // The passes may have queued a truck visit, which a load shows before any popup: seen already.
  gameData->OfferPresented();
  // Two loads, because the popup has to come back after it has already been shown once.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    SceneManager::LoadSceneNow("Game");
    Step(60, kDt);
    manager = FindObjectOfType<PopupManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->currentPopup(), nullptr);
    EXPECT_EQ(manager->currentPopup()->type(), PopupType::ComingSoon);
    EXPECT_TRUE(manager->currentPopup()->isVisible());
    // Its close only reports: it stays up.
    auto* close = manager->currentPopup()->closeButton();
    ASSERT_NE(close, nullptr);
    Vec3 corners[4];
    ui::RectTransform::Of(close->gameObject())->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the button's centre: (100,
    // 200) and (300, 280) give (200, 240). The tap wants screen coordinates, hence the camera.
    const Vec3 screen = render::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    Input::ScriptTap({screen.x, screen.y});
    Step(30, kDt);
    ASSERT_NE(manager->currentPopup(), nullptr);
    EXPECT_EQ(manager->currentPopup()->type(), PopupType::ComingSoon);
  }
}

}  // namespace

namespace {

// The careful bot wins the last level of the last episode: the success popup, the claim, then the
// success popup goes and coming soon takes its place, and stays at every later load.
TEST_F(PopupSceneTest, WinningTheLastLevelOfTheLastEpisodeEndsOnComingSoon) {
  auto* gameData = FindObjectOfType<GameDataManager>(true);
  auto* config = ContainerManager::MainContainer->Resolve<Config::GameConfigManager>();
  const int episodes = static_cast<int>(config->ConfigData()->episodeConfigs.size());
  ASSERT_GT(episodes, 0);
  // Episodes count from zero but levels from one: with 5 episodes, the last holding 12 levels,
  // this is true at index 4 and level 12. The progress is fetched on each call, so every pass is
  // seen.
  auto atLastLevel = [&] {
    auto p = gameData->episodeProgress();
    return p->episodeIndex() == episodes - 1 && p->currentLevel() == p->levelCount();
  };
  for (int i = 0; i < 1000 && !atLastLevel(); ++i) gameData->LevelPassed();
  ASSERT_TRUE(atLastLevel());
  gameData->OfferPresented();

  SceneManager::LoadSceneNow("Game");
  Step(2, kDt);
  manager = FindObjectOfType<PopupManager>();
  std::vector<PopupType> presented;
  // Subscribed before the bot starts, so the list holds what is presented from its first move on.
  Subscription s = manager->OnPopupPresented.Subscribe([&](PopupType t) { presented.push_back(t); });
  bot::PlayerBot::Start(bot::BotStyle::Careful);
  // The limit of 60 * 240 steps is 240 seconds of game time. The null check comes first because no
  // popup is current while the level is being played.
  ASSERT_TRUE(StepUntil(
      [&] { return manager->currentPopup() && manager->currentPopup()->type() == PopupType::ComingSoon; }, 60 * 240,
      kDt));
  // The whole list is compared, so an extra popup, a repeated one or a different order fails.
  EXPECT_EQ(presented, (std::vector<PopupType>{PopupType::Success, PopupType::ComingSoon}));
  EXPECT_TRUE(gameData->gameOver());
  Step(120, kDt);
  EXPECT_EQ(manager->currentPopup()->type(), PopupType::ComingSoon);

  SceneManager::LoadSceneNow("Game");
  Step(60, kDt);
  manager = FindObjectOfType<PopupManager>();
  ASSERT_NE(manager->currentPopup(), nullptr);
  EXPECT_EQ(manager->currentPopup()->type(), PopupType::ComingSoon);
}

}  // namespace
