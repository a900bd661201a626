#pragma once
// A room's one moving thing: a lantern that swings on its string, fronds that sway, a star that
// twinkles, a wave crest that rolls, a clock hand that ticks. Each sets one transform a frame from
// the time alone, so nothing drifts and a film of a seeded run repeats exactly.
#include "platform/core/Engine.h"

class AmbientMotion : public platform::Component {
 public:
  enum class Kind {
    Swing,    // turns about its own origin by up to `_amount` degrees either way
    Roll,     // slides by `_slide` (local units) either way, rising by `_lift` at the ends
    Twinkle,  // grows by up to `_amount` of its size and turns a little with it
    Tick,     // turns by 6 degrees each whole second, as a clock's second hand
  };

  // Editor settings.
  Kind _kind = Kind::Swing;
  float _amount = 6;
  platform::Vec2 _slide{0, 0};
  float _lift = 0;
  float _period = 3;  // seconds of one full swing, roll or twinkle
  float _phase = 0;   // share of a period this one is ahead

  // The pose at a time (seconds): turn in degrees about z, offset from the resting place, scale
  // factor.
  struct Pose {
    float degrees = 0;
    platform::Vec2 offset{0, 0};
    float scale = 1;
  };
  Pose PoseAt(double seconds) const;

  void Start() override;
  void Update() override;

 private:
  platform::Vec3 _restPosition;
  platform::Vec3 _restScale{1, 1, 1};
  bool _started = false;
};
