/*
 * Recomputes the sprite's opacity each frame from the clock alone, keeping no state between
 * frames.
 */
#include "level/layout/AmbientGlow.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"

float AmbientGlow::AlphaAt(double seconds) const {
  // With a period of zero or less the light holds still at the opacity its phase gives.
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
