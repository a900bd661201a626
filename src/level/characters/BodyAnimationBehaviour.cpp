/*
 * Resets the animator's loop count and random number when a state is entered, then renews both
 * whenever the state's loop number changes.
 */
#include "level/characters/BodyAnimationBehaviour.h"

#include "platform/anim/Animator.h"
#include "platform/random/Random.h"

void BodyAnimationBehaviour::Register() {
  platform::anim::StateMachineBehaviours::Register<BodyAnimationBehaviour>(kName);
}

void BodyAnimationBehaviour::OnStateEnter(platform::anim::Animator& animator,
                                          const platform::anim::AnimatorStateInfo&) {
  counter = 0;
  animator.SetInteger("counter", 0);
  animator.SetFloat("random", platform::random::Value01());
}

void BodyAnimationBehaviour::OnStateUpdate(platform::anim::Animator& animator,
                                           const platform::anim::AnimatorStateInfo& stateInfo) {
  // The cast drops the fraction, so a normalizedTime of 2.7 means two finished loops, and the
  // parameters stay untouched until it reaches 3.
  const int loops = static_cast<int>(stateInfo.normalizedTime);
  if (loops == counter) return;
  counter = loops;
  animator.SetInteger("counter", loops);
  animator.SetFloat("random", platform::random::Value01());
}
