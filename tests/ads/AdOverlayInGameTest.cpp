// The whole start-up with the ad service wired as the Opening scene wires it: the loading routine
// starts the SDK and asks for an ad; a show puts the video over the running Game scene, which takes
// no touch until the ad has closed. The picture is kept in the build folder
// (ads-overlay-in-game.png) for a person to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "ads/AdsFixture.h"
#include "audio/AudioManager.h"
#include "data/GameData.h"
#include "data/GameDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/immediate/Gui.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "wiring/ClientEnvironment.h"

namespace {

using namespace adstest;
using namespace platform;

class AdOverlayInGameTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    scenes::RegisterGameScenes();
  }

  static Vec2 SettingsButtonOnScreen() {
    GameObject* settings = GameObject::Find("Settings Button");
    Vec3 corners[4];
    ui::RectTransform::Of(settings)->GetWorldCorners(corners);
    Vec3 screen = render::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    return {screen.x, screen.y};
  }
};

struct Rgb {
  int r, g, b;
};
Rgb PixelOf(SDL_Surface* shot, int x, int yFromBottom) {
  const auto* p = static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - yFromBottom) * shot->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

TEST_F(AdOverlayInGameTest, TheVideoCoversTheRunningGameAndTakesEveryTouchUntilItCloses) {
  InstallNetwork(sdk::AdNetworkAnswer::Fill);
  ClientEnvironment::SetRunEnvironment(Environment::EnvironmentType::Local);
  SceneManager::LoadSceneNow("Opening");
  ClientEnvironment::SetRunEnvironment(std::nullopt);
  ASSERT_NE(ContainerManager::MainContainer, nullptr);
  auto* ads = ContainerManager::MainContainer->TryResolve<Ads::AdManager>();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(StepUntil([] { return ActiveSceneName() == "Game"; }, 60 * 12));
  Step(60);  // the fade clears
  EXPECT_TRUE(ads->IsRewardedReady()) << "the loading routine asked for an ad";
  EXPECT_EQ(trace.Count("sdk: LoadRewardedAd(0123456789abcdef)"), 1);
  // The game data was up before the ads: the SDK got the player's id.
  auto* gameData = ContainerManager::MainContainer->Resolve<GameDataManager>()->gameData();
  ASSERT_NE(gameData, nullptr);
  ASSERT_FALSE(gameData->userId().empty());
  EXPECT_EQ(trace.Only({"sdk: SetUserId"}), std::vector<std::string>{"sdk: SetUserId(" + gameData->userId() + ")"});
  auto* audio = Game::Audio::AudioManager::instance.get();
  ASSERT_NE(audio, nullptr);

  Ads::Reward reward{Ads::kMoneyDoubleReward, ""};
  ads->ShowRewardedAd(reward);
  Step(90);  // 1.5 s into the video
  float music = 0;
  ASSERT_TRUE(audio::AudioMixer::Default().GetFloat("music_volume", music));
  EXPECT_EQ(music, -80) << "the wired audio manager went quiet";

  // The game's top-bar button under the overlay takes no tap.
  Input::ScriptTap(SettingsButtonOnScreen());
  Step(3);
  EXPECT_FALSE(audio->IsPlaying(Game::Audio::AudioType::CommonButton));
  EXPECT_TRUE(simulated->showing());

  const auto file = std::filesystem::path(QUOBBLE_BINARY_DIR) / "ads-overlay-in-game.png";
  ASSERT_TRUE(presentation->SaveScreenshot(file.string()));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  // Black around the video, a coloured video in the middle, the yellow progress bar partly filled.
  const Rgb corner = PixelOf(shot, 8, shot->h - 8);
  EXPECT_LT(corner.r + corner.g + corner.b, 30);
  const Rgb video = PixelOf(shot, 8, shot->h / 2);
  EXPECT_GT(video.r + video.g + video.b, 150);
  const auto layout = Layout();
  const float scale = static_cast<float>(shot->h) / layout.screenHeight;
  const int barY = static_cast<int>((layout.progressBack.y + layout.progressBack.height / 2) * scale);
  const Rgb filled = PixelOf(shot, static_cast<int>((layout.progressBack.x + 10) * scale), barY);
  EXPECT_GT(filled.r, 200);
  EXPECT_GT(filled.g, 150);
  EXPECT_LT(filled.b, 120);
  SDL_FreeSurface(shot);

  // Skipped, the overlay goes and the game answers again.
  TapSkipOrClose();
  Step(10);
  EXPECT_FALSE(simulated->showing());
  EXPECT_FALSE(gui().hasModalPanel());
  ASSERT_TRUE(audio::AudioMixer::Default().GetFloat("music_volume", music));
  EXPECT_EQ(music, 0);
  Input::ScriptTap(SettingsButtonOnScreen());
  Step(3);
  EXPECT_TRUE(audio->IsPlaying(Game::Audio::AudioType::CommonButton));
}

}  // namespace
