#pragma once
// The soft shadow under the bag on the counter. It follows the bag's own picture: it shrinks with
// the bag as a new one pops up, fades as the bag hops, and is gone while a customer carries the
// bag (the bag's root then hangs under the customer). One sprite, a few multiplies a frame.
#include "platform/core/Engine.h"

class ContactShadow : public platform::Component {
 public:
  // Editor settings.
  platform::ObjectRef<platform::GameObject> _follow;  // the bag's picture, a sibling
  float _alpha = 1;
  float _fadeLift = 0.8f;  // local units of lift at which the shadow is gone

  // The shadow's opacity and size factor for the followed picture's scale and lift.
  static float AlphaFor(float alpha, float lift, float fadeLift);

  void Start() override;
  void LateUpdate() override;

 private:
  platform::Vec3 _restScale{1, 1, 1};
};
