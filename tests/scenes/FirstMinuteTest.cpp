// A new player's first minute on the Game scene as the game builds it: on a fresh data folder, for
// many seeds (so many first orders), a player who taps the glass and then does exactly what the
// tutorial's hand shows (finger down where it presses, up where it lets go) fills the first order,
// and no food is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "level/flow/LevelManager.h"
#include "level/orders/OrderManager.h"
#include "level/tutorial/TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/storage/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "wiring/ContainerManager.h"
#include "wiring/GameInstaller.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 30;
constexpr int kSeeds = 20;

class FirstMinuteTest : public ::testing::Test {
 protected:
  void Open(std::uint64_t seed) {
    log::SetStderrEnabled(false);
    ClearStatics();
    Input::Reset();
    char name[] = "/tmp/quobble-first-XXXXXX";
    data = ::mkdtemp(name);
    device::SetDataFolderOverride(data);
    OpenStore(data);
    random::SeedForTests(seed);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
    presentation = std::make_unique<Presentation>(*app, PresentationOptions{});
    scenes::RegisterGameScenes();
    SceneManager::LoadSceneNow(scenes::kGameSceneName);
    Step(3);
  }
  void Close() {
    presentation.reset();
    app.reset();
    ClearStatics();
    Input::Reset();
    CloseStore();
    device::SetDataFolderOverride({});
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  void TearDown() override {
    if (app) Close();
  }
  static void ClearStatics() {
    di::ResetProjectContainer();
    ContainerManager::MainContainer = nullptr;
    GameInstaller::GameInstallerContainer = nullptr;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(kDt);
  }
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames && !condition(); ++i) Step();
    return condition();
  }

  static Vec2 OnScreen(Transform* t) {
    const Vec3 s = render::Camera::main()->WorldToScreenPoint(t->position());
    return {s.x, s.y};
  }
  // Watches the hand through a loop and drags as it showed.
  bool FollowTheHand(TutorialManager*& tutorial) {
    auto pressing = [&] { return (tutorial = FindObjectOfType<TutorialManager>()) && tutorial->handPressing(); };
    if (!StepUntil([&] { return !pressing(); }, 120) || !StepUntil(pressing, 120)) return false;
    const Vec2 press = OnScreen(tutorial->_handPosition->transform());
    Vec2 release = press;
    StepUntil(
        [&] {
          if (!pressing()) return true;
          release = OnScreen(tutorial->_handPosition->transform());
          return false;
        },
        120);
    Input::ScriptDrag(press, release, 8);
    StepUntil([] { return !Input::scriptRunning(); }, 30);
    Step(2);
    return true;
  }

  fs::path data;
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
};

TEST_F(FirstMinuteTest, ANewPlayerWhoDoesWhatTheHandShowsFillsTheFirstOrder) {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Open(static_cast<std::uint64_t>(seed));
    auto* level = FindObjectOfType<LevelManager>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(FindObjectOfType<TutorialManager>(), nullptr) << "a new player's first level has its tutorial";
    const std::shared_ptr<Order> first = level->orders().front();
    const int items = first->totalItemCount();
    ASSERT_GE(items, 1);

    // The glass takes a tap anywhere; then the lesson.
    Input::ScriptTap({540, 1200});
    Step(3);
    ASSERT_TRUE(level->startedLevel());
    TutorialManager* tutorial = nullptr;
    for (int item = 0; item < items; ++item) {
      ASSERT_TRUE(FollowTheHand(tutorial)) << "no hand to follow at item " << item;
      EXPECT_EQ(level->wrongItemsDropped(), 0) << "item " << item << ": the food the hand showed was refused";
    }
    EXPECT_EQ(first->remainingItemCount(), 0) << "the first order is not filled";
    EXPECT_EQ(level->orderItemsDropped(), items);
    Close();
  }
}

}  // namespace
