// The splash scene, the two wirings of the run-wide services, and the environment file switch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/AudioManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PrefabManager.h"
#include "data/SettingsManager.h"
#include "frame/InternetConnection.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "frame/WebHandler.h"
#include "platform/net/Reachability.h"
#include "platform/render/Camera.h"
#include "popups/ButtonBase.h"
#include "popups/InfoText.h"
#include "scenes/Scenes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/SplashScene.h"
#include "wiring/ClientEnvironment.h"
#include "support/FrameFixture.h"
#include "wiring/Splash.h"

namespace {

using namespace platform;

// Follows a start of the game from the splash scene through the loading screen to the Game scene,
// and checks which services exist at each stage. Scenes are loaded by name, frames are stepped by
// hand, and results are read from the scene manager, the dependency container and the objects
// found in the world. The Game scene is also started directly, where it has to wire its own
// services. The last tests need no scene: they cover the choice of an environment's configuration
// files, in a temporary folder and among the packaged resources.
class StartupTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // No run here talks to a configuration host.
    net::ForceReachability(net::Reachability::NotReachable);
    scenes::RegisterGameScenes();
  }
  void TearDown() override {
    FrameTest::TearDown();
    // Lifts the override, which would otherwise stay in force for tests that run later in the same
    // process.
    net::ForceReachability(std::nullopt);
  }

  // The one frame stepped here counts towards the timings in the tests: 50 more make 51 frames at
  // 60 per second, or 0.85 s.
  Splash* LoadSplash() {
    SceneManager::LoadSceneNow(scenes::kSplashSceneName);
    Step(1);
    return FindObjectOfType<Splash>();
  }

  // As a member it is created before SetUp and destroyed after TearDown, so the data folder is
  // there for the whole life of the scenes.
  frametest::TempDataFolder data;
};

TEST_F(StartupTest, TheFirstStartShowsTheAgreementAfterASecondAndAcceptingItLoadsTheOpeningScene) {
  Splash* splash = LoadSplash();
  ASSERT_NE(splash, nullptr);
  Step(50);  // 0.85 s
  EXPECT_FALSE(splash->_popup) << "the popup is built when it is shown";
  // Now 61 frames have passed, about 1.02 s, so the popup exists but has only just begun to grow.
  Step(10);  // past 1 s: built, growing from scale 0
  Transform* popup = splash->_popup.get();
  ButtonBase* accept = splash->_agreeButton.get();
  ASSERT_TRUE(popup && accept);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_LT(popup->localScale().x, 0.2f);
  Step(30);  // the popup has grown: 1 s wait, 0.4 s of animation
  EXPECT_FLOAT_EQ(popup->localScale().x, 1.0f);
  EXPECT_EQ(ActiveSceneName(), "Splash");

  // Behind it the whole screen is dimmed, the logo too: the dim spans the canvas and is drawn over
  // everything but the popup.
  ui::CanvasGroup* dim = splash->_dim.get();
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(dim->alpha(), 1.0f);
  auto* canvas = dim->GetComponentInParent<ui::Canvas>();
  EXPECT_EQ(ui::RectTransform::Of(dim->gameObject())->rect(), ui::RectTransform::Of(canvas->gameObject())->rect());
  // Climbs from an object to its ancestor directly under the canvas and returns that one's place
  // among its siblings. Later siblings are drawn over earlier ones, so a larger index means nearer
  // the front. The object must lie somewhere below this canvas, or the climb runs out of parents.
  auto drawnIndex = [canvas](Transform* t) {
    while (t->parent() != canvas->transform()) t = t->parent();
    return t->GetSiblingIndex();
  };
  Transform* logo = GameObject::Find("Logo")->transform();
  EXPECT_GT(drawnIndex(dim->transform()), drawnIndex(logo));
  EXPECT_LT(drawnIndex(dim->transform()), drawnIndex(popup));

  // Two taps: the second lands during the closing animation and changes nothing.
  Input::ScriptTap(ScreenCentre(ui::RectTransform::Of(accept)));
  Step(3);
  // The consent is stored at the tap, not when the popup has closed, so quitting during the
  // animation does not lose it.
  EXPECT_EQ(Store().GetInt(Splash::kUserAgreementKey), 1);
  EXPECT_TRUE(splash->accepted());
  Input::ScriptTap(ScreenCentre(ui::RectTransform::Of(accept)));
  Step(10);
  EXPECT_EQ(ActiveSceneName(), "Splash");  // still closing
  EXPECT_LT(dim->alpha(), 1.0f) << "the dim goes with the popup";
  ASSERT_TRUE(StepUntil([] { return ActiveSceneName() == "Opening"; }, 30));
  // One loaded scene means Opening replaced Splash instead of being added to it.
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
}

TEST_F(StartupTest, ALaterStartSkipsThePopupAndLoadsTheOpeningSceneAfterASecond) {
  Store().SetInt(Splash::kUserAgreementKey, 1);
  Splash* splash = LoadSplash();
  // With the frame from LoadSplash this makes 56 frames, 0.93 s, just short of the one-second
  // wait. The next ten frames must bring the change.
  Step(55);
  EXPECT_EQ(ActiveSceneName(), "Splash");
  EXPECT_FALSE(splash->_popup) << "a start that does not ask builds no popup";
  EXPECT_EQ(GameObject::Find("Agreement Popup"), nullptr);
  ASSERT_TRUE(StepUntil([] { return ActiveSceneName() == "Opening"; }, 10));
  EXPECT_NEAR(Time::time(), 1.0f, 2.0f / 60);
}

TEST_F(StartupTest, TheOpeningWiringRegistersTheRunWideServicesThatOutliveTheScene) {
  // The environment is forced only around the load, because the wiring reads it while the scene is
  // being built. Clearing it straight away keeps it out of the following tests.
  ClientEnvironment::SetRunEnvironment(Environment::EnvironmentType::Local);
  SceneManager::LoadSceneNow("Opening");
  ClientEnvironment::SetRunEnvironment(std::nullopt);
  ASSERT_NE(ContainerManager::MainContainer, nullptr);
  di::Container& main = *ContainerManager::MainContainer;
  EXPECT_EQ(&main, &di::ProjectContainer());
  EXPECT_NE(main.TryResolve<VeltMono>(), nullptr);
  EXPECT_NE(main.TryResolve<GameDataManager>(), nullptr);
  EXPECT_NE(main.TryResolve<TransitionCanvas>(), nullptr);
  EXPECT_NE(main.TryResolve<ClientEnvironment>(), nullptr);
  EXPECT_NE(main.TryResolve<PrefabManager>(), nullptr);
  EXPECT_NE(main.TryResolve<Game::Audio::AudioManager>(), nullptr);
  EXPECT_NE(main.TryResolve<InternetConnection>(), nullptr);
  EXPECT_NE(main.TryResolve<SettingsManager>(), nullptr);
  EXPECT_NE(main.TryResolve<WebHandler>(), nullptr);
  // The manager is reachable both through the container and through its static instance, and both
  // ways must lead to the same object.
  EXPECT_EQ(VeltSceneManager::instance, main.TryResolve<VeltSceneManager>());
  ASSERT_NE(VeltSceneManager::instance, nullptr);

  // The loading routine runs to its end and hands over to the Game scene behind the fade.
  auto* config = main.Resolve<Config::GameConfigManager>();
  // These references turn false once their object is destroyed, so testing them after the scene
  // change shows that the objects outlived the Opening scene. A raw pointer could not tell.
  ObjectRef<GameDataManager> gameData = main.Resolve<GameDataManager>();
  ObjectRef<TransitionCanvas> fade = main.Resolve<TransitionCanvas>();
  // Twelve seconds of frames leave room for the loading steps, the intro and the fade.
  ASSERT_TRUE(StepUntil([] { return ActiveSceneName() == "Game"; }, 60 * 12));
  EXPECT_TRUE(config->IsInitialized());
  ASSERT_TRUE(gameData);
  EXPECT_NE(gameData->gameData(), nullptr);
  ASSERT_TRUE(fade);
  EXPECT_NE(GameObject::FindWithTag("FrontCanvas"), nullptr);
  EXPECT_NE(GameInstaller::GameInstallerContainer, nullptr);
  // The scene becomes active while the fade still covers it, so the fade is given another half
  // second to clear.
  ASSERT_TRUE(StepUntil([&] { return fade->alpha() == 0; }, 30));
  ASSERT_NE(InfoText::instance.get(), nullptr);

  // The normal start has run: the development wiring leaves everything as it is.
  const size_t objects = World::Current().allObjects().size();
  di::Container scene(&di::ProjectContainer());
  ContainerManager::InstallDebugBindings(scene);
  EXPECT_EQ(World::Current().allObjects().size(), objects);
}

// No Opening scene runs first here, so the container starts without services and the Game scene's
// own wiring has to create them, with the local environment as its setting.
TEST_F(StartupTest, StartingTheGameSceneDirectlyWiresTheDevelopmentServices) {
  SceneManager::LoadSceneNow("Game");
  for (const char* name : {"Game Data Manager", "VeltMono", "Canvas_Transition", "PrefabManager",
                           "InternetConnection", "VeltCoroutine", "AudioManager"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(GameObject::Find(name), nullptr);
  }
  // The toast hides itself at once.
  ASSERT_NE(InfoText::instance.get(), nullptr);
  EXPECT_EQ(InfoText::instance->gameObject()->name(), "Canvas_Info");
  ASSERT_NE(VeltSceneManager::instance, nullptr);
  ASSERT_NE(ContainerManager::MainContainer, nullptr);
  auto* gameData = ContainerManager::MainContainer->Resolve<GameDataManager>();
  ASSERT_NE(gameData->gameData(), nullptr);
  // The progress is there as soon as the load returns, with no frame stepped and no loading screen
  // to prepare it.
  EXPECT_NE(gameData->episodeProgress(), nullptr);
  EXPECT_EQ(ContainerManager::MainContainer->Resolve<Config::GameConfigManager>()->environmentType(),
            Environment::EnvironmentType::Local);
  EXPECT_NE(GameInstaller::GameInstallerContainer, nullptr);
  EXPECT_NE(GameObject::FindWithTag("FrontCanvas"), nullptr);

  // The run-wide objects survive a reload of the scene, which wires nothing twice.
  Step(2);
  // The reference and the counts work together: the reference shows that the first object is still
  // alive, and a count of one shows that no second was made beside it.
  ObjectRef<VeltMono> mono = FindObjectOfType<VeltMono>();
  SceneManager::LoadSceneNow("Game");
  Step(2);
  EXPECT_TRUE(mono);
  EXPECT_EQ(FindObjectsOfType<VeltMono>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<GameDataManager>().size(), 1u);
}

TEST_F(StartupTest, TheGameShellsTopBarButtonsPressWithTheButtonSound) {
  SceneManager::LoadSceneNow("Game");
  Step(3);
  auto* audio = Game::Audio::AudioManager::instance.get();
  ASSERT_NE(audio, nullptr);
  GameObject* settings = GameObject::Find("Settings Button");
  ASSERT_NE(settings, nullptr);
  render::Camera* camera = render::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The front canvas stands in front of the camera: its corners are world points.
  Vec3 corners[4];
  ui::RectTransform::Of(settings)->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their midpoint is the button's centre. It is a
  // world point, while a tap needs screen pixels, hence the conversion through the camera.
  Vec3 screen = camera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  // Silence before the tap is checked so that the sound heard afterwards can only come from the
  // press.
  EXPECT_FALSE(audio->IsPlaying(Game::Audio::AudioType::CommonButton));
  Input::ScriptTap({screen.x, screen.y});
  Step(3);
  EXPECT_TRUE(audio->IsPlaying(Game::Audio::AudioType::CommonButton));
}

// A file that cannot be opened reads as an empty string. The comparisons below expect text, so a
// missing copy fails there as a mismatch.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ChangeClientEnvironment, CopiesTheEnvironmentsFilesUnderTheNamesTheSdkExpects) {
  frametest::TempDataFolder folder;
  const auto tools = folder.path / ClientEnvironment::kToolsFolder;
  std::filesystem::create_directories(tools);
  // Each source file contains its own name, such as the prefix "dev-" followed by the file name,
  // so the text of a copy tells which source it came from.
  for (const char* prefix : {"dev-", "prod-"})
    for (const char* file : {ClientEnvironment::kAndroidFile, ClientEnvironment::kIosFile})
      std::ofstream(tools / (std::string(prefix) + file)) << prefix << file;

  struct Case {
    Environment::EnvironmentType type;
    const char* prefix;
  };
  // Production comes first and the "dev-" cases follow, so the later rounds also show that
  // existing copies are overwritten. A "dev-" case has to stay last, because the check at the end
  // of the test expects its files to be still in place.
  for (const Case& c : {Case{Environment::EnvironmentType::Production, "prod-"},
                        Case{Environment::EnvironmentType::Local, "dev-"},
                        Case{Environment::EnvironmentType::Development, "dev-"}}) {
    SCOPED_TRACE(c.prefix);
    auto written = ClientEnvironment::ChangeClientEnvironment(c.type, folder.path);
    // Two sources give three files: the desktop file has none of its own and is filled from the
    // Android one.
    EXPECT_EQ(written.size(), 3u);
    const std::string android = std::string(c.prefix) + ClientEnvironment::kAndroidFile;
    EXPECT_EQ(ReadFile(folder.path / ClientEnvironment::kAndroidFile), android);
    EXPECT_EQ(ReadFile(folder.path / ClientEnvironment::kIosFile), std::string(c.prefix) + ClientEnvironment::kIosFile);
    EXPECT_EQ(ReadFile(folder.path / ClientEnvironment::kStreamingAssetsFolder / ClientEnvironment::kDesktopFile),
              android);
  }

  // A missing copy changes nothing, so a build never mixes two environments.
  std::filesystem::remove(tools / (std::string("prod-") + ClientEnvironment::kIosFile));
  EXPECT_TRUE(ClientEnvironment::ChangeClientEnvironment(Environment::EnvironmentType::Production, folder.path).empty());
  // The production Android source is still there, yet it was not copied. Both sources are
  // therefore checked before the first file is written.
  EXPECT_EQ(ReadFile(folder.path / ClientEnvironment::kAndroidFile), std::string("dev-") + ClientEnvironment::kAndroidFile);
}

// Looks at the resource folder in the source tree, named by a build-time macro, rather than at
// files the test made. It checks only that the four files exist, not what they contain.
TEST(ChangeClientEnvironment, ThePackagedCopiesExistForBothEnvironments) {
  const std::filesystem::path tools = std::filesystem::path(QUOBBLE_SOURCE_RESOURCES) / ClientEnvironment::kToolsFolder;
  for (const char* prefix : {"dev-", "prod-"})
    for (const char* file : {ClientEnvironment::kAndroidFile, ClientEnvironment::kIosFile})
      EXPECT_TRUE(std::filesystem::is_regular_file(tools / (std::string(prefix) + file))) << prefix << file;
}

}  // namespace
