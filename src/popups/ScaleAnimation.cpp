/*
 * Drives a transform's scale with one tween at a time, started forward or in reverse.
 */
#include "popups/ScaleAnimation.h"

void ScaleAnimation::Start() {
  transform()->SetLocalScale({startScale, startScale, startScale});
  if (animateOnStart) AnimateForward();
}

void ScaleAnimation::OnDestroy() { _anim.Kill(); }

void ScaleAnimation::AnimateForward() { AnimateTo(endScale, forwardAnimCurve); }

void ScaleAnimation::AnimateReverse() { AnimateTo(startScale, reverseAnimCurve); }

void ScaleAnimation::AnimateTo(float scale, const platform::AnimationCurve& curve) {
  // A tween still running would fight the new one over the scale, so it is stopped first.
  _anim.Kill();
  _anim = platform::Tweens::Scale(transform(), scale, animDuration);
  _anim.SetEase(curve);
}
