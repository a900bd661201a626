/*
 * Reads the followed picture's scale and height in LateUpdate and turns them into this sprite's
 * size and opacity.
 */
#include "level/layout/ContactShadow.h"

#include <algorithm>

#include "platform/render/SpriteRenderer.h"

float ContactShadow::AlphaFor(float alpha, float lift, float fadeLift) {
  if (fadeLift <= 0) return alpha;
  // With a fade lift of 0.8, a lift of 0.2 leaves 0.75 of the alpha; a negative lift counts as
  // none.
  return alpha * std::clamp(1 - std::max(lift, 0.0f) / fadeLift, 0.0f, 1.0f);
}

void ContactShadow::Start() { _restScale = transform()->localScale(); }

void ContactShadow::LateUpdate() {
  auto* renderer = GetComponent<platform::render::SpriteRenderer>();
  if (!renderer) return;
  platform::Transform* root = transform()->parent();
  platform::GameObject* follow = _follow.get();
  // Carried off: the root hangs under a customer's hands.
  const bool onCounter = root && !root->parent() && follow && follow->activeInHierarchy();
  // Only the renderer is switched off, so this update keeps running and can bring the shadow back.
  renderer->SetEnabled(onCounter);
  if (!onCounter) return;
  const platform::Transform* picture = follow->transform();
  const float size = std::max(picture->localScale().x, 0.0f);
  transform()->SetLocalScale({_restScale.x * size, _restScale.y * size, _restScale.z});
  platform::Color c = renderer->color();
  c.a = AlphaFor(_alpha, picture->localPosition().y, _fadeLift);
  renderer->SetColor(c);
}
