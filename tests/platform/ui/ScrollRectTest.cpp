/*
 * Drives a horizontal scroll view inside a headless engine and checks its position, value events,
 * elastic overshoot and inertia. The fixture's subscription appends each reported x to values and
 * counts it in eventsThisFrame. StepCounting resets that count before each frame, so every frame
 * it runs also checks the limit of one event. Tests that read values clear it first, because
 * set-up steps a frame while already subscribed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

// A 400 x 200 view at screen (100, 100) over 1000-wide content: 600 units of it hidden.
class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    view = MakeRect("view", canvas->transform(), {0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0});
    view->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    // The anchors stretch the content over the view's height, so only its width is given. With the
    // pivot on the left edge, anchoredPosition.x is 0 at the start and -600 at the end.
    content = MakeRect("content", view, {0, 0}, {0, 1}, {0, 0}, {1000, 0}, {0, 0.5f});
    scroll->SetContent(content);
    subscription = scroll->onValueChanged.Subscribe([this](Vec2 v) {
      values.push_back(v.x);
      ++eventsThisFrame;
    });
    Step();
  }
  void StepCounting(int frames) {
    for (int i = 0; i < frames; ++i) {
      eventsThisFrame = 0;
      Step();
      EXPECT_LE(eventsThisFrame, 1) << "one value event per frame at most";
    }
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Subscription subscription;
  std::vector<float> values;
  int eventsThisFrame = 0;
};

TEST_F(ScrollRectTest, NormalisedPositionRoundTripsAndReportsChanges) {
  const float positions[] = {0, 0.25f, 0.5f, 1, 0.1f};
  for (float p : positions) {
    scroll->SetHorizontalNormalizedPosition(p);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), p, 1e-4);
    // Hidden width is 1000 - 400 = 600, so position 0.25 puts the content at x = -150.
    EXPECT_NEAR(content->anchoredPosition().x, -600 * p, 1e-2);
  }
  // Five positions were set without a frame between them; the next frame reports only the last,
  // 0.1.
  values.clear();
  StepCounting(1);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values.back(), 0.1f, 1e-4);
  StepCounting(3);
  EXPECT_EQ(values.size(), 1u) << "no change, no event";
}

TEST_F(ScrollRectTest, TweenedPositionRaisesAnEventEachFrameItMoves) {
  UiTweens::HorizontalNormalizedPos(scroll, 1, 0.15f);
  values.clear();
  StepCounting(12);
  // 0.15 s is 9 frames at 1/60 s; the bound leaves one frame of slack, and 12 frames run past the
  // end.
  ASSERT_GE(values.size(), 8u);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_NEAR(values.back(), 1, 1e-4);
}

TEST_F(ScrollRectTest, PullingPastTheStartOvershootsElasticallyAndSpringsBack) {
  values.clear();
  Input::ScriptDrag({300, 200}, {500, 200}, 10);
  StepCounting(12);
  float lowest = *std::min_element(values.begin(), values.end());
  // 200 units of pull past the end move the content only by the damped rubber band.
  EXPECT_NEAR(lowest, -ScrollRect::RubberDelta(200, 400) / 600, 0.02);
  EXPECT_LT(lowest, -0.1f);
  StepCounting(90);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3) << "back at the start";
  EXPECT_NEAR(values.back(), 0, 2e-3);
}

TEST_F(ScrollRectTest, FlickGlidesOnAndSlowsDown) {
  Input::ScriptDrag({450, 200}, {250, 200}, 4);
  StepCounting(6);  // press, four moves, release
  float atRelease = scroll->horizontalNormalizedPosition();
  EXPECT_GT(atRelease, 0.2f);
  StepCounting(1);
  float next = scroll->horizontalNormalizedPosition();
  EXPECT_GT(next, atRelease) << "inertia carries it on";
  float speed0 = std::abs(scroll->velocity().x);
  StepCounting(10);
  EXPECT_LT(std::abs(scroll->velocity().x), speed0) << "and it slows down";
  StepCounting(600);
  // Exact equality: the glide has to end at zero, not merely become slow.
  EXPECT_EQ(scroll->velocity().x, 0);
  float rest = scroll->horizontalNormalizedPosition();
  EXPECT_GE(rest, 0);
  EXPECT_LE(rest, 1 + 1e-3);
}

TEST_F(ScrollRectTest, APressStopsTheGlide) {
  Input::ScriptDrag({450, 200}, {250, 200}, 4);
  // Six frames play the drag and the seventh glides, so there is a speed for the press to stop.
  StepCounting(7);
  EXPECT_NE(scroll->velocity().x, 0);
  Input::SimulatePointerDown({300, 200});
  StepCounting(1);
  EXPECT_EQ(scroll->velocity().x, 0);
}

}  // namespace
