#pragma once
// Coins flying from the success popup to the money counter, played over the popup when the player
// claims. Its authored clips end by calling MoneyClaimAnimationEnded.
#include "platform/core/Engine.h"

namespace platform::anim {
class Animator;
}

class MoneyClaimAnimation : public platform::Component {
 public:
  static constexpr float kSafeAreaShare = 0.75f;
  static constexpr float kLateHapticDelay = 1.0f;
  static constexpr float kLateHapticDuration = 0.5f;

  // Fires "claimx2" when isDouble, else "claim", with the claim sound and haptics.
  void ShowMoneyClaimAnimation(bool isDouble);
  // Called by the animation at its end.
  void MoneyClaimAnimationEnded();

  platform::Event<> OnAnimationEnded;

  void Awake() override;
  void Start() override;

 private:
  platform::ObjectRef<platform::anim::Animator> _animator;
  bool _placed = false;
};
