// Scene switches through VeltSceneManager and the run-wide fade.
#include <gtest/gtest.h>

#include <vector>

#include "frame/SceneLoadDelegate.h"
#include "frame/TransitionCanvas.h"
#include "frame/VeltMono.h"
#include "frame/VeltSceneManager.h"
#include "platform/ui/Image.h"
#include "scenes/RunWideObjects.h"
#include "support/FrameFixture.h"

namespace {

using namespace platform;

// Drives scene loads one frame at a time and checks how the load, the fade and the background
// loading priority line up. The fixture registers two scenes that each leave a named marker
// object, then builds the manager on a component and a fade canvas that outlive scene switches.
// Tests start a load, step frames and compare what was seen in each, so order matters as much as
// the end state. Each step is 0.02 seconds, which makes 30 frames 0.6 seconds.
constexpr float kDt = 0.02f;

void BuildMarkerScene(const char* marker) {
  GameObject::Create(marker);
}

class SceneLoadingTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    SceneManager::Register("Opening", [](Scene&) { BuildMarkerScene("Opening Marker"); });
    SceneManager::Register("Game", [](Scene&) { BuildMarkerScene("Game Marker"); });
    GameObject* monoObject = GameObject::Create("VeltMono");
    mono = monoObject->AddComponent<VeltMono>();
    // A scene switch destroys the objects of the old scene. The fixture and the manager use mono
    // and fade through plain pointers after the switch, so both objects have to survive it.
    DontDestroyOnLoad(monoObject);
    GameObject* canvasObject = scenes::BuildTransitionCanvas();
    DontDestroyOnLoad(canvasObject);
    fade = canvasObject->GetComponent<TransitionCanvas>();
    Step(1, kDt);
    manager = std::make_unique<VeltSceneManager>(mono, fade);
  }
  void TearDown() override {
    // The manager was built on mono and fade, so it goes before the base class tears down the
    // frame they live in.
    manager.reset();
    FrameTest::TearDown();
  }

  // Steps one frame at a time, noting what the test needs to know about each.
  struct Frame {
    float alpha;
    bool gameActive;
    ThreadPriority priority;
  };
  // Takes one sample after each step, so entry i is the state once i + 1 frames have run. Alpha,
  // scene and priority come from the same moment and can be compared within an entry.
  std::vector<Frame> Run(int frames) {
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
      Step(1, kDt);
      out.push_back({fade->alpha(), ActiveSceneName() == "Game", SceneManager::backgroundLoadingPriority()});
    }
    return out;
  }

  VeltMono* mono = nullptr;
  TransitionCanvas* fade = nullptr;
  std::unique_ptr<VeltSceneManager> manager;
};

TEST_F(SceneLoadingTest, AHeldLoadReportsProgressEveryFrameCompletesOnceAndWaitsForActivation) {
  int progressCalls = 0, completeCalls = 0;
  std::vector<float> progress;
  auto d = SceneLoadDelegate::NewBuilder()
               .SetAllowSceneActivation(false)
               .SetOnProgressUpdated([&](float p) {
                 ++progressCalls;
                 progress.push_back(p);
               })
               .SetOnLoadingComplete([&] { ++completeCalls; })
               .Build();
  manager->LoadSceneAsync(VeltScene::Game, d);

  // The fade to opaque comes first; then the load reports once per frame and holds at 0.9.
  ASSERT_TRUE(StepUntil([&] { return progressCalls > 0; }, 100, kDt));
  // Taken at the first report, so the 40 frames that follow must add exactly 40 calls, including
  // those where the load just waits at 0.9.
  const int firstCalls = progressCalls;
  std::vector<Frame> held = Run(40);
  EXPECT_EQ(progressCalls, firstCalls + 40);
  // Completion means loaded, not shown: it has fired although the scene is still held back.
  EXPECT_EQ(completeCalls, 1);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  // Equal neighbours are fine, since the held load repeats its value. Only a drop fails.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  for (const Frame& f : held) {
    EXPECT_FALSE(f.gameActive);
    EXPECT_FLOAT_EQ(f.alpha, 1.0f);
  }

  int hidden = 0;
  auto subscription = fade->OnHideCompleted.Subscribe([&] { ++hidden; });
  // ActivateScene returns a callable. This line checks that there is one; the next fetches it
  // again and runs it with the second pair of parentheses.
  ASSERT_TRUE(d->ActivateScene());
  d->ActivateScene()();
  ASSERT_TRUE(StepUntil([&] { return ActiveSceneName() == "Game"; }, 5, kDt));
  EXPECT_NE(GameObject::Find("Game Marker"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return hidden == 1; }, 40, kDt));
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
  // The routine sees the finished fade in the next frame and puts the priority back.
  Step(1, kDt);
  EXPECT_EQ(SceneManager::backgroundLoadingPriority(), ThreadPriority::Normal);
  // Activating the held scene must not report completion a second time.
  EXPECT_EQ(completeCalls, 1);
}

TEST_F(SceneLoadingTest, WithoutADelegateTheSceneLoadsBehindTheFadeAndActivatesAtOnce) {
  int starts = 0;
  auto subscription = manager->OnSceneLoadStart.Subscribe([&](VeltScene s) {
    EXPECT_EQ(s, VeltScene::Game);
    ++starts;
  });
  manager->LoadSceneAsync(VeltScene::Game, nullptr);
  // No frame has been stepped yet, so the event has to be raised inside LoadSceneAsync itself.
  EXPECT_EQ(starts, 1);
  std::vector<Frame> frames = Run(60);

  // Index of the first frame in which the new scene is active. If it never is, the index ends at
  // frames.size() and the assertion below stops the test before it is used.
  size_t activated = 0;
  while (activated < frames.size() && !frames[activated].gameActive) ++activated;
  ASSERT_LT(activated, frames.size());
  // Opaque before the new scene shows, loading at high priority; transparent again afterwards.
  EXPECT_FLOAT_EQ(frames[activated - 1].alpha, 1.0f);
  // The activated - 1 index needs a frame before the switch, which the fade to opaque provides.
  EXPECT_EQ(frames[activated - 1].priority, ThreadPriority::High);
  EXPECT_FLOAT_EQ(frames.back().alpha, 0.0f);
  EXPECT_EQ(frames.back().priority, ThreadPriority::Normal);
  // Starts one past the switch so that each frame is compared with its predecessor: once the scene
  // shows, the fade may only clear.
  for (size_t i = activated + 1; i < frames.size(); ++i) EXPECT_LE(frames[i].alpha, frames[i - 1].alpha);
}

TEST_F(SceneLoadingTest, WithNeitherTransitionTheFadeIsNeverTouchedAndTheLoadEndsWhenDone) {
  // Only the load transition is switched off. The activation transition is off by default, which
  // the next line confirms before the test relies on it.
  auto d = SceneLoadDelegate::NewBuilder().SetUseLoadTransition(false).Build();
  ASSERT_FALSE(d->useActivationTransition());
  manager->LoadSceneAsync(VeltScene::Game, d);
  std::vector<Frame> frames = Run(12);
  size_t activated = 0;
  while (activated < frames.size() && !frames[activated].gameActive) ++activated;
  // Asks for one frame beyond the switch because the last check reads activated + 1.
  ASSERT_LT(activated + 1, frames.size());
  for (const Frame& f : frames) EXPECT_FLOAT_EQ(f.alpha, 0.0f);
  EXPECT_FALSE(fade->fading());
  // With nothing covering the screen the load runs at Low, whereas behind the opaque fade it runs
  // at High.
  EXPECT_EQ(frames[activated].priority, ThreadPriority::Low);
  // The routine sees the finished load in the next frame and ends there.
  EXPECT_EQ(frames[activated + 1].priority, ThreadPriority::Normal);
}

TEST_F(SceneLoadingTest, TheActivationTransitionFadesOnlyOnceTheSceneHasLoaded) {
  // The alpha check sits inside the callback, where it samples the exact moment of completion.
  // Without this flag a callback that never ran would pass unnoticed.
  bool completed = false;
  auto d = SceneLoadDelegate::NewBuilder()
               .SetUseActivationTransition(true)
               .SetOnLoadingComplete([&] {
                 completed = true;
                 EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
               })
               .Build();
  manager->LoadSceneAsync(VeltScene::Game, d);
  std::vector<Frame> frames = Run(60);
  EXPECT_TRUE(completed);
  size_t activated = 0;
  while (activated < frames.size() && !frames[activated].gameActive) ++activated;
  ASSERT_LT(activated, frames.size());
  // The fade was still clear at completion, so reaching 1 here shows that it closed between the
  // load's end and the switch.
  EXPECT_FLOAT_EQ(frames[activated - 1].alpha, 1.0f);
  EXPECT_FLOAT_EQ(frames.back().alpha, 0.0f);
}

// Turning one transition on turns the other off, while turning one off changes only itself. From
// the default load on, activation off, the "load last" case goes to off/on after its first call
// and to on/off after its second.
TEST_F(SceneLoadingTest, TheBuildersLastTransitionCallDecides) {
  struct Case {
    const char* name;
    // The lambdas drop what the setters return and Build runs on the original builder, so each
    // setter has to change that builder in place, even when chained.
    std::function<void(SceneLoadDelegate::Builder&)> calls;
    bool load, activation;
  };
  const Case cases[] = {
      {"defaults", [](auto&) {}, true, false},
      {"activation last", [](auto& b) { b.SetUseLoadTransition(true).SetUseActivationTransition(true); }, false, true},
      {"load last", [](auto& b) { b.SetUseActivationTransition(true).SetUseLoadTransition(true); }, true, false},
      {"switching one off leaves the other", [](auto& b) { b.SetUseActivationTransition(true).SetUseLoadTransition(false); },
       false, true},
      {"both off", [](auto& b) { b.SetUseLoadTransition(false).SetUseActivationTransition(false); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto builder = SceneLoadDelegate::NewBuilder();
    c.calls(builder);
    auto d = builder.Build();
    EXPECT_EQ(d->useLoadTransition(), c.load);
    EXPECT_EQ(d->useActivationTransition(), c.activation);
    EXPECT_TRUE(d->allowSceneActivation());
  }
}

TEST_F(SceneLoadingTest, ShowDuringHideStopsTheHideWhereItIsWithoutItsCompletion) {
  bool shown = false;
  fade->Show([&] { shown = true; });
  ASSERT_TRUE(StepUntil([&] { return shown; }, 30, kDt));
  ASSERT_FLOAT_EQ(fade->alpha(), 1.0f);

  int hideActions = 0, hideEvents = 0;
  auto subscription = fade->OnHideCompleted.Subscribe([&] { ++hideEvents; });
  fade->Hide([&] { ++hideActions; });
  // Four frames are 0.08 seconds, short enough to catch the hide partway. The two assertions below
  // make sure of it, since a finished hide could not be interrupted.
  Step(4, kDt);
  const float midway = fade->alpha();
  ASSERT_GT(midway, 0.0f);
  ASSERT_LT(midway, 1.0f);

  int showActions = 0;
  fade->Show([&] { ++showActions; });
  Step(1, kDt);
  EXPECT_GE(fade->alpha(), midway);  // from where the hide stopped, not from either end
  Step(30, kDt);
  EXPECT_EQ(showActions, 1);
  EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
  // Checked 31 frames after the interruption, so a completion that was merely late would also be
  // caught.
  EXPECT_EQ(hideActions, 0);
  EXPECT_EQ(hideEvents, 0);

  // A hide that runs to its end raises both, once.
  fade->Hide([&] { ++hideActions; });
  Step(30, kDt);
  EXPECT_EQ(hideActions, 1);
  EXPECT_EQ(hideEvents, 1);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
}

// Touches are checked in the settled states only: clear, opaque after 30 frames, and clear again.
// While clear, the image must let them through to what lies beneath.
TEST_F(SceneLoadingTest, TheFadeTakesTouchesOnlyWhileItCoversTheScreen) {
  auto* image = fade->GetComponentInChildren<ui::Image>(true);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->raycastTarget());
  fade->Show();
  Step(30, kDt);
  EXPECT_TRUE(image->raycastTarget());
  fade->Hide();
  Step(30, kDt);
  EXPECT_FALSE(image->raycastTarget());
}

TEST_F(SceneLoadingTest, TheSynchronousLoadSkipsTheFadeAndTheActiveSceneReadsAsAMember) {
  // A scene name without a matching member reads as Opening, so this value alone does not prove
  // that the Opening scene is loaded.
  EXPECT_EQ(manager->activeScene(), VeltScene::Opening);  // "Untitled" names no member
  int starts = 0;
  auto subscription = manager->OnSceneLoadStart.Subscribe([&](VeltScene) { ++starts; });
  manager->LoadScene(VeltScene::Game, LoadSceneMode::Single);
  // The synchronous path raises the same start event, again before a frame has passed.
  EXPECT_EQ(starts, 1);
  Step(1, kDt);
  EXPECT_EQ(manager->activeScene(), VeltScene::Game);
  EXPECT_FALSE(fade->fading());
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
}

}  // namespace
