/*
 * Checks how queued pointer and key events turn into per-frame input state. Simulated events and
 * scripts wait until Input::BeginFrame takes them, and the queries then answer for that frame.
 * Pressed and released flags last one frame, while the held state and the position carry on.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace platform;

namespace {

// Input keeps static state, so it is reset on both sides of a test: a held pointer or a running
// script must not reach the next one.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, QueuedEventsBecomeTheNextFramesState) {
  Input::SimulatePointerDown({10, 20});
  EXPECT_FALSE(Input::pointerPressedThisFrame()) << "nothing changes before the frame takes it";
  Input::BeginFrame();
  EXPECT_TRUE(Input::pointerPressedThisFrame());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), Vec2(10, 20));
  Input::BeginFrame();
  EXPECT_FALSE(Input::pointerPressedThisFrame()) << "a press counts in one frame only";
  EXPECT_TRUE(Input::pointerHeld());
  Input::SimulatePointerMove({30, 40});
  Input::SimulatePointerUp({35, 45});
  Input::BeginFrame();
  EXPECT_TRUE(Input::pointerReleasedThisFrame());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), Vec2(35, 45));
  // The move to (30, 40) stays in the event list although the position already shows the later
  // release point.
  EXPECT_EQ(Input::pointerEvents().size(), 2u);
}

TEST_F(InputTest, PressAndReleaseInOneFrameBothCountAndStrayEventsAreDropped) {
  Input::SimulatePointerUp({1, 1});    // a release with no press
  Input::SimulatePointerDown({5, 5});
  Input::SimulatePointerDown({6, 6});  // a second press while held
  Input::SimulatePointerUp({7, 7});
  Input::BeginFrame();
  EXPECT_TRUE(Input::pointerPressedThisFrame());
  EXPECT_TRUE(Input::pointerReleasedThisFrame());
  EXPECT_FALSE(Input::pointerHeld());
  // Of four queued events two remain: the press at (5, 5) and the release at (7, 7). The first
  // release and the second press leave no trace.
  ASSERT_EQ(Input::pointerEvents().size(), 2u);
  EXPECT_EQ(Input::pointerEvents()[0].kind, PointerEventKind::Down);
  EXPECT_EQ(Input::pointerEvents()[0].position, Vec2(5, 5));
  EXPECT_EQ(Input::pointerEvents()[1].position, Vec2(7, 7));
}

TEST_F(InputTest, ScriptsSpreadOverFrames) {
  Input::ScriptDrag({0, 0}, {100, 50}, 4);
  struct Frame {
    bool pressed, held, released;
    Vec2 position;
  };
  // Four moves divide (100, 50) into steps of (25, 12.5). The press and the release take frames of
  // their own, and the seventh frame shows that the position stays after the release.
  const Frame frames[] = {{true, true, false, {0, 0}},      {false, true, false, {25, 12.5f}},
                          {false, true, false, {50, 25}},   {false, true, false, {75, 37.5f}},
                          {false, true, false, {100, 50}},  {false, false, true, {100, 50}},
                          {false, false, false, {100, 50}}};
  for (const Frame& f : frames) {
    Input::BeginFrame();
    EXPECT_EQ(Input::pointerPressedThisFrame(), f.pressed);
    EXPECT_EQ(Input::pointerHeld(), f.held);
    EXPECT_EQ(Input::pointerReleasedThisFrame(), f.released);
    EXPECT_EQ(Input::pointerPosition(), f.position);
  }
  EXPECT_FALSE(Input::scriptRunning());
  Input::ScriptTap({3, 4});
  Input::BeginFrame();
  EXPECT_TRUE(Input::pointerPressedThisFrame());
  Input::BeginFrame();
  EXPECT_TRUE(Input::pointerReleasedThisFrame());
}

TEST_F(InputTest, KeysCountInTheFrameAfterThePress) {
  Input::SimulateKey(Key::F12);
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeyPressedThisFrame(Key::F12));
  EXPECT_FALSE(Input::KeyPressedThisFrame(Key::Escape));
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyPressedThisFrame(Key::F12));
}

}  // namespace
