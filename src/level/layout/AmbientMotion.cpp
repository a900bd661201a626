/*
 * Turns the clock into a pose and writes it to the transform, relative to the position and scale
 * captured in Start. The turn about z is written as an absolute angle for every kind, while
 * position and scale are touched only for Roll and Twinkle.
 */
#include "level/layout/AmbientMotion.h"

#include <cmath>

namespace {
constexpr double kTau = 2 * 3.14159265358979323846;
}

AmbientMotion::Pose AmbientMotion::PoseAt(double seconds) const {
  Pose pose;
  const double turns = (_period > 0 ? seconds / _period : 0) + _phase;
  const float wave = static_cast<float>(std::sin(turns * kTau));
  switch (_kind) {
    case Kind::Swing:
      pose.degrees = _amount * wave;
      break;
    case Kind::Roll: {
      // Along the slide and back; the crest rises as it leaves the middle, like water heaving.
      pose.offset = _slide * wave;
      pose.offset.y += _lift * wave * wave;
      break;
    }
    case Kind::Twinkle: {
      // Maps the wave to 0..1; cubing it below keeps the star near rest longer, as a half pulse
      // gives only 0.125 of the growth.
      const float pulse = 0.5f + 0.5f * wave;
      pose.scale = 1 + _amount * pulse * pulse * pulse;
      pose.degrees = 18 * pulse * pulse * pulse;
      break;
    }
    case Kind::Tick:
      // The period plays no part here: the phase is a share of a minute, so 0.25 puts the hand 15
      // ticks, or 90 degrees, ahead.
      pose.degrees = -6.0f * static_cast<float>(std::floor(seconds + _phase * 60));
      break;
  }
  return pose;
}

void AmbientMotion::Start() {
  _restPosition = transform()->localPosition();
  _restScale = transform()->localScale();
  _started = true;
}

void AmbientMotion::Update() {
  if (!_started) Start();
  const Pose pose = PoseAt(platform::Time::timeAsDouble());
  platform::Transform* t = transform();
  t->SetLocalEulerAngles({0, 0, pose.degrees});
  if (_kind == Kind::Roll) t->SetLocalPosition(_restPosition + platform::Vec3{pose.offset.x, pose.offset.y, 0});
  if (_kind == Kind::Twinkle) t->SetLocalScale(_restScale * pose.scale);
}
