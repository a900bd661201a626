/*
 * Checks what an animator writes into the scene: which property a track's address leads to, how
 * values between keys are found, and how two clips mix during a fade. The fixture builds an object
 * with a child Body and a grandchild Face that carries a Widget, and registers the Widget's
 * properties under the names used in the JSON. A test adds a controller, steps it and reads the
 * transforms, the Widget or the log. A frame lasts 0.1 s, and most clips are one second long, so
 * five frames mean half the clip.
 */
#include "AnimTestSupport.h"

using namespace platform;
using anim_test::AnimTest;

namespace {

// A component with the kinds of properties game components register.
class Widget : public Component {
 public:
  float Offset = 0;
  Color tint = Color::White();
  std::string sprite;
  // Counts the calls of the sprite setter, which tells a value written once from the same value
  // written every frame.
  int spriteWrites = 0;
};

class SamplingTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    anim::PropertyBindings::RegisterFloatField<Widget>("Widget", "Offset", &Widget::Offset);
    // A colour needs a getter as well as a setter: a track moves one channel, and the other three
    // have to be read and written back unchanged.
    anim::PropertyBindings::RegisterColor<Widget>(
        "Widget", "tint", [](Widget& w) { return w.tint; }, [](Widget& w, Color c) { w.tint = c; });
    anim::PropertyBindings::RegisterString<Widget>("Widget", "sprite", [](Widget& w, const std::string& s) {
      w.sprite = s;
      ++w.spriteWrites;
    });
    // The hierarchy stands before a test adds its animator, so the tracks can find Body and Face
    // by path.
    child = GameObject::Create("Body", object->transform());
    face = GameObject::Create("Face", child->transform());
    widget = face->AddComponent<Widget>();
  }
  GameObject* child = nullptr;
  GameObject* face = nullptr;
  Widget* widget = nullptr;
};

// Uses plain TEST, as splitting an address needs neither an app nor objects.
TEST(BindingAddress, SplitsPathTypeAndMember) {
  struct Row {
    const char* text;
    bool ok;
    const char* path;
    const char* type;
    const char* member;
  };
  // The path ends at the colon and may be left out, meaning the animator's own object. The type
  // ends at the first dot after it, so "localScale.x" stays whole as the member. An empty type or
  // member makes the address invalid.
  const Row rows[] = {
      {"Transform.localScale.x", true, "", "Transform", "localScale.x"},
      {"Body/Face:Widget.Offset", true, "Body/Face", "Widget", "Offset"},
      {"Light:GameObject.active", true, "Light", "GameObject", "active"},
      {"Transform", false, "", "", ""},
      {"Body:.x", false, "", "", ""},
      {"Body:Transform.", false, "", "", ""},
  };
  for (const Row& row : rows) {
    anim::BindingAddress a;
    ASSERT_EQ(anim::ParseBindingAddress(row.text, a), row.ok) << row.text;
    // After a refusal the parts are not looked at.
    if (!row.ok) continue;
    EXPECT_EQ(a.path, row.path) << row.text;
    EXPECT_EQ(a.type, row.type) << row.text;
    EXPECT_EQ(a.member, row.member) << row.text;
  }
}

TEST_F(SamplingTest, TracksReachTheirPropertiesOnTheObjectAndBelowIt) {
  Add(R"({
    "clips": {"All": {"loop": true, "length": 1, "tracks": [
      {"binding": "Transform.localScale.y", "keys": [[0, 1], [1, 3]]},
      {"binding": "Body:Transform.localPosition.x", "keys": [[0, 0], [1, 10]]},
      {"binding": "Body:Transform.localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
      {"binding": "Body/Face:Widget.Offset", "interpolation": "constant", "keys": [[0, 1.0], [0.5, 1.16]]},
      {"binding": "Body/Face:Widget.tint.a", "keys": [[0, 1], [1, 0]]},
      {"binding": "Body/Face:GameObject.active", "keys": [[0, true], [0.45, false]]}
    ]}},
    "states": [{"name": "S", "clip": "All"}]})");
  // Gives x and z a value that no track writes, so that a clip overwriting the whole vector would
  // show.
  object->transform()->SetLocalScale({2, 1, 2});
  widget->tint = Color(0.2f, 0.4f, 0.6f, 1);
  // Halfway, y is 1 + 0.5 * 2 = 2, the position 5 and the angle 45. The constant track takes its
  // new value exactly at its key at 0.5, and the active flag has changed at 0.45.
  Step(5);  // clip time 0.5
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, 2);  // x and z untouched
  EXPECT_NEAR(object->transform()->localScale().y, 2, 1e-4);
  EXPECT_FLOAT_EQ(object->transform()->localScale().z, 2);
  EXPECT_NEAR(child->transform()->localPosition().x, 5, 1e-4);
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 45, 1e-3);
  EXPECT_FLOAT_EQ(widget->Offset, 1.16f);
  EXPECT_NEAR(widget->tint.a, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(widget->tint.r, 0.2f);
  EXPECT_FALSE(face->activeSelf());
}

TEST_F(SamplingTest, InterpolationModes) {
  // The clip gives no length, so it lasts until its last key at 2 s.
  Add(R"({
    "clips": {"C": {"loop": false, "tracks": [
      {"binding": "Body/Face:Widget.tint.r", "keys": [[0, 0], [1, 1], [2, 0]]},
      {"binding": "Body/Face:Widget.tint.g", "interpolation": "smooth", "keys": [[0, 0], [1, 1], [2, 0]]},
      {"binding": "Body/Face:Widget.tint.b", "interpolation": "constant", "keys": [[0, 0], [1, 1], [2, 0]]}
    ]}},
    "states": [{"name": "S", "clip": "C"}]})");
  struct Row {
    float time, linear, smooth, constant;
  };
  // Smooth keys take their neighbours' slope (flat at the ends and at a peak between equal sides).
  const Row rows[] = {{0.5f, 0.5f, 0.5f, 0}, {1, 1, 1, 1}, {1.5f, 0.5f, 0.5f, 1}, {0.25f, 0.25f, 0.15625f, 0}};
  for (const Row& row : rows) {
    // Play() takes a normalised time, so seconds are divided by the length of 2: 1.5 s becomes
    // 0.75. Step(0) then writes the values without moving on.
    animator->Play("S", row.time / 2);
    animator->Step(0);
    EXPECT_NEAR(widget->tint.r, row.linear, 1e-4) << row.time;
    // At 0.25 s both slopes are flat, so the curve is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625,
    // below the straight line's 0.25.
    EXPECT_NEAR(widget->tint.g, row.smooth, 1e-4) << row.time;
    // A constant track holds the key it passed last, so at 1.5 s it still gives the 1 set at 1 s.
    EXPECT_NEAR(widget->tint.b, row.constant, 1e-4) << row.time;
  }
}

TEST_F(SamplingTest, CrossFadeBlendsFloatsAndSwitchesDiscreteValuesHalfWay) {
  Add(R"({
    "parameters": [{"name": "go", "type": "trigger"}],
    "clips": {
      "Left": {"loop": true, "length": 1, "tracks": [
        {"binding": "Transform.localPosition.x", "keys": [[0, 0], [1, 0]]},
        {"binding": "Transform.localPosition.y", "keys": [[0, 7], [1, 7]]},
        {"binding": "Body/Face:Widget.sprite", "keys": [[0, "left"]]}]},
      "Right": {"loop": true, "length": 1, "tracks": [
        {"binding": "Transform.localPosition.x", "keys": [[0, 10], [1, 10]]},
        {"binding": "Body/Face:Widget.sprite", "keys": [[0, "right"]]}]}
    },
    "states": [
      {"name": "L", "clip": "Left", "behaviours": ["Recording"],
       "transitions": [{"to": "R", "duration": 0.4, "conditions": [{"parameter": "go"}]}]},
      {"name": "R", "clip": "Right", "behaviours": ["Recording"]}
    ]})");
  // L plays alone for one frame, so the fade starts from a state that is already running.
  Step();
  animator->SetTrigger("go");
  struct Row {
    float x;
    const char* sprite;
    bool inTransition;
  };
  // A fade of 0.4 s takes four frames with weights 0.25, 0.5, 0.75 and 1. Between 0 and 10 that
  // gives 2.5, 5, 7.5 and 10, and the sprite changes once the weight reaches one half.
  const Row rows[] = {{2.5f, "left", true}, {5, "right", true}, {7.5f, "right", true}, {10, "right", false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    Step();
    EXPECT_NEAR(object->transform()->localPosition().x, rows[i].x, 1e-3) << "fade frame " << i + 1;
    EXPECT_EQ(widget->sprite, rows[i].sprite) << "fade frame " << i + 1;
    EXPECT_EQ(animator->IsInTransition(), rows[i].inTransition) << "fade frame " << i + 1;
    if (rows[i].inTransition) {
      EXPECT_TRUE(animator->GetNextStateInfo().IsName("R"));
    }
  }
  // Only the outgoing clip moves y: it keeps that clip's value through the fade.
  EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 7);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("R"));
  // Discrete values are written when they change, not every frame.
  EXPECT_EQ(widget->spriteWrites, 2);
  // R enters as the fade starts and updates from the next frame; L exits when the fade ends.
  std::vector<std::string> expected = {"Enter L 0.00",  "Enter R 0.00",  "Update L 0.20", "Update L 0.30",
                                       "Update R 0.20", "Update L 0.40", "Update R 0.30", "Exit L 0.50",
                                       "Update R 0.40"};
  // A state gets no update in the frame it enters, yet its time already runs: R enters at 0.00 and
  // its first update shows 0.20. In the last frame of the fade L gets its exit in place of an
  // update.
  EXPECT_EQ(anim_test::BehaviourLog(), expected);
}

TEST_F(SamplingTest, AnUnboundTrackIsReportedAndTheOthersStillPlay) {
  testing_support::LogCapture log;
  // Three tracks fail in different ways: no such object, no such property, and a true/false key on
  // a float property. The fourth is sound and must still be applied.
  Add(R"({
    "clips": {"C": {"loop": true, "length": 1, "tracks": [
      {"binding": "Nobody:Transform.localScale.x", "keys": [[0, 5], [1, 5]]},
      {"binding": "Body/Face:Widget.nothing", "keys": [[0, 5], [1, 5]]},
      {"binding": "Body/Face:Widget.Offset", "keys": [[0, true]]},
      {"binding": "Transform.localScale.z", "keys": [[0, 4], [1, 4]]}
    ]}},
    "states": [{"name": "S", "clip": "C"}]})");
  Step();
  EXPECT_FLOAT_EQ(object->transform()->localScale().z, 4);
  EXPECT_TRUE(log.Contains("Nobody:Transform.localScale.x"));
  EXPECT_TRUE(log.Contains("Widget.nothing"));
  EXPECT_TRUE(log.Contains("do not fit"));
}

// Tracks are bound to a component that then disappears; the animator has to go on with the
// remaining one.
TEST_F(SamplingTest, ATargetDestroyedMeanwhileIsSkipped) {
  Add(R"({
    "clips": {"C": {"loop": true, "length": 1, "tracks": [
      {"binding": "Body/Face:Widget.Offset", "keys": [[0, 2], [1, 2]]},
      {"binding": "Transform.localScale.x", "keys": [[0, 3], [1, 3]]}]}},
    "states": [{"name": "S", "clip": "C"}]})");
  Step();
  Destroy(face);
  // Face is removed at the end of the first frame, so it takes the second to sample with the
  // Widget gone.
  Step(2);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, 3);
}

}  // namespace

namespace {

// One controller for rigs that differ: a track marked optional binds where its part exists and is
// left out quietly elsewhere, while a mistake in what it names is still reported.
TEST_F(SamplingTest, AnOptionalTrackIsLeftOutQuietlyWhereItsPartIsMissing) {
  testing_support::LogCapture log;
  // The first track binds. The second names an object that is not there, the third an object
  // without a Widget, and both are left out. The fourth finds its Widget but no such property,
  // which counts as a mistake even on an optional track.
  Add(R"({
    "clips": {"C": {"loop": true, "length": 1, "tracks": [
      {"binding": "Body/Face:Widget.Offset", "optional": true, "keys": [[0, 2], [1, 2]]},
      {"binding": "Body/Other:Widget.Offset", "optional": true, "keys": [[0, 3], [1, 3]]},
      {"binding": "Body:Widget.Offset", "optional": true, "keys": [[0, 4], [1, 4]]},
      {"binding": "Body/Face:Widget.missing", "optional": true, "keys": [[0, 5], [1, 5]]}
    ]}},
    "states": [{"name": "S", "clip": "C"}]})");
  Step();
  EXPECT_FLOAT_EQ(widget->Offset, 2);
  EXPECT_FALSE(log.Contains("Body/Other"));
  EXPECT_FALSE(log.Contains("\"Body:Widget.Offset\""));
  EXPECT_TRUE(log.Contains("Widget.missing"));

  // Passing a list keeps the parse problem from failing the test. "yes" is a string where true or
  // false is expected, so exactly one error comes back.
  std::vector<std::string> errors;
  anim_test::Controller(R"({
    "clips": {"C": {"tracks": [{"binding": "Transform.localScale.x", "optional": "yes", "keys": [[0, 1]]}]}},
    "states": [{"name": "S", "clip": "C"}]})", &errors);
  // Fatal, since the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("optional"), std::string::npos);
}

}  // namespace
