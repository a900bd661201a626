// The game's frames look as they did: the level in play and the level-complete popup over it, drawn
// by the software renderer at 1080 x 1920 from the development wiring with a careful player and a
// fixed random seed, compared with the stored pictures within a small tolerance.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bot/PlayerBot.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/LookCompare.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

TEST(LookRunTest, TheLevelAndItsPopupLookAsTheyDid) {
  log::SetStderrEnabled(false);
  const fs::path data = testing_support::MakeTempFolder("quobble-look");
  device::SetDataFolderOverride(data);
  OpenStore(data);
  random::SeedForTests(25);
  {
    App app;
    SceneManager::EnsureActiveScene();
    Presentation presentation(app, PresentationOptions{});
    scenes::RegisterGameScenes();
    bot::PlayerBot::Start(bot::BotStyle::Careful);
    SceneManager::LoadSceneNow(scenes::kGameSceneName);
    struct Look {
      const char* name;
      int frame;  // level 1 won, the popup counting its coins; level 2 in play
    };
    int frame = 0;
    for (const Look look : {Look{"popup", 900}, Look{"level", 1300}}) {
      for (; frame < look.frame; ++frame) app.Step(1.0f / 60);
      const fs::path shot = data / (std::string(look.name) + ".png");
      ASSERT_TRUE(presentation.SaveScreenshot(shot.string()));
      const looks::Difference d = looks::Compare(shot, look.name);
      EXPECT_EQ(d.error, "") << look.name;
      EXPECT_LT(d.meanDelta, 1.5) << look.name;
      EXPECT_LT(d.farShare, 0.005) << look.name;
    }
  }
  CloseStore();
  device::SetDataFolderOverride({});
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
