#pragma once
// Easing functions and keyframed curves for tweens.
#include <vector>

namespace platform {

enum class Ease {
  Unset,  // the default ease, OutQuad
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// t in 0..1; the result is 0 at 0 and 1 at 1 (overshooting in between for Back and Elastic).
float EaseValue(Ease ease, float t);

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// Cubic Hermite curve through keyframes, clamped outside the first and last key.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(Keyframe key);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
