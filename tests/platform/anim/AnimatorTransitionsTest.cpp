/*
 * Drives small animator graphs, written as inline JSON, frame by frame and checks which state they
 * are in. The first part is table-driven: for each frame of a case the test body changes
 * parameters, steps once, then compares the state and the trigger "go". The later tests bring
 * their own graphs for exit times, speed settings and jumps made with Play. Many of the counts
 * rest on one order within a step: transitions are looked at first, and only then does the state's
 * time move on.
 */
#include <cctype>
#include <functional>

#include "AnimTestSupport.h"

using namespace platform;
using anim_test::AnimTest;

namespace {

// Four one-second looping states. A's transitions are listed in the order the tests rely on.
const char* kGraph = R"({
  "parameters": [
    {"name": "go", "type": "trigger"}, {"name": "flag", "type": "bool"},
    {"name": "n", "type": "int"}, {"name": "f", "type": "float"}
  ],
  "clips": {"Second": {"loop": true, "length": 1}},
  "defaultState": "A",
  "states": [
    {"name": "A", "clip": "Second", "transitions": [
      {"to": "B", "conditions": [{"parameter": "go", "mode": "if"}]},
      {"to": "C", "conditions": [{"parameter": "flag", "mode": "if"}]},
      {"to": "D", "conditions": [{"parameter": "n", "mode": "equals", "threshold": 3}]},
      {"to": "D", "conditions": [{"parameter": "f", "mode": "greater", "threshold": 0.5}]},
      {"to": "D", "conditions": [{"parameter": "n", "mode": "less", "threshold": -1}]}
    ]},
    {"name": "B", "clip": "Second", "transitions": [
      {"to": "C", "conditions": [{"parameter": "go", "mode": "if"}]},
      {"to": "A", "hasExitTime": true, "exitTime": 0.5}
    ]},
    {"name": "C", "clip": "Second", "transitions": [
      {"to": "A", "conditions": [{"parameter": "flag", "mode": "ifNot"}, {"parameter": "n", "mode": "notEqual", "threshold": 11}]}
    ]},
    {"name": "D", "clip": "Second", "transitions": [
      {"to": "B", "conditions": [{"parameter": "flag", "mode": "if"}]}
    ]}
  ],
  "anyState": [
    {"to": "C", "conditions": [{"parameter": "n", "mode": "greater", "threshold": 10}]}
  ]
})";

// One step of a case. Parameters and state carry over from frame to frame. Because goStillSet
// defaults to false, a frame that leaves it out still asserts that "go" is clear.
struct Frame {
  std::function<void(anim::Animator&)> before;  // may be empty
  const char* state;                            // expected after the frame
  bool goStillSet = false;
};

struct Case {
  const char* name;
  std::vector<Frame> frames;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TransitionTable : public AnimTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TransitionTable, MovesAsTheConditionsSay) {
  Add(kGraph);
  const Case& c = GetParam();
  for (size_t i = 0; i < c.frames.size(); ++i) {
    const Frame& f = c.frames[i];
    if (f.before) f.before(*animator);
    Step();
    EXPECT_EQ(State(), f.state) << c.name << ", frame " << i + 1;
    EXPECT_EQ(animator->GetBool("go"), f.goStillSet) << c.name << ", trigger after frame " << i + 1;
  }
}

auto Trigger = [](anim::Animator& a) { a.SetTrigger("go"); };
auto Flag = [](bool v) { return [v](anim::Animator& a) { a.SetBool("flag", v); }; };
auto Int = [](int v) { return [v](anim::Animator& a) { a.SetInteger("n", v); }; };
auto Float = [](float v) { return [v](anim::Animator& a) { a.SetFloat("f", v); }; };

// Thresholds are tried on both sides: n = -1 is not less than -1 and stays in A, while -2 goes to
// D. In the waiting-trigger case the flag moves D to B with "go" still set, and only the next
// frame takes B to C, so one step does not chain two transitions. C returns to A only if n differs
// from 11, which keeps the any-state cases in C although the flag is false.
INSTANTIATE_TEST_SUITE_P(
    Animator, TransitionTable,
    ::testing::Values(
        Case{"a trigger fires and is consumed", {{Trigger, "B"}}},
        Case{"the first transition that holds wins", {{[](anim::Animator& a) { a.SetTrigger("go"); a.SetBool("flag", true); }, "B"}}},
        Case{"a bool holds while true", {{Flag(true), "C"}, {nullptr, "C"}, {Flag(false), "A"}}},
        Case{"int equals", {{Int(2), "A"}, {Int(3), "D"}}},
        Case{"int less", {{Int(-1), "A"}, {Int(-2), "D"}}},
        Case{"float greater is strict", {{Float(0.5f), "A"}, {Float(0.51f), "D"}}},
        Case{"a reset trigger fires nothing", {{[](anim::Animator& a) { a.SetTrigger("go"); a.ResetTrigger("go"); }, "A"}}},
        // D has no transition on "go": the trigger waits until B's transition takes it.
        Case{"an unused trigger stays set until a transition takes it",
             {{Int(3), "D"}, {Trigger, "D", true}, {Flag(true), "B", true}, {nullptr, "C"}}},
        // Any-state transitions are looked at first, and do not restart the state they lead to.
        Case{"any state comes first and leaves the trigger alone", {{[](anim::Animator& a) { a.SetTrigger("go"); a.SetInteger("n", 11); }, "C", true}}},
        Case{"any state does not re-enter its own destination",
             {{Int(11), "C"}, {nullptr, "C"}, {nullptr, "C"}}},
        // B leaves at half its loop: entered in frame 1 at 0, it reads 0.5 at the start of frame 6.
        Case{"exit time without conditions",
             {{Trigger, "B"}, {nullptr, "B"}, {nullptr, "B"}, {nullptr, "B"}, {nullptr, "B"}, {nullptr, "A"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique:
      // "int equals" becomes int_equals, so two cases may not differ in punctuation alone. The
      // cast is needed because isalnum is undefined for negative char values.
      std::string name;
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(AnimTest, AnyStateNormalisedTimeKeepsRunningWhileItsConditionHolds) {
  Add(kGraph);
  animator->SetInteger("n", 11);
  // C is entered in the first frame and gains 0.1 in each of the five, giving 0.5. Entering it
  // again every frame while n stays above 10 would leave it at 0.1.
  Step(5);
  EXPECT_EQ(State(), "C");
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4);
}

// With an exit time below 1 in a looping state, a condition that holds early in a loop waits for
// that loop's exit point.
TEST_F(AnimTest, ExitTimeBelowOneRecursInEveryLoop) {
  Add(R"({
    "parameters": [{"name": "ready", "type": "bool"}],
    "clips": {"Second": {"loop": true, "length": 1}},
    "states": [
      {"name": "Loop", "clip": "Second", "transitions": [
        {"to": "Done", "hasExitTime": true, "exitTime": 0.75, "conditions": [{"parameter": "ready", "mode": "if"}]}]},
      {"name": "Done"}
    ]})");
  Step(2);  // normalised 0.2
  animator->SetBool("ready", true);
  Step(5);  // frames 3..7 look at 0.2 .. 0.6
  EXPECT_EQ(State(), "Loop");
  Step(2);  // frame 8 looks at 0.7, frame 9 at 0.8
  EXPECT_EQ(State(), "Done");
}

TEST_F(AnimTest, ExitTimeIsNotMissedWhenALongStepJumpsOverIt) {
  Add(R"({
    "clips": {"Second": {"loop": true, "length": 1}},
    "states": [
      {"name": "Loop", "clip": "Second", "transitions": [{"to": "Done", "hasExitTime": true, "exitTime": 0.9}]},
      {"name": "Done"}
    ]})");
  animator->Step(0.8f);
  animator->Step(0.3f);  // 0.8 -> 1.1: frac 0.1, but 0.9 was passed
  // Still Loop, since the step above looked at the transitions with the time at 0.8 and only then
  // moved it to 1.1. The next, tiny step is the one that sees the stretch from 0.8 to 1.1 and
  // finds 0.9 in it.
  EXPECT_EQ(State(), "Loop");
  animator->Step(0.01f);
  EXPECT_EQ(State(), "Done");
}

TEST_F(AnimTest, ExitTimeOfAClipThatHoldsItsEndHoldsFromThenOn) {
  Add(R"({
    "parameters": [{"name": "ready", "type": "bool"}],
    "clips": {"Once": {"loop": false, "length": 1}},
    "states": [
      {"name": "Play", "clip": "Once", "transitions": [
        {"to": "Done", "hasExitTime": true, "exitTime": 0.9, "conditions": [{"parameter": "ready", "mode": "if"}]}]},
      {"name": "Done"}
    ]})");
  // Time keeps counting past the end of a clip that does not loop, so 1.4 still satisfies 0.9. In
  // a looping state a condition this late would have to wait for 1.9.
  Step(14);  // normalised 1.4, the clip held at its end
  animator->SetBool("ready", true);
  Step();
  EXPECT_EQ(State(), "Done");
}

TEST_F(AnimTest, SpeedsScaleNormalisedTime) {
  struct Row {
    float animatorSpeed, stateSpeed, multiplier, timeScale;
    bool unscaled;
    float expected;  // after five frames of 0.1 s
  };
  // Expected is 0.5 s times the three speeds, times the time scale unless unscaled; the clip lasts
  // one second, so seconds and normalised time agree. Multiplier 3 gives 1.5, which shows that the
  // value is not wrapped at the loop.
  const Row rows[] = {
      {1, 1, 1, 1, false, 0.5f},   {2, 1, 1, 1, false, 1.0f},   {1, 0.5f, 1, 1, false, 0.25f},
      {1, 1, 3, 1, false, 1.5f},   {1, 1, 1, 0.5f, false, 0.25f}, {1, 1, 1, 0.5f, true, 0.5f},
      {1, 1, -2, 1, false, 0.0f},  // a negative multiplier stops the state rather than running it back
  };
  for (const Row& row : rows) {
    char json[512];
    std::snprintf(json, sizeof json, R"({
      "parameters": [{"name": "mul", "type": "float", "default": %g}],
      "clips": {"Second": {"loop": true, "length": 1}},
      "states": [{"name": "S", "clip": "Second", "speed": %g, "speedParameter": "mul"}]})",
                  row.multiplier, row.stateSpeed);
    Add(json);
    animator->SetSpeed(row.animatorSpeed);
    animator->SetUnscaledTime(row.unscaled);
    Time::SetTimeScale(row.timeScale);
    Step(5);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, row.expected, 1e-4)
        << "speed " << row.animatorSpeed << " state " << row.stateSpeed << " x" << row.multiplier << " scale "
        << row.timeScale << (row.unscaled ? " unscaled" : "");
    // The time scale belongs to Time, not to the animator, so it has to be put back before the
    // next row.
    Destroy(animator);
    Time::SetTimeScale(1);
    Step();
  }
}

TEST_F(AnimTest, PlayJumpsToAStateAtANormalisedTime) {
  auto* a = Add(R"({
    "clips": {"Second": {"loop": true, "length": 2}},
    "states": [{"name": "A", "clip": "Second", "behaviours": ["Recording"]},
               {"name": "B", "clip": "Second", "behaviours": ["Recording"]}]})");
  Step(2);
  // The switch happens inside Play, not at the next step, so the new state can be read straight
  // away. The clip is two seconds long, so the frame that follows adds 0.05.
  a->Play("B", 0.5f);
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("B"));
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5);
  Step();
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.55f, 1e-4);
  // Two frames in A log one Update and the single frame in B logs none: a state's first frame has
  // no Update of its own.
  std::vector<std::string> expected = {"Enter A 0.00", "Update A 0.10", "Exit A 0.10", "Enter B 0.50"};
  EXPECT_EQ(anim_test::BehaviourLog(), expected);

  testing_support::LogCapture log;
  a->Play("Nowhere");
  EXPECT_TRUE(a->GetCurrentStateInfo().IsName("B"));
  EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
