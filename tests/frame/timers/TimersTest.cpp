/*
 * Checks delayed calls, timed movement and the class names in log lines. VeltCoroutine keeps one
 * runner that outlives scenes, so its timers do too, while calls made through Extensions live on a
 * host component and end when that host is switched off. Time moves only through Step, whose
 * default frame is 0.1 s, as a 0.4 s move covering a quarter of its way in one step shows. The
 * logging tests go from plain name conversion to whole lines.
 */
#include <gtest/gtest.h>

#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "frame/VeltCoroutine.h"
#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;

// Stand-ins named like the game's classes, file-local so they never take the place of the real ones
// (same-named classes with inline members would share their symbols with the game's at link time).
namespace {
namespace Config {
// The virtual destructor makes this type polymorphic while AudioManager below is not, so the
// logging test covers both kinds of object.
struct GameConfigManager {
  virtual ~GameConfigManager() = default;
};
}  // namespace Config
namespace Game::Audio {
struct AudioManager {};
}  // namespace Game::Audio
struct LevelManager {
  struct Step {};
};
}  // namespace

namespace {

// An empty component whose sole job is to own routines, so switching its object off shows what
// becomes of them.
class Host : public Component {};

class TimersTest : public AppTest {};

TEST_F(TimersTest, InstanceIsCreatedOnceAndSurvivesSceneLoads) {
  SceneManager::Register("Empty", [](Scene&) {});
  VeltCoroutine* first = VeltCoroutine::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "VeltCoroutine");
  SceneManager::LoadSceneNow("Empty");
  EXPECT_EQ(VeltCoroutine::Instance(), first);
}

TEST_F(TimersTest, AnExistingRunnerIsAdopted) {
  // The runner is placed before the first call to Instance, which has to find it instead of
  // creating a second one.
  auto* placed = GameObject::Create("placed")->AddComponent<VeltCoroutine>();
  EXPECT_EQ(VeltCoroutine::Instance(), placed);
}

TEST_F(TimersTest, TimerWaitsGameTimeAndOutlivesScenes) {
  SceneManager::Register("Empty", [](Scene&) {});
  int calls = 0;
  // Two frames make 200 ms, short of the 250, and the third makes 300. The scene load falls in
  // between, so a timer tied to the scene would never fire.
  VeltCoroutine::Instance()->Timer(std::chrono::milliseconds(250), [&] { ++calls; });
  Step(2);
  SceneManager::LoadSceneNow("Empty");
  EXPECT_EQ(calls, 0);
  Step(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimersTest, DelayedCallIsLostWhenItsHostGoesAway) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  int calls = 0;
  // After one frame the next-frame call has run and 0.2 s of the delay is left. Switching the host
  // off ends the delayed call for good: 0.5 s off and another 0.5 s on again do not bring it back.
  Extensions::InvokeWithDelay(host, 0.3f, [&] { ++calls; });
  Extensions::InvokeNextFrame(host, [&] { ++calls; });
  Step(1);
  EXPECT_EQ(calls, 1) << "next-frame call";
  host->gameObject()->SetActive(false);
  Step(5);
  host->gameObject()->SetActive(true);
  Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimersTest, MoveToIsLinearInTimeAndSnapsAtTheEnd) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  auto* mover = GameObject::Create("mover");
  bool arrived = false;
  host->StartRoutine(Extensions::animateToPosition(mover->transform(), {10, 0, 0}, 0.4f, [&] { arrived = true; }));
  Step(1);
  EXPECT_NEAR(mover->transform()->position().x, 2.5f, 1e-3) << "the first step ran with the frame that started it";
  Step(3);
  EXPECT_NEAR(mover->transform()->position().x, 10.0f, 1e-3);
  EXPECT_FALSE(arrived) << "arrival is noticed one frame later, by distance";
  Step(1);
  EXPECT_TRUE(arrived);

  bool still = false;
  // No frame runs before the check, so the callback fires inside StartRoutine. Callers must be
  // ready for it before that call returns.
  host->StartRoutine(Extensions::animateToPosition(mover->transform(), {10, 0, 0}, 1.0f, [&] { still = true; }));
  EXPECT_TRUE(still) << "already there: snaps and calls back at once";
}

TEST(LogManagerTest, FullClassNames) {
  struct Case {
    std::string demangled, expected;
  };
  // Namespaces are joined with a dot and a nested class with a plus, although both are written
  // with :: in the input. The fifth case keeps its dots even though the middle part is named like
  // a class.
  for (const Case& c : {Case{"Config::GameConfigManager", "Config.GameConfigManager"},
                        Case{"Game::Audio::AudioManager", "Game.Audio.AudioManager"},
                        Case{"LevelManager", "LevelManager"},
                        Case{"LevelManager::Step", "LevelManager+Step"},
                        Case{"Helpers::AnalyticsManager::AnalyticsManager", "Helpers.AnalyticsManager.AnalyticsManager"},
                        Case{"(anonymous namespace)::Thing", "Thing"}}) {
    EXPECT_EQ(LogManager::FullClassName(c.demangled), c.expected);
  }
}

TEST_F(TimersTest, LinesCarryTheDynamicClassName) {
  testing_support::LogCapture logs;
  Config::GameConfigManager manager;
  LogManager::Log(&manager, "Config loaded from server!");
  Game::Audio::AudioManager audio;
  LogManager::LogError(&audio, "audio loaded x");
  EXPECT_TRUE(logs.Contains("INFO [Config.GameConfigManager] => Config loaded from server!"));
  EXPECT_TRUE(logs.Contains("ERROR [Game.Audio.AudioManager] => audio loaded x"));
}

}  // namespace
