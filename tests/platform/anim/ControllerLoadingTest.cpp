/*
 * Checks how animator controllers load from JSON. One group of tests loads the packaged files
 * through anim::LoadController, and plays one of them until its clip event and its return to Idle
 * have been seen. The other hands deliberately broken JSON to anim_test::Controller and checks
 * both the reported error and what survives. The table pins down one rule: input that is no object
 * or has no states gives no controller, while in the other cases just the faulty piece is dropped
 * or replaced by a default.
 */
#include <filesystem>
#include <functional>

#include "AnimTestSupport.h"
#include "platform/resources/Resources.h"

using namespace platform;
using anim_test::AnimTest;

namespace {

// Receives the "Landed" event and keeps its text in order of arrival, so the test sees both what
// came and how often.
class Lander : public Component {
 public:
  void Landed(const std::string& what) { landings.push_back(what); }
  std::vector<std::string> landings;
};

TEST_F(AnimTest, ThePackagedPulseControllerLoadsWithItsClipsAndPlays) {
  anim::AnimationEvents::Register<Lander>("Landed", &Lander::Landed);
  auto controller = anim::LoadController("Animations/Pulse");
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->states.size(), 2u);
  const anim::AnimatorState& jump = controller->states[static_cast<size_t>(controller->FindState("Jump"))];
  ASSERT_NE(jump.clip, nullptr);
  EXPECT_FLOAT_EQ(jump.clip->length, 0.6f);
  EXPECT_FALSE(jump.clip->loop);
  EXPECT_EQ(anim::LoadController("Animations/Pulse"), controller);  // cached

  auto* lander = object->AddComponent<Lander>();
  animator = object->AddComponent<anim::Animator>(controller);
  Step(5);
  EXPECT_GT(object->transform()->localScale().x, 1.0f);  // breathing
  animator->SetTrigger("Happy");
  Step(8);  // the jump plays 0.6 s at speed 1.5
  // At speed 1.5 the 0.6 s clip takes 0.4 s, or four frames, so eight leave room to spare.
  // Comparing the whole vector also proves that the event fired just once.
  EXPECT_EQ(lander->landings, std::vector<std::string>{"Jump"});
  Step(3);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimTest, EveryPackagedControllerLoadsWithoutComplaint) {
  int controllers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AppResources().Root() / "Animations")) {
    // directory_iterator does not go into subfolders, so JSON kept below this level is not tried
    // as a controller. Pulse.json is loaded as "Animations/Pulse", without its extension.
    if (entry.path().extension() != ".json") continue;
    // A new capture for each file ties a logged line to the controller that caused it.
    testing_support::LogCapture log;
    std::string path = "Animations/" + entry.path().stem().string();
    EXPECT_NE(anim::LoadController(path), nullptr) << path;
    EXPECT_TRUE(log.lines.empty()) << path << ": " << (log.lines.empty() ? "" : log.lines.front());
    ++controllers;
  }
  // Without this the test would pass on a folder that holds no controllers.
  EXPECT_GT(controllers, 0);
}

TEST_F(AnimTest, AMissingControllerIsNothingAndOneErrorLine) {
  testing_support::LogCapture log;
  EXPECT_EQ(anim::LoadController("Animations/NoSuchController"), nullptr);
  EXPECT_TRUE(log.Contains("Animations/NoSuchController"));
}

// One piece of bad input, with what must be reported and a check on what remains. kept receives
// the raw pointer, which is null when loading gave up altogether, as in the first two cases.
struct BadCase {
  const char* name;
  const char* json;
  const char* error;  // a piece of the reported line
  std::function<bool(const anim::AnimatorController*)> kept;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadControllers : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadControllers, AreReportedAndLeaveTheRestUsable) {
  const BadCase& c = GetParam();
  std::vector<std::string> errors;
  auto controller = anim_test::Controller(c.json, &errors);
  std::string all;
  // Joined so that the expected piece may sit in any line; further errors beside it do not fail
  // the test.
  for (auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find(c.error), std::string::npos) << c.name << ":\n" << all;
  EXPECT_TRUE(c.kept(controller.get())) << c.name;
}

// A rejected condition takes its transition with it: dropping only the condition would leave a
// transition with nothing to hold it back, which another case forbids. In the unknown-state case
// the transition to Nowhere goes and the one with an exit time stays, so one is left. An unknown
// default state falls back to index 0.
INSTANTIATE_TEST_SUITE_P(
    Animator, BadControllers,
    ::testing::Values(
        BadCase{"no states", R"({"parameters": []})", "has no \"states\"",
                [](auto* c) { return c == nullptr; }},
        BadCase{"not an object", R"([1, 2])", "is not a JSON object", [](auto* c) { return c == nullptr; }},
        BadCase{"transition to an unknown state",
                R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A", "transitions": [
                    {"to": "Nowhere", "conditions": [{"parameter": "t"}]},
                    {"to": "A", "hasExitTime": true}]}]})",
                "-> \"Nowhere\": no such state", [](auto* c) { return c && c->states[0].transitions.size() == 1; }},
        BadCase{"condition on an unknown parameter",
                R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "ghost"}]}]}]})",
                "unknown parameter \"ghost\"", [](auto* c) { return c && c->states[0].transitions.empty(); }},
        BadCase{"a mode that does not fit the parameter",
                R"({"parameters": [{"name": "f", "type": "float"}],
                    "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "f", "mode": "equals"}]}]}]})",
                "mode \"equals\" does not fit", [](auto* c) { return c && c->states[0].transitions.empty(); }},
        BadCase{"a transition that would fire every frame",
                R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "neither conditions nor an exit time",
                [](auto* c) { return c && c->states[0].transitions.empty(); }},
        BadCase{"a parameter of no known type",
                R"({"parameters": [{"name": "p", "type": "vector"}, {"name": "q", "type": "bool", "default": true}],
                    "states": [{"name": "A"}]})",
                "needs a name and a type",
                [](auto* c) { return c && c->parameters.size() == 1 && c->parameters[0].defaultBool; }},
        BadCase{"an unknown default state",
                R"({"defaultState": "Z", "states": [{"name": "A"}, {"name": "B"}]})", "default state \"Z\"",
                [](auto* c) { return c && c->defaultState == 0; }},
        BadCase{"a missing clip",
                R"({"states": [{"name": "A", "clip": "Animations/Clips/NoSuchClip"}]})", "not found; the state plays nothing",
                [](auto* c) { return c && !c->states[0].clip; }},
        BadCase{"broken tracks and events of a clip",
                R"({"clips": {"C": {"length": 2, "tracks": [
                      {"binding": "Transform.localScale.x", "keys": [[0, 1], [1, true]]},
                      {"binding": "Transform.localScale.y", "keys": [[0, 1], "x"]},
                      {"keys": [[0, 1]]},
                      {"binding": "Transform.localScale.z", "keys": [[0, 1], [1, 2]]}],
                    "events": [{"time": 1}, {"time": 0.5, "function": "Ok"}]}},
                    "states": [{"name": "A", "clip": "C"}]})",
                "mixes value kinds",
                [](auto* c) {
                  // Of the four tracks only localScale.z survives: x mixes a number with a bool, y
                  // has a key that is not a pair, and the third names no binding. The event
                  // without a function goes too, which leaves "Ok".
                  auto& clip = *c->states[0].clip;
                  return clip.tracks.size() == 1 && clip.events.size() == 1 && clip.length == 2;
                }}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
