#pragma once
// Controllers written inline, and a behaviour that writes down what it is told.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "support/AppFixture.h"

namespace anim_test {

// A controller from its JSON text; its problems go to errorsOut, or fail the test when not asked for.
std::shared_ptr<const platform::anim::AnimatorController> Controller(const char* jsonText,
                                                                      std::vector<std::string>* errorsOut = nullptr);

// Every call as "Enter A 0.00", "Update A 0.30", "Exit A 1.00".
inline std::vector<std::string>& BehaviourLog() {
  static std::vector<std::string> log;
  return log;
}

class RecordingBehaviour : public platform::anim::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::anim::Animator&, const platform::anim::AnimatorStateInfo& i) override { Write("Enter", i); }
  void OnStateUpdate(platform::anim::Animator&, const platform::anim::AnimatorStateInfo& i) override { Write("Update", i); }
  void OnStateExit(platform::anim::Animator&, const platform::anim::AnimatorStateInfo& i) override { Write("Exit", i); }

 private:
  static void Write(const char* what, const platform::anim::AnimatorStateInfo& i) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.*s %.2f", what, static_cast<int>(i.name.size()), i.name.data(), i.normalizedTime);
    BehaviourLog().push_back(text);
  }
};

class AnimTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::anim::StateMachineBehaviours::Register<RecordingBehaviour>("Recording");
    BehaviourLog().clear();
    object = platform::GameObject::Create("Animated");
  }

  platform::anim::Animator* Add(const char* jsonText) {
    animator = object->AddComponent<platform::anim::Animator>(Controller(jsonText));
    return animator;
  }

  std::string State() const { return std::string(animator->GetCurrentStateInfo().name); }

  platform::GameObject* object = nullptr;
  platform::anim::Animator* animator = nullptr;
};

}  // namespace anim_test
