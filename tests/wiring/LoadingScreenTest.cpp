// The loading screen's bar, its percentages, the analytics SDK's wait, the intro and the hand-over to
// the Game scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/RunWideObjects.h"
#include "wiring/AnalyticsSdkStartup.h"
#include "support/FrameFixture.h"
#include "wiring/OpeningController.h"

namespace {

using namespace platform;
using ui::RectTransform;

// Tests how OpeningController fills the loading bar in steps, waits for the analytics SDK after
// the first of them, and hands over to the Game scene. The fixture builds a bare screen by code
// and steps frames of a chosen length, while a scripted SDK decides when, or whether, the wait is
// answered. Progress is read from the text, the fill's right edge and currentPercent. The
// percentage texts are tested first, without a scene.
TEST(PercentText, CountsInWholePercentsRoundedUpAndStopsExactlyOnTheTarget) {
  struct Case {
    float value;
    // The text while the bar moves rounds up, and the one where a step ends rounds down: 0.201
    // reads 21% on the way and 20% at rest. Both need a small tolerance, since plain rounding
    // would turn 30.000002 into 31 and 52.999996 into 52.
    const char* moving;
    const char* final;
  };
  const Case cases[] = {
      {0.0f, "0%", "0%"},
      {0.2f, "20%", "20%"},
      {0.5f, "50%", "50%"},
      {0.7f, "70%", "70%"},
      {0.8f, "80%", "80%"},
      {1.0f, "100%", "100%"},
      // Times 100 in float these land beside the whole number: 30.000002, 15.000001, 52.999996,
      // 58.999996, 60.000004.
      {0.3f, "30%", "30%"},
      {0.15f, "15%", "15%"},
      {0.53f, "53%", "53%"},
      {0.59f, "59%", "59%"},
      {0.6f, "60%", "60%"},
      {0.70000005f, "70%", "70%"},  // where a lerp towards 0.7 can land: 70.000008 and 69.999992
      {0.6999999f, "70%", "70%"},
      {0.201f, "21%", "20%"},
      {0.555f, "56%", "55%"},
      {0.699f, "70%", "69%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(OpeningController::MovingPercentText(c.value), c.moving);
    EXPECT_EQ(OpeningController::FinalPercentText(c.value), c.final);
  }
}

// An analytics SDK start that answers when the test says so, and notes who completed it.
class ScriptedSdk : public IAnalyticsSdkStartup {
 public:
  void Initialize() override { ++initializeCalls; }
  bool InitializeCompleted() const override { return completed; }
  // The tests set completed directly when they play the SDK answering, so forcedAt is filled only
  // when the screen itself ends the wait.
  void SetInitializeCompleted(bool value) override {
    completed = value;
    forcedAt = Time::time();
  }
  int initializeCalls = 0;
  bool completed = false;
  std::optional<float> forcedAt;
};

class LoadingScreenTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The hand-over needs a scene of this name to load; a single marker object stands in for the
    // real one.
    SceneManager::Register("Game", [](Scene&) { GameObject::Create("Game Marker"); });
  }

  // The loading screen's parts as the Opening scene lays them out, without the services.
  OpeningController* BuildScreen(IAnalyticsSdkStartup* sdk) {
    auto* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<ui::Canvas>();
    auto* bar = Rect("Bar", canvasObject->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 64});
    // Stretched over the 760 wide bar, a size of -24 leaves 736. The fill takes all of it, and
    // that is the loadingWidth the tests expect.
    auto* area = Rect("Fill Area", bar, {0, 0}, {1, 1}, {-24, -24});
    fill = Rect("Fill", area, {0, 0}, {1, 1}, {0, 0});
    text = Rect("Percent", canvasObject->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 80})
               ->gameObject()
               ->AddComponent<ui::Text>();
    logo = GameObject::Create("Logo");
    intro = GameObject::Create("Intro");
    // Hidden from the start, so that the last test can see the controller switch it on.
    intro->SetActive(false);

    // The references are set before construction ends, because the controller needs them as soon
    // as it starts: the first test reads loadingWidth and "0%" before stepping any frame.
    World::Current().BeginConstruction();
    auto* controller = GameObject::Create("OpeningController")->AddComponent<OpeningController>();
    controller->_loadingRect = fill;
    controller->_percentText = text;
    controller->_logo = logo;
    controller->_anim = intro;
    controller->SetAnalyticsSdkStartup(sdk);
    World::Current().EndConstruction();
    return controller;
  }

  // Where the two anchors differ, size is added to the parent's size; where they coincide, it is
  // the size itself.
  static RectTransform* Rect(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
    auto* rect = RectTransform::Of(GameObject::CreateWith<RectTransform>(name, parent));
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    return rect;
  }

  // These point into the screen built last; another BuildScreen call replaces them.
  RectTransform* fill = nullptr;
  ui::Text* text = nullptr;
  GameObject* logo = nullptr;
  GameObject* intro = nullptr;
};

TEST_F(LoadingScreenTest, TheBarStartsEmptyAndEveryStepEndsOnItsExactPercentage) {
  // The frame lengths do not all fit the steps evenly, so an overshoot on a step's last frame
  // would show as a wrong stop.
  for (float dt : {0.016f, 0.1f, 1.0f / 30.0f}) {
    SCOPED_TRACE(dt);
    OpeningController* controller = BuildScreen(nullptr);
    EXPECT_FLOAT_EQ(controller->loadingWidth(), 736);
    EXPECT_FLOAT_EQ(fill->offsetMax().x, -736);
    EXPECT_EQ(text->text(), "0%");

    std::vector<int> shown;
    std::vector<std::string> stops;
    float lastPercent = 0;
    // The frame limit turns a loading routine that hangs into a failure below instead of an
    // endless loop.
    for (int frame = 0; frame < 2000 && !controller->loadingFinished(); ++frame) {
      Step(1, dt);
      const std::string& t = text->text();
      ASSERT_FALSE(t.empty());
      ASSERT_EQ(t.back(), '%');
      shown.push_back(std::stoi(t.substr(0, t.size() - 1)));
      // currentPercent changes only when a step is complete, so each change marks a stop. At 0.2
      // the right edge then sits at -0.8 x 736, which is -588.8.
      if (controller->currentPercent() != lastPercent) {
        lastPercent = controller->currentPercent();
        stops.push_back(t);
        // Where a step ends the fill matches the text.
        EXPECT_NEAR(fill->offsetMax().x, -(1 - lastPercent) * 736, 1e-3);
      }
    }
    ASSERT_TRUE(controller->loadingFinished());
    EXPECT_EQ(stops, (std::vector<std::string>{"20%", "50%", "70%", "80%", "100%"}));
    // Rounding up while moving must not pass the step's target, or the text would drop back when
    // the step ends.
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_GE(shown[i], shown[i - 1]) << "frame " << i;
    EXPECT_EQ(shown.back(), 100);
    EXPECT_FLOAT_EQ(fill->offsetMax().x, 0);
    Destroy(controller->gameObject());
    Step(1, dt);
  }
}

TEST_F(LoadingScreenTest, AnSdkThatNeverAnswersIsWaitedForFiveSecondsOfItsOwnFramesOnly) {
  ScriptedSdk sdk;
  OpeningController* controller = BuildScreen(&sdk);
  constexpr float dt = 0.05f;
  // The exact comparison works because a step ends on the target value itself, not on the last
  // interpolated one.
  ASSERT_TRUE(StepUntil([&] { return controller->currentPercent() == 0.2f; }, 200, dt));
  EXPECT_EQ(sdk.initializeCalls, 1);
  const float waitBegan = Time::time();
  // Five seconds are 100 of these frames; the limit of 400 leaves room to measure a wait that is
  // too long.
  ASSERT_TRUE(StepUntil([&] { return sdk.forcedAt.has_value(); }, 400, dt));
  // The bar already spent 0.6 s before this wait; none of it counts.
  EXPECT_NEAR(*sdk.forcedAt - waitBegan, 5.0f, dt + 1e-3f);
  EXPECT_EQ(text->text(), "20%");
  ASSERT_TRUE(StepUntil([&] { return controller->currentPercent() == 0.5f; }, 40, dt));
  // Giving up also marks the SDK as completed, and the bar then goes on as if it had answered.
  EXPECT_TRUE(sdk.completed);
}

TEST_F(LoadingScreenTest, AnSdkThatAnswersEndsTheWaitAtOnce) {
  ScriptedSdk sdk;
  OpeningController* controller = BuildScreen(&sdk);
  constexpr float dt = 0.05f;
  ASSERT_TRUE(StepUntil([&] { return controller->currentPercent() == 0.2f; }, 200, dt));
  Step(40, dt);  // two seconds without an answer
  EXPECT_EQ(controller->currentPercent(), 0.2f);
  sdk.completed = true;
  // Only 14 frames, 0.7 s, are allowed for noticing the answer and filling up to 50%, so a wait
  // that ran on to its five seconds would fail.
  ASSERT_TRUE(StepUntil([&] { return controller->currentPercent() == 0.5f; }, 14, dt));
  EXPECT_FALSE(sdk.forcedAt.has_value());
}

TEST_F(LoadingScreenTest, AtFullTheIntroReplacesTheLogoAndTheGameSceneLoadsThreeSecondsLater) {
  GameObject* monoObject = GameObject::Create("VeltMono");
  auto* mono = monoObject->AddComponent<VeltMono>();
  DontDestroyOnLoad(monoObject);
  GameObject* fadeObject = scenes::BuildTransitionCanvas();
  DontDestroyOnLoad(fadeObject);
  // The manager is not passed to BuildScreen; the controller finds it by itself, so it has to
  // exist before the loading ends. Its two helpers are kept across scene loads because they are
  // still at work while the scene changes.
  VeltSceneManager manager(mono, fadeObject->GetComponent<TransitionCanvas>());
  int loadStarts = 0;
  auto subscription = manager.OnSceneLoadStart.Subscribe([&](VeltScene scene) {
    EXPECT_EQ(scene, VeltScene::Game);
    ++loadStarts;
  });

  OpeningController* controller = BuildScreen(nullptr);
  constexpr float dt = 0.05f;
  EXPECT_TRUE(logo->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return controller->loadingFinished(); }, 200, dt));
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_FALSE(logo->activeSelf());
  const float finishedAt = Time::time();
  ASSERT_TRUE(StepUntil([&] { return loadStarts > 0; }, 100, dt));
  EXPECT_NEAR(Time::time() - finishedAt, 3.0f, dt + 1e-3f);
  // The start of the load is announced before the scene changes, so the new scene gets up to two
  // more seconds. The count is checked last to catch a second request during that time.
  ASSERT_TRUE(StepUntil([&] { return ActiveSceneName() == "Game"; }, 40, dt));
  EXPECT_EQ(loadStarts, 1);
}

}  // namespace
