/*
 * Builds tweens over single properties of canvas components, and registers named properties for
 * animation clips. Each tween function hands Tweens::To the component as target, a getter, a
 * setter, the end value and the duration. The registration at the end is independent of the
 * tweens: it gives PropertyBindings a component name, a property name and accessors for each
 * animatable value. Both routes write through the components' own setters, so a tween and a clip
 * on the same property would overwrite each other.
 */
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

// Each tween is bound to the component it moves: it ends quietly when that component goes, so the
// getter and setter never see it dead. Without a component there is nothing to move and no tween.

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
  if (!group) return {};
  return Tweens::To(group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                    duration);
}

Tween UiTweens::Fade(Graphic* graphic, float alpha, float duration) {
  if (!graphic) return {};
  return Tweens::To(graphic, [graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); },
                    alpha, duration);
}

// The colour type is written with its namespace because inside UiTweens the plain name Color means
// this function. All four channels are written, so a running Fade on the same graphic would
// compete for alpha.
Tween UiTweens::Color(Graphic* graphic, platform::Color color, float duration) {
  if (!graphic) return {};
  return Tweens::To(graphic, [graphic] { return graphic->color(); },
                    [graphic](platform::Color c) { graphic->SetColor(c); }, color, duration);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vec2 position, float duration) {
  if (!rect) return {};
  // The position travels as a Vec3 and xy() drops the third component on the way back.
  return Tweens::To(rect, [rect] { return Vec3(rect->anchoredPosition()); },
                    [rect](Vec3 v) { rect->SetAnchoredPosition(v.xy()); }, Vec3(position), duration);
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float x, float duration) {
  if (!rect) return {};
  // The setter reads the current y at each step instead of keeping the one from the start. An
  // AnchorPosY tween can therefore run on the same rectangle at the same time: x goes to -130
  // while y moves on its own.
  return Tweens::To(rect, [rect] { return rect->anchoredPosition().x; },
                    [rect](float v) { rect->SetAnchoredPosition({v, rect->anchoredPosition().y}); }, x, duration);
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float y, float duration) {
  if (!rect) return {};
  // The mirror of AnchorPosX: x is read afresh at each step, so a horizontal movement under way is
  // kept.
  return Tweens::To(rect, [rect] { return rect->anchoredPosition().y; },
                    [rect](float v) { rect->SetAnchoredPosition({rect->anchoredPosition().x, v}); }, y, duration);
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vec2 size, float duration) {
  if (!rect) return {};
  // Changes sizeDelta, which is the rectangle's size only where its anchors coincide; between
  // stretched anchors it is added to the anchors' span.
  return Tweens::To(rect, [rect] { return Vec3(rect->sizeDelta()); }, [rect](Vec3 v) { rect->SetSizeDelta(v.xy()); },
                    Vec3(size), duration);
}

Tween UiTweens::HorizontalNormalizedPos(ScrollRect* scroll, float x, float duration) {
  if (!scroll) return {};
  return Tweens::To(scroll, [scroll] { return scroll->horizontalNormalizedPosition(); },
                    [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); }, x, duration);
}

void RegisterAnimatableProperties() {
  // The flag makes later calls return at once, so the properties are registered a single time per
  // run.
  static bool done = false;
  if (done) return;
  done = true;
  using anim::PropertyBindings;
  PropertyBindings::RegisterColor<Image>(
      "Image", "color", [](Image& i) { return i.color(); }, [](Image& i, platform::Color c) { i.SetColor(c); });
  PropertyBindings::RegisterFloat<Image>(
      "Image", "fillAmount", [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
  // Sprites and the enabled switch are registered with a setter alone, without a getter like the
  // colours and numbers have.
  PropertyBindings::RegisterString<Image>("Image", "sprite",
                                          [](Image& i, const std::string& path) { i.SetSprite(path); });
  PropertyBindings::RegisterBool<Image>("Image", "enabled", [](Image& i, bool on) { i.SetEnabled(on); });
  // Animating the colour is cheap for a text, as it tints the rasterised picture without making a
  // new one.
  PropertyBindings::RegisterColor<Text>(
      "Text", "color", [](Text& t) { return t.color(); }, [](Text& t, platform::Color c) { t.SetColor(c); });
  PropertyBindings::RegisterFloat<CanvasGroup>(
      "CanvasGroup", "alpha", [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float a) { g.SetAlpha(a); });
  // Registered as a whole vector; a clip addresses one axis by a suffix, as in
  // "anchoredPosition.x".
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
  // Image takes the path itself, but here the sprite is loaded from the path first and then set.
  PropertyBindings::RegisterString<SpriteRenderer>(
      "SpriteRenderer", "sprite", [](SpriteRenderer& s, const std::string& path) { s.SetSprite(render::LoadSprite(path)); });
  // A renderer may have no material: the getter then answers a zero offset and the setter does
  // nothing, so a clip can play over it without a null access.
  PropertyBindings::RegisterVec2<SpriteRenderer>(
      "SpriteRenderer", "materialOffset",
      [](SpriteRenderer& s) { return s.material() ? s.material()->mainTextureOffset() : Vec2{}; },
      [](SpriteRenderer& s, Vec2 v) {
        if (s.material()) s.material()->SetMainTextureOffset(v);
      });
}

}  // namespace platform::ui
