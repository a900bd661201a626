/*
 * Checks how an animator's run starts and ends when it is removed, switched off, left without a
 * controller or joined by others. Most tests use one controller whose Idle state moves to Busy on
 * the trigger "go", and each frame advances it by 0.1 s. A fresh run shows in the parameter n
 * being back at 7, in a time of 0.1 after one frame, and in a log that holds only the entry into
 * Idle. Destroy() works at the end of a frame, so a Step() follows it before the outcome is
 * checked.
 */
#include "AnimTestSupport.h"

using namespace platform;
using anim_test::AnimTest;

namespace {

// No transition reads n; it is there to show whether parameters return to their defaults. Grow
// sets x to 1 plus the clip time, so the scale tells how far a state has played. Busy has no way
// out.
const char* kTwoStates = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "n", "type": "int", "default": 7}],
  "clips": {"Grow": {"loop": true, "length": 1, "tracks": [{"binding": "Transform.localScale.x", "keys": [[0, 1], [1, 2]]}]}},
  "states": [
    {"name": "Idle", "clip": "Grow", "behaviours": ["Recording"],
     "transitions": [{"to": "Busy", "conditions": [{"parameter": "go"}]}]},
    {"name": "Busy", "clip": "Grow", "behaviours": ["Recording"]}
  ]})";

TEST_F(AnimTest, ARemovedAnimatorAddedAgainStartsAfresh) {
  auto controller = anim_test::Controller(kTwoStates);
  animator = object->AddComponent<anim::Animator>(controller);
  // Moves n away from its default, so that a value carried over into the next run would be
  // noticed.
  animator->SetInteger("n", 1);
  animator->SetTrigger("go");
  Step(3);
  ASSERT_EQ(State(), "Busy");

  Destroy(animator);
  Step();  // removed at the end of this frame
  EXPECT_EQ(object->GetComponent<anim::Animator>(), nullptr);
  anim_test::BehaviourLog().clear();

  animator = object->AddComponent<anim::Animator>(controller);
  // Read before a frame has run: the defaults are in place as soon as the component is added.
  EXPECT_EQ(animator->GetInteger("n"), 7);
  Step();
  EXPECT_EQ(State(), "Idle");
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.1f, 1e-4);
  EXPECT_EQ(anim_test::BehaviourLog(), std::vector<std::string>{"Enter Idle 0.00"});
}

TEST_F(AnimTest, DisablingOrDeactivatingEndsTheRunAndEnablingStartsAfresh) {
  struct Row {
    const char* how;
    // Plain function pointers are enough, as the lambdas in the table capture nothing.
    void (*off)(anim::Animator&);
    void (*on)(anim::Animator&);
  };
  const Row rows[] = {
      {"animator disabled", [](anim::Animator& a) { a.SetEnabled(false); }, [](anim::Animator& a) { a.SetEnabled(true); }},
      {"object deactivated", [](anim::Animator& a) { a.gameObject()->SetActive(false); },
       [](anim::Animator& a) { a.gameObject()->SetActive(true); }},
  };
  for (const Row& row : rows) {
    Add(kTwoStates);
    animator->SetTrigger("go");
    Step(4);
    anim_test::BehaviourLog().clear();
    row.off(*animator);
    // Taken after switching off, so the three frames that follow must leave it exactly as it is.
    float scaleWhileOff = object->transform()->localScale().x;
    Step(3);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, scaleWhileOff) << row.how << ": it ran while off";
    row.on(*animator);
    EXPECT_EQ(animator->GetInteger("n"), 7) << row.how;
    EXPECT_FALSE(animator->GetBool("go")) << row.how;
    Step();
    EXPECT_EQ(State(), "Idle") << row.how;
    // The log was emptied before switching off, so this also shows that ending a run in this way
    // calls no exit on the state.
    EXPECT_EQ(anim_test::BehaviourLog(), std::vector<std::string>{"Enter Idle 0.00"}) << row.how;
    Destroy(animator);
    Step();
  }
}

// Sets the trigger from an ordinary Update, the way game code would.
class TriggerInUpdate : public Component {
 public:
  void Update() override {
    if (auto* a = GetComponent<anim::Animator>()) a->SetTrigger("go");
  }
};

TEST_F(AnimTest, AnimatorsRunAfterUpdateInTheSameFrame) {
  Add(kTwoStates);
  object->AddComponent<TriggerInUpdate>();
  Step();
  // A single frame is enough only if the animator runs after Update; otherwise the trigger would
  // be seen one frame later and the state would still be Idle.
  EXPECT_EQ(State(), "Busy");
  // ...and the scale written by the clip is there for LateUpdate and rendering of the frame.
  EXPECT_NEAR(object->transform()->localScale().x, 1.1f, 1e-4);
}

TEST_F(AnimTest, WithoutAControllerNothingRunsAndUnknownNamesAreReportedOnce) {
  testing_support::LogCapture log;
  animator = object->AddComponent<anim::Animator>();
  animator->SetTrigger("x");
  Step(2);
  // An index of -1 means that no state is playing.
  EXPECT_EQ(animator->GetCurrentStateInfo().stateIndex, -1);

  // This is a second animator on the same object, and the member now points to it.
  Add(kTwoStates);
  for (int i = 0; i < 3; ++i) animator->SetTrigger("missing");
  animator->SetFloat("n", 2);  // n is an int
  // The float write is refused because of its type, so n keeps its default. Reading an unknown
  // parameter gives 0.
  EXPECT_EQ(animator->GetInteger("n"), 7);
  EXPECT_EQ(animator->GetInteger("missing"), 0);
  int missing = 0, wrongType = 0;
  for (auto& line : log.lines) {
    missing += line.find("\"missing\"") != std::string::npos;
    wrongType += line.find("\"n\" is a parameter of another type") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(wrongType, 1);
}

TEST_F(AnimTest, ManyAnimatorsAddedAndRemovedKeepStepping) {
  // Animators come and go while others run (customers arrive and leave).
  std::vector<anim::Animator*> animators;
  auto controller = anim_test::Controller(kTwoStates);
  for (int i = 0; i < 6; ++i) animators.push_back(GameObject::Create("A")->AddComponent<anim::Animator>(controller));
  Step();
  Destroy(animators[1]->gameObject());
  // Removes just the component, while the line above removes a whole object. The pointers at 1 and
  // 4 dangle after the next frame and are left out of the checks below.
  Destroy(animators[4]);
  Step();
  auto* late = GameObject::Create("Late")->AddComponent<anim::Animator>(controller);
  Step(2);
  // 1 + 1 + 2 = 4 frames, so 0.4: the others neither skipped nor repeated a frame when two were
  // removed. The late one ran only the last two frames, hence 0.2.
  for (int i : {0, 2, 3, 5}) EXPECT_NEAR(animators[static_cast<size_t>(i)]->GetCurrentStateInfo().normalizedTime, 0.4f, 1e-4);
  EXPECT_NEAR(late->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-4);
}

}  // namespace
