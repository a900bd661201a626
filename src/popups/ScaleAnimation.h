#pragma once
// Grows an object from a start scale to an end scale along an editable curve; optionally as soon as
// it first runs. AnimateForward and AnimateReverse can be bound to events in the scene.
#include "platform/core/Engine.h"

class ScaleAnimation : public platform::Component {
 public:
  float startScale = 0;
  float endScale = 1;
  float animDuration = 0.3f;
  bool animateOnStart = true;
  platform::AnimationCurve forwardAnimCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  platform::AnimationCurve reverseAnimCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);

  void AnimateForward();
  void AnimateReverse();

  void Start() override;
  void OnDestroy() override;

 private:
  void AnimateTo(float scale, const platform::AnimationCurve& curve);

  platform::Tween _anim;
};
