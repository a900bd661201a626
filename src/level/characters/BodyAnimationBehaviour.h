#pragma once
// On the body controller's states: counts the state's completed loops into the int parameter
// "counter" and draws a new float "random" in [0, 1] on entering and at every new loop.
#include "platform/anim/StateMachineBehaviour.h"

class BodyAnimationBehaviour : public platform::anim::StateMachineBehaviour {
 public:
  static constexpr const char* kName = "BodyAnimationBehaviour";
  static void Register();

  void OnStateEnter(platform::anim::Animator& animator, const platform::anim::AnimatorStateInfo& stateInfo) override;
  void OnStateUpdate(platform::anim::Animator& animator, const platform::anim::AnimatorStateInfo& stateInfo) override;

  int counter = 0;
};
