#include "popups/ClaimCoin.h"

#include <cmath>

#include "platform/anim/PropertyBindings.h"

void ClaimCoin::RegisterAnimatableProperties() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::anim::PropertyBindings::RegisterFloatField<ClaimCoin>("ClaimCoin", "progress", &ClaimCoin::progress);
}

void ClaimCoin::LateUpdate() {
  platform::Transform* start = from.get();
  platform::Transform* end = to.get();
  platform::Transform* parent = transform()->parent();
  if (!start || !end || !parent) return;
  // Work in the parent's space: canvas units, whatever the canvas's scale or camera plane.
  const platform::Vec3 a3 = parent->InverseTransformPoint(start->position());
  const platform::Vec3 b3 = parent->InverseTransformPoint(end->position());
  const platform::Vec2 a{a3.x + startOffset.x, a3.y + startOffset.y};
  const platform::Vec2 b{b3.x, b3.y};
  const float t = progress < 0 ? 0 : progress > 1 ? 1 : progress;
  // Ease in: the coins gather speed as they fly to the counter.
  const float s = t * t;
  const platform::Vec2 d{b.x - a.x, b.y - a.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  platform::Vec2 normal{0, 0};
  if (length > 0.001f) normal = {-d.y / length, d.x / length};
  const float bow = std::sin(3.14159265f * s) * arcHeight;
  transform()->SetLocalPosition({a.x + d.x * s + normal.x * bow, a.y + d.y * s + normal.y * bow, 0});
}
