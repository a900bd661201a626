/*
 * Runs one claim at a time from trigger to a single end event. Each claim takes a new number and
 * raises a waiting flag; the clip's own end call, a time-out or a next-frame fallback then lowers
 * it and notifies listeners. Sound and haptics play whichever way the claim ends.
 */
#include "popups/MoneyClaimAnimation.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "frame/Extensions.h"
#include "frame/LogManager.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "popups/ClaimCoin.h"
#include "shared/SafeArea.h"

void MoneyClaimAnimation::Awake() {
  ClaimCoin::RegisterAnimatableProperties();
  platform::anim::AnimationEvents::Register<MoneyClaimAnimation>("MoneyClaimAnimationEnded",
                                                                 &MoneyClaimAnimation::MoneyClaimAnimationEnded);
}

void MoneyClaimAnimation::Start() {
  // The shift is relative to the current position, so applying it twice would push the coins too
  // low.
  if (_placed) return;
  _placed = true;
  // Clear of the phone's top band, where the money counter sits lower.
  float scale = 1;
  if (auto* canvas = GetComponentInParent<platform::ui::Canvas>()) scale = canvas->rootCanvas()->scaleFactor();
  if (scale <= 0) scale = 1;
  const float topAreaHeight = SafeArea::topAreaHeight();
  platform::Vec3 p = transform()->localPosition();
  // Dividing by the canvas scale turns pixels into canvas units: a 120-pixel band at scale 2 moves
  // it down 0.75 * 120 / 2 = 45.
  p.y -= kSafeAreaShare * topAreaHeight / scale;
  transform()->SetLocalPosition(p);
}

void MoneyClaimAnimation::ShowMoneyClaimAnimation(bool isDouble) {
  _animator = GetComponent<platform::anim::Animator>();
  gameObject()->SetActive(true);
  const char* trigger = isDouble ? "claimx2" : "claim";
  const int claim = ++_claim;
  _waiting = true;
  auto* animator = _animator.get();
  if (animator && animator->controller() && animator->HasParameter(trigger)) {
    animator->SetTrigger(trigger);
    Extensions::InvokeWithDelay(this, kLongestClaimSeconds, [this, claim] {
      // The delayed call is not cancelled when the clip ends normally. If claim 2 has begun when
      // claim 1's time-out fires, 1 differs from 2 and nothing happens.
      if (claim != _claim || !_waiting) return;
      static bool said = false;
      if (!said) LogManager::LogWarning(this, "the claim animation did not end by itself; claims end after a wait");
      said = true;
      MoneyClaimAnimationEnded();
    });
  } else {
    static bool said = false;
    if (!said) {
      said = true;
      LogManager::LogWarning(this, std::string("the claim animation cannot play (no \"") + trigger +
                                       "\" animation); claims end at once");
    }
    // Waiting a frame keeps the end event from firing inside this call, before the caller has
    // finished.
    Extensions::InvokeNextFrame(this, [this, claim] {
      if (claim == _claim && _waiting) MoneyClaimAnimationEnded();
    });
  }
  if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(Game::Audio::AudioType::ClaimAnimation);
  HapticManager::MediumImpact();
  // The late tap is the coins landing in the counter.
  Extensions::InvokeWithDelay(this, kLateHapticDelay, [] {
    HapticManager::LightImpact(kLateHapticDuration, false);
    if (auto* audio = Game::Audio::AudioManager::instance.get()) audio->Play(Game::Audio::AudioType::CoinsLand);
  });
}

void MoneyClaimAnimation::MoneyClaimAnimationEnded() {
  if (!_waiting) return;
  // Lowered before the event, so a handler that starts another claim keeps its own flag raised.
  _waiting = false;
  OnAnimationEnded.Invoke();
}
