#include "level/layout/AmbientGlow.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"

namespace {

// Within one flicker cycle (seconds), whether the tube is out: a double blink, then a lone one.
constexpr double kFlickerCycle = 4.6;
constexpr double kBlinks[][2] = {{0.0, 0.07}, {0.14, 0.24}, {0.32, 0.36}, {2.9, 2.97}};

bool FlickerOut(double seconds) {
  const double at = std::fmod(seconds, kFlickerCycle);
  for (const auto& blink : kBlinks)
    if (at >= blink[0] && at < blink[1]) return true;
  return false;
}

}  // namespace

float AmbientGlow::AlphaAt(double seconds) const {
  if (_flicker && FlickerOut(seconds + _phase * kFlickerCycle)) return std::clamp(_baseAlpha * 0.15f, 0.0f, 1.0f);
  const double turns = (_period > 0 ? seconds / _period : 0) + _phase;
  const float wave = static_cast<float>(std::sin(turns * 2 * 3.14159265358979323846));
  return std::clamp(_baseAlpha + _swing * wave, 0.0f, 1.0f);
}

void AmbientGlow::Update() {
  auto* sprite = GetComponent<platform::render::SpriteRenderer>();
  if (!sprite) return;
  platform::Color c = _tint;
  c.a = AlphaAt(platform::Time::timeAsDouble());
  sprite->SetColor(c);
}
