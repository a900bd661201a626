#pragma once
// Tween shortcuts for the canvas; each tween's target is the component, so it dies quietly with it.
// A null component yields an empty tween (inactive; its settings and callbacks are ignored).
//
//   UiTweens::Fade(group, 0, 0.2f).OnComplete([group] { group->gameObject()->SetActive(false); });
//   UiTweens::AnchorPosX(rect, -130, 0.3f);
#include "platform/core/Tween.h"

namespace platform::ui {

class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;

struct UiTweens {
  static Tween Fade(CanvasGroup* group, float alpha, float duration);
  static Tween Fade(Graphic* graphic, float alpha, float duration);
  static Tween Color(Graphic* graphic, platform::Color color, float duration);
  static Tween AnchorPos(RectTransform* rect, Vec2 position, float duration);
  static Tween AnchorPosX(RectTransform* rect, float x, float duration);
  static Tween AnchorPosY(RectTransform* rect, float y, float duration);
  static Tween SizeDelta(RectTransform* rect, Vec2 size, float duration);
  static Tween HorizontalNormalizedPos(ScrollRect* scroll, float x, float duration);
};

// Makes canvas and sprite properties animatable by clips ("Image.color.a", "CanvasGroup.alpha",
// "RectTransform.anchoredPosition.x", "SpriteRenderer.sprite", "SpriteRenderer.materialOffset.y").
// Idempotent; the presentation calls it at start.
void RegisterAnimatableProperties();

}  // namespace platform::ui
