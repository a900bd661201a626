#pragma once
// One coin of the money claim animation. The animation moves `progress` from 0 to 1; the coin then
// sits on an arc from the place it starts from (the success popup's amount) to the money counter,
// both followed wherever the layout puts them.
#include "platform/core/Engine.h"

class ClaimCoin : public platform::Component {
 public:
  float progress = 0;

  // Scene settings: the two ends, an offset at the start (canvas units, so coins leave from around
  // the amount rather than from one point) and how far the arc bows out sideways.
  platform::ObjectRef<platform::Transform> from;
  platform::ObjectRef<platform::Transform> to;
  platform::Vec2 startOffset{};
  float arcHeight = 120;

  // Makes "ClaimCoin.progress" animatable; idempotent.
  static void RegisterAnimatableProperties();

  void LateUpdate() override;
};
