// The customers' body and face controllers: they load cleanly, speak the vocabulary the level sets,
// every clip event reaches an operation of the object it plays on, and the body's states behave as
// the queue expects (distinct idles per track, exits that take the bag and are not interrupted).
#include <map>
#include <set>

#include "CustomersFixture.h"
#include "data/Order.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

using namespace platform;
using content_test::CustomersTest;

namespace {

std::shared_ptr<anim::AnimatorController> Parse(const char* path, std::vector<std::string>& errors) {
  auto json = AppResources().LoadJson(path);
  if (!json) return nullptr;
  return anim::ParseController(*json, path, anim::LoadClip, errors);
}

struct Parameter {
  const char* name;
  anim::ParameterType type;
};

TEST_F(CustomersTest, BothControllersLoadWithoutAProblemAndDeclareTheirVocabulary) {
  const std::vector<Parameter> body = {
      {"isOrdering", anim::ParameterType::Bool},  {"animationTrack", anim::ParameterType::Int},
      {"jumpToIdle", anim::ParameterType::Trigger}, {"walk", anim::ParameterType::Trigger},
      {"exited", anim::ParameterType::Bool},      {"happyExit", anim::ParameterType::Trigger},
      {"angryExit", anim::ParameterType::Trigger}, {"reject", anim::ParameterType::Trigger},
      {"counter", anim::ParameterType::Int},      {"random", anim::ParameterType::Float}};
  const std::vector<Parameter> face = {
      {"isMale", anim::ParameterType::Bool},     {"charIndex", anim::ParameterType::Int},
      {"neutral", anim::ParameterType::Trigger}, {"blink", anim::ParameterType::Trigger},
      {"talk", anim::ParameterType::Trigger},    {"smile", anim::ParameterType::Trigger},
      {"frown", anim::ParameterType::Trigger},   {"surprised", anim::ParameterType::Trigger}};
  for (auto [path, wanted] : {std::pair{scenes::characters::kBodyController, body},
                              std::pair{scenes::characters::kFaceController, face}}) {
    SCOPED_TRACE(path);
    std::vector<std::string> errors;
    auto controller = Parse(path, errors);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const auto& p : wanted) {
      int i = controller->FindParameter(p.name);
      ASSERT_GE(i, 0) << p.name;
      EXPECT_EQ(controller->parameters[i].type, p.type) << p.name;
    }
    for (const auto& state : controller->states) EXPECT_NE(state.clip, nullptr) << state.name;
  }
}

// Every event of every body clip, called on a real customer: some component of the root must take
// it, and its argument must name what the receiver works on.
TEST_F(CustomersTest, EveryClipEventNamesAnOperationOfItsObject) {
  std::vector<std::string> errors;
  auto body = Parse(scenes::characters::kBodyController, errors);
  auto face = Parse(scenes::characters::kFaceController, errors);
  ASSERT_TRUE(body && face);
  // The operations the clips may call, and which parameter kind their argument names.
  const std::map<std::string, int> receivers = {
      {"ContactedPackage", -1}, {"CharacterExited", -1}, {"PlayFaceAnim", static_cast<int>(anim::ParameterType::Trigger)},
      {"IncrementCounter", static_cast<int>(anim::ParameterType::Int)},
      {"ResetCounter", static_cast<int>(anim::ParameterType::Int)},
      {"SetRandomNumber", static_cast<int>(anim::ParameterType::Float)}};
  GameObject* customer = Spawn("Male3");
  Step();
  std::set<std::string> seen;
  for (const auto& state : body->states) {
    for (const auto& event : state.clip->events) {
      SCOPED_TRACE(state.name + " " + event.function);
      auto it = receivers.find(event.function);
      ASSERT_NE(it, receivers.end()) << "no customer component defines it";
      seen.insert(event.function);
      if (event.function != "CharacterExited" && event.function != "ContactedPackage") {
        EXPECT_GT(anim::AnimationEvents::Invoke(*customer, event.function, event.args), 0);
      }
      if (it->second < 0) continue;
      // PlayFaceAnim names a face trigger; the counters name body parameters of their kind.
      const anim::AnimatorController& target = event.function == "PlayFaceAnim" ? *face : *body;
      int p = target.FindParameter(event.args.stringParameter);
      ASSERT_GE(p, 0) << event.args.stringParameter;
      EXPECT_EQ(static_cast<int>(target.parameters[p].type), it->second);
    }
  }
  for (const auto& state : face->states) EXPECT_TRUE(state.clip->events.empty()) << state.name;
  // The exit's calls, tried once on their own customer: one takes the bag, one leaves.
  GameObject* leaving = Spawn("Female2");
  Step();
  EXPECT_EQ(anim::AnimationEvents::Invoke(*leaving, "ContactedPackage", {}), 1);
  EXPECT_EQ(anim::AnimationEvents::Invoke(*leaving, "CharacterExited", {}), 1);
  EXPECT_TRUE(seen.count("ContactedPackage") && seen.count("CharacterExited") && seen.count("PlayFaceAnim"));
}

TEST_F(CustomersTest, EachAnimationTrackPlaysItsOwnIdleAndTheFrontCustomerOrders) {
  std::set<std::string> states;
  std::set<const anim::AnimationClip*> clips;
  for (int track = 0; track < 8; ++track) {
    GameObject* customer = Spawn("Female5");
    auto* controller = customer->GetComponent<CharacterController>();
    Step();
    controller->SetInitialValues(1, track);
    Step(2);
    auto info = Body(customer)->GetCurrentStateInfo();
    states.insert(std::string(info.name));
    clips.insert(Body(customer)->controller()->states[info.stateIndex].clip.get());
    Destroy(customer);
  }
  EXPECT_EQ(states.size(), 8u);
  EXPECT_EQ(clips.size(), 8u);
  GameObject* front = Spawn("Male1");
  Step();
  front->GetComponent<CharacterController>()->SetInitialValues(0, 3);
  Step(2);
  std::string frontState(Body(front)->GetCurrentStateInfo().name);
  EXPECT_EQ(states.count(frontState), 0u) << "the ordering customer has its own idle, got " << frontState;
}

TEST_F(CustomersTest, RejectShakesAndReturnsToTheIdleOfItsPlace) {
  GameObject* customer = Spawn("Female4");
  auto* controller = customer->GetComponent<CharacterController>();
  Step();
  controller->SetInitialValues(0, 2);
  Step(3);
  std::string idle(Body(customer)->GetCurrentStateInfo().name);
  controller->ItemRejected();
  Step(2);
  std::string reaction(Body(customer)->GetCurrentStateInfo().name);
  EXPECT_NE(reaction, idle);
  Step(20);
  EXPECT_EQ(std::string(Body(customer)->GetCurrentStateInfo().name), idle);
}

struct ExitCase {
  const char* name;
  int remaining;  // items the order still wanted
  float direction;
};

// Through the real controller: the exit reacts, takes the bag before it leaves, walks well off to
// its side while carrying the bag holder along, and no trigger sent meanwhile interrupts it.
TEST_F(CustomersTest, HappyAndAngryExitsTakeTheBagThenLeaveOffScreen) {
  std::set<std::string> exitStates;
  for (const ExitCase& c : {ExitCase{"Male5-1", 0, 1}, ExitCase{"Female6", 2, -1}}) {
    SCOPED_TRACE(c.name);
    GameObject* customer = Spawn(c.name);
    auto* controller = customer->GetComponent<CharacterController>();
    Step();
    controller->SetInitialValues(0, 0);
    Step(3);
    std::vector<std::string> calls;
    float holderStartX = controller->_packageHolder->position().x;
    float holderXAtContact = 0;
    float clock = 0, contactAt = 0, exitedAt = 0;
    controller->OnContactedPackage.Add(customer, [&](Transform* t) {
      calls.push_back("contact");
      holderXAtContact = t->position().x;
      contactAt = clock;
    });
    controller->OnExited.Add(customer, [&](CharacterController*) {
      calls.push_back("exited");
      exitedAt = clock;
    });
    auto line = std::make_shared<OrderItem>(std::make_shared<FoodItem>(), c.remaining);
    controller->Exit(Order({line}, 10));
    Step(2);
    exitStates.insert(std::string(Body(customer)->GetCurrentStateInfo().name));
    // What a leaving customer may still be sent must not cut the exit short.
    Body(customer)->SetTrigger("reject");
    Body(customer)->SetTrigger("jumpToIdle");
    Body(customer)->SetTrigger("walk");
    float holderEndX = holderStartX;
    for (int i = 0; i < 80 && calls.size() < 2; ++i) {
      Step();
      clock += 0.1f;
      holderEndX = controller->_packageHolder->position().x;
    }
    ASSERT_EQ(calls, (std::vector<std::string>{"contact", "exited"}));
    // Gone before the next customer, who starts walking up at the contact, reaches the counter.
    EXPECT_LT(exitedAt - contactAt, CharacterManager::kMoveUpDuration);
    EXPECT_NEAR(holderXAtContact, holderStartX, 0.2f) << "the hands reach the bag at the counter";
    EXPECT_GT((holderEndX - holderStartX) * c.direction, 3.0f) << "off screen by the time it has left";
  }
  EXPECT_EQ(exitStates.size(), 2u) << "happy and angry exits are distinct";
}

// Seen through a camera, an angry customer has left when the last of their pictures is out of the
// view, not when the walk that goes on past the edge of the screen ends: the level's end (the
// "Level Failed" panel) must not wait on an empty counter.
TEST_F(CustomersTest, ALeavingCustomerHasLeftWhenOutOfSight) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition({0, 0.5f, -4});
  auto* camera = eye->AddComponent<render::Camera>();
  camera->SetFieldOfView(60);
  GameObject* customer = Spawn("Female6");
  auto* controller = customer->GetComponent<CharacterController>();
  Step();
  controller->SetInitialValues(0, 0);
  Step(3);
  float clock = 0, exitedAt = -1;
  bool inSightWhenExited = true;
  auto inSight = [&] {
    for (auto* sprite : customer->GetComponentsInChildren<render::SpriteRenderer>()) {
      if (!sprite->sprite()) continue;
      const Bounds b = sprite->bounds();
      for (float x : {b.min().x, b.max().x}) {
        const float v = camera->WorldToViewportPoint({x, b.center.y, b.center.z}).x;
        if (v > 0 && v < 1) return true;
      }
    }
    return false;
  };
  controller->OnExited.Add(customer, [&](CharacterController*) {
    exitedAt = clock;
    inSightWhenExited = inSight();
  });
  ASSERT_TRUE(inSight());
  auto line = std::make_shared<OrderItem>(std::make_shared<FoodItem>(), 1);
  controller->Exit(Order({line}, 10));
  for (int i = 0; i < 300 && exitedAt < 0; ++i) {
    Step(1, 1.0f / 60);
    clock += 1.0f / 60;
  }
  ASSERT_GE(exitedAt, 0);
  EXPECT_FALSE(inSightWhenExited);
  // The angry exit's clip walks on until 2.45 s; out of a 60-degree view 4 units away it is sooner.
  EXPECT_LT(exitedAt, 2.3f);
  EXPECT_GT(exitedAt, 1.4f) << "not before the walk began";
}

}  // namespace
