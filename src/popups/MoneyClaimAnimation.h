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
  // The authored clips last about two seconds; a claim still going after this long has a clip that
  // never calls its end, and ends anyway.
  static constexpr float kLongestClaimSeconds = 6.0f;

  // Fires "claimx2" when isDouble, else "claim", with the claim sound and haptics. A claim that
  // cannot play (no animation, or none with that trigger) ends on the next frame, with one warning
  // per run; one whose clip never calls its end ends after kLongestClaimSeconds.
  void ShowMoneyClaimAnimation(bool isDouble);
  // Called by the animation at its end; raises OnAnimationEnded once per claim.
  void MoneyClaimAnimationEnded();

  platform::Event<> OnAnimationEnded;

  void Awake() override;
  void Start() override;

 private:
  platform::ObjectRef<platform::anim::Animator> _animator;
  bool _placed = false;
  int _claim = 0;  // counts claims, so a late time-out never ends a newer one
  bool _waiting = false;
};
