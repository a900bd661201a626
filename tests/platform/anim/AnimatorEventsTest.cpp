/*
 * Checks when clip events and state behaviours are called as an animator advances. Each test
 * writes a controller as JSON, puts it on the shared object and moves it on, with
 * animator->Step(dt) for chosen times or with the fixture's Step() for whole frames of 0.1 s.
 * Event calls end up as text in EventSink, behaviour calls in the shared log or in LoopCounter,
 * which feeds its count back as a parameter that a transition reads. SetUp registers the functions
 * and behaviours before a controller is made, because the JSON refers to them only by name.
 */
#include <fmt/format.h>

#include "AnimTestSupport.h"
#include "platform/anim/AnimationEvents.h"

using namespace platform;
using anim_test::AnimTest;

namespace {

// Writes each event call down as text, so that order and argument can be compared in one go. Its
// methods cover the int, string, float and no-argument forms of an event function.
class EventSink : public Component {
 public:
  void Hit(int n) { calls.push_back(fmt::format("Hit {}", n)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Weigh(float f) { calls.push_back(fmt::format("Weigh {:.2f}", f)); }
  void Ping() { calls.push_back("Ping"); }
  void StopAnimator() {
    // Logged before the animator is disabled, so the list shows that the event did arrive.
    calls.push_back("Stop");
    GetComponent<anim::Animator>()->SetEnabled(false);
  }
  std::vector<std::string> calls;
};

// Counts completed loops from the normalised time, as the customers' body states do.
class LoopCounter : public anim::StateMachineBehaviour {
 public:
  void OnStateEnter(anim::Animator& a, const anim::AnimatorStateInfo&) override {
    counter = 0;
    a.SetInteger("counter", 0);
  }
  void OnStateUpdate(anim::Animator& a, const anim::AnimatorStateInfo& info) override {
    // The whole part of the normalised time is the number of finished loops: 2.8 gives 2, 3.0
    // gives 3. The parameter is written only when that number changes.
    int n = static_cast<int>(info.normalizedTime);
    if (n == counter) return;
    counter = n;
    a.SetInteger("counter", n);
  }
  int counter = -1;
};

class EventsTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    anim::AnimationEvents::Register<EventSink>("Hit", &EventSink::Hit);
    anim::AnimationEvents::Register<EventSink>("Say", &EventSink::Say);
    anim::AnimationEvents::Register<EventSink>("Weigh", &EventSink::Weigh);
    anim::AnimationEvents::Register<EventSink>("Ping", &EventSink::Ping);
    anim::AnimationEvents::Register<EventSink>("StopAnimator", &EventSink::StopAnimator);
    anim::StateMachineBehaviours::Register<LoopCounter>("LoopCounter");
    // Events go to components on the animator's own object, so the sink sits there and stays while
    // animators come and go.
    sink = object->AddComponent<EventSink>();
  }
  EventSink* sink = nullptr;
};

TEST_F(EventsTest, EventsFireWhenTheirTimeIsPassedAlsoAcrossLoops) {
  struct Row {
    const char* name;
    bool loop;
    std::vector<float> steps;
    std::vector<std::string> expected;
  };
  // In the second row 2.6 passes 0, 0.25 and 0.75 in two whole loops, then 2.0 and 2.25, but not
  // 2.75, which makes eight calls. The first row ends at 1.0, already the start of the next loop,
  // hence its second "Hit 0".
  const Row rows[] = {
      {"frame by frame through one loop", true, std::vector<float>(10, 0.1f), {"Hit 0", "Hit 25", "Hit 75", "Hit 0"}},
      {"one step over two and a half loops", true, {2.6f},
       {"Hit 0", "Hit 25", "Hit 75", "Hit 0", "Hit 25", "Hit 75", "Hit 0", "Hit 25"}},
      {"a step ending exactly on an event", true, {0.25f, 0.5f}, {"Hit 0", "Hit 25", "Hit 75"}},
      {"a clip that plays once fires each event once", false, {0.5f, 0.6f, 1.0f, 1.0f}, {"Hit 0", "Hit 25", "Hit 75", "Hit 100"}},
  };
  for (const Row& row : rows) {
    // The events are listed out of time order, yet they must fire in time order. Doubled braces
    // are fmt's escape for single ones; the one real placeholder receives the loop flag as true or
    // false.
    Add(fmt::format(R"({{
      "clips": {{"Beat": {{"loop": {}, "length": 1, "events": [
        {{"time": 0.75, "function": "Hit", "int": 75}}, {{"time": 0, "function": "Hit", "int": 0}},
        {{"time": 0.25, "function": "Hit", "int": 25}}, {{"time": 1, "function": "Hit", "int": 100}}]}}}},
      "states": [{{"name": "S", "clip": "Beat"}}]}})",
                    row.loop)
            .c_str());
    // The sink outlives the rows, so the calls of the row before have to go.
    sink->calls.clear();
    for (float dt : row.steps) animator->Step(dt);
    // In a loop, the event at the end and the one at the start of the next loop are the same moment.
    std::vector<std::string> calls;
    for (auto& c : sink->calls)
      if (!row.loop || c != "Hit 100") calls.push_back(c);
    EXPECT_EQ(calls, row.expected) << row.name;
    Destroy(animator);
    // Destroy() takes effect at the end of a frame; this one removes the old animator before the
    // next row adds its own.
    Step();
  }
}

TEST_F(EventsTest, EveryComponentOfTheObjectWithTheOperationGetsItsArgument) {
  auto* second = object->AddComponent<EventSink>();
  // A sink on a child object, which must stay silent: events do not travel down the hierarchy.
  auto* onChild = GameObject::Create("Child", object->transform())->AddComponent<EventSink>();
  testing_support::LogCapture log;
  Add(R"({
    "clips": {"C": {"loop": true, "length": 0.3, "events": [
      {"time": 0.1, "function": "Say", "string": "hello", "int": 4},
      {"time": 0.1, "function": "Weigh", "float": 0.5},
      {"time": 0.1, "function": "Ping"},
      {"time": 0.1, "function": "Nobody"}]}},
    "states": [{"name": "S", "clip": "C"}]})");
  animator->Step(0.2f);
  std::vector<std::string> expected = {"Say hello", "Weigh 0.50", "Ping"};
  EXPECT_EQ(sink->calls, expected);
  EXPECT_EQ(second->calls, expected);
  EXPECT_TRUE(onChild->calls.empty());
  // From 0.2 to 0.5 in a clip of 0.3 passes 0.4, the second loop's 0.1, exactly once, so the sink
  // goes from three calls to six.
  animator->Step(0.3f);  // the loop comes round again
  EXPECT_EQ(sink->calls.size(), 6u);
  int reports = 0;
  for (auto& line : log.lines) reports += line.find("Nobody") != std::string::npos;
  // The event without a receiver came up in both loops, but the log names it only once.
  EXPECT_EQ(reports, 1);
}

TEST_F(EventsTest, AnEventThatDisablesTheAnimatorEndsItsFrame) {
  Add(R"({
    "clips": {"C": {"loop": true, "length": 1, "events": [
      {"time": 0.1, "function": "Ping"}, {"time": 0.1, "function": "StopAnimator"}, {"time": 0.1, "function": "Ping"}]}},
    "states": [{"name": "S", "clip": "C", "behaviours": ["Recording"]}]})");
  // The first frame reaches 0.1, where all three events lie. The second event disables the
  // animator, so the third is dropped, and the second frame shows that nothing goes on afterwards.
  Step(2);
  std::vector<std::string> expected = {"Ping", "Stop"};
  EXPECT_EQ(sink->calls, expected);
  // Not even the state's enter: the run it belonged to is over.
  EXPECT_TRUE(anim_test::BehaviourLog().empty());
  animator->SetEnabled(true);
  Step();
  // One frame after enabling gives 0.1; a run that carried on from where it stopped would be at
  // 0.2.
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.1f, 1e-4);  // started afresh
}

TEST_F(EventsTest, BehavioursCountLoopsFromNormalisedTimeAndDriveTransitions) {
  Add(R"({
    "parameters": [{"name": "counter", "type": "int"}],
    "clips": {"Half": {"loop": true, "length": 0.5}},
    "states": [
      {"name": "Idle", "clip": "Half", "behaviours": ["LoopCounter"],
       "transitions": [{"to": "Bored", "conditions": [{"parameter": "counter", "mode": "equals", "threshold": 3}]}]},
      {"name": "Bored"}
    ]})");
  // A frame of 0.1 s is a fifth of the 0.5 s clip, so 14 frames make 2.8 loops and the count is
  // still 2.
  Step(14);  // 2.8 loops
  EXPECT_EQ(animator->GetInteger("counter"), 2);
  Step();  // 3.0 loops: the behaviour counts the third
  EXPECT_EQ(animator->GetInteger("counter"), 3);
  // The behaviour sets the counter after this frame's transitions have been tested, so the move to
  // Bored comes one frame later.
  EXPECT_EQ(State(), "Idle");
  Step();
  EXPECT_EQ(State(), "Bored");
  // The behaviour can still be found, with its last count, after its state has been left.
  ASSERT_NE(animator->GetBehaviour<LoopCounter>(), nullptr);
  EXPECT_EQ(animator->GetBehaviour<LoopCounter>()->counter, 3);
}

}  // namespace
