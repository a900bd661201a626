#include "platform/ui/UiTweens.h"

#include "platform/anim/PropertyBindings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace platform::ui {

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
  ObjectRef<CanvasGroup> ref(group);
  return Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                    [ref](float a) {
                      if (ref) ref->SetAlpha(a);
                    },
                    alpha, duration)
      .SetTarget(group);
}

Tween UiTweens::Fade(Graphic* graphic, float alpha, float duration) {
  ObjectRef<Graphic> ref(graphic);
  return Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                    [ref](float a) {
                      if (ref) ref->SetAlpha(a);
                    },
                    alpha, duration)
      .SetTarget(graphic);
}

Tween UiTweens::Color(Graphic* graphic, platform::Color color, float duration) {
  ObjectRef<Graphic> ref(graphic);
  return Tweens::To([ref] { return ref ? ref->color() : platform::Color::Clear(); },
                    [ref](platform::Color c) {
                      if (ref) ref->SetColor(c);
                    },
                    color, duration)
      .SetTarget(graphic);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vec2 position, float duration) {
  ObjectRef<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? Vec3(ref->anchoredPosition()) : Vec3{}; },
                    [ref](Vec3 v) {
                      if (ref) ref->SetAnchoredPosition(v.xy());
                    },
                    Vec3(position), duration)
      .SetTarget(rect);
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float x, float duration) {
  ObjectRef<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                    [ref](float v) {
                      if (ref) ref->SetAnchoredPosition({v, ref->anchoredPosition().y});
                    },
                    x, duration)
      .SetTarget(rect);
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float y, float duration) {
  ObjectRef<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
                    [ref](float v) {
                      if (ref) ref->SetAnchoredPosition({ref->anchoredPosition().x, v});
                    },
                    y, duration)
      .SetTarget(rect);
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vec2 size, float duration) {
  ObjectRef<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? Vec3(ref->sizeDelta()) : Vec3{}; },
                    [ref](Vec3 v) {
                      if (ref) ref->SetSizeDelta(v.xy());
                    },
                    Vec3(size), duration)
      .SetTarget(rect);
}

Tween UiTweens::HorizontalNormalizedPos(ScrollRect* scroll, float x, float duration) {
  ObjectRef<ScrollRect> ref(scroll);
  return Tweens::To([ref] { return ref ? ref->horizontalNormalizedPosition() : 0.0f; },
                    [ref](float v) {
                      if (ref) ref->SetHorizontalNormalizedPosition(v);
                    },
                    x, duration)
      .SetTarget(scroll);
}

void RegisterAnimatableProperties() {
  static bool done = false;
  if (done) return;
  done = true;
  using anim::PropertyBindings;
  PropertyBindings::RegisterColor<Image>(
      "Image", "color", [](Image& i) { return i.color(); }, [](Image& i, platform::Color c) { i.SetColor(c); });
  PropertyBindings::RegisterFloat<Image>(
      "Image", "fillAmount", [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
  PropertyBindings::RegisterString<Image>("Image", "sprite",
                                          [](Image& i, const std::string& path) { i.SetSprite(path); });
  PropertyBindings::RegisterBool<Image>("Image", "enabled", [](Image& i, bool on) { i.SetEnabled(on); });
  PropertyBindings::RegisterColor<Text>(
      "Text", "color", [](Text& t) { return t.color(); }, [](Text& t, platform::Color c) { t.SetColor(c); });
  PropertyBindings::RegisterFloat<CanvasGroup>(
      "CanvasGroup", "alpha", [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float a) { g.SetAlpha(a); });
  PropertyBindings::RegisterVec2<RectTransform>(
      "RectTransform", "anchoredPosition", [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
  PropertyBindings::RegisterVec2<RectTransform>(
      "RectTransform", "sizeDelta", [](RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); });
  using render::SpriteRenderer;
  PropertyBindings::RegisterColor<SpriteRenderer>(
      "SpriteRenderer", "color", [](SpriteRenderer& s) { return s.color(); },
      [](SpriteRenderer& s, platform::Color c) { s.SetColor(c); });
  PropertyBindings::RegisterString<SpriteRenderer>(
      "SpriteRenderer", "sprite", [](SpriteRenderer& s, const std::string& path) { s.SetSprite(render::LoadSprite(path)); });
  PropertyBindings::RegisterVec2<SpriteRenderer>(
      "SpriteRenderer", "materialOffset",
      [](SpriteRenderer& s) { return s.material() ? s.material()->mainTextureOffset() : Vec2{}; },
      [](SpriteRenderer& s, Vec2 v) {
        if (s.material()) s.material()->SetMainTextureOffset(v);
      });
}

}  // namespace platform::ui
