/*
 * Builds UI objects in layers: MakeRect creates and places a rectangle, AddImage and AddText put a
 * graphic on it, and the larger builders combine these into logos, shadowed labels and buttons.
 * Each call creates new objects or components and looks for no existing ones, so repeating a call
 * duplicates its result.
 */
#include "scenes/kit/SceneKit.h"

#include "platform/device/Device.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "popups/ButtonBase.h"

namespace scenes::kit {

using namespace platform;
using ui::RectTransform;

// The size is added to the span between the anchors. With equal anchors it is the plain size; with
// stretched ones it is a difference, so -40 under a 480-wide parent gives 440.
RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                        Vec2 size, Vec2 pivot) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rect = RectTransform::Of(go);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// The inset counts twice because it applies to both sides: 24 in an 800 by 140 parent leaves 752
// by 92.
RectTransform* MakeFill(const std::string& name, Transform* parent, float inset) {
  return MakeRect(name, parent, {0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset});
}

ui::Image* AddImage(RectTransform* rect, const char* sprite, Color color) {
  auto* image = rect->gameObject()->AddComponent<ui::Image>();
  if (sprite) image->SetSprite(sprite);
  // The sprite is checked again because it can be null here, as when no path was given.
  if (image->sprite() && image->sprite()->hasBorder()) image->SetType(ui::Image::Type::Sliced);
  image->SetColor(color);
  return image;
}

ui::Text* AddText(RectTransform* rect, const std::string& text, const char* font, float size, Color color,
                  ui::TextAnchor alignment) {
  auto* t = rect->gameObject()->AddComponent<ui::Text>();
  t->SetText(text);
  t->SetFont(font);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  // Text lets touches through, so a label doesn't take the tap meant for the picture behind it.
  t->SetRaycastTarget(false);
  return t;
}

// The shadow is created first so that the face draws over it; at size 60 it drops 4.2 units. Only
// the face is returned, so changing its text later leaves the shadow's wording as it was.
ui::Text* AddShadowedText(RectTransform* rect, const std::string& text, const char* font, float size,
                          ui::TextAnchor alignment) {
  const float drop = size * 0.07f;
  RectTransform* shadow = MakeRect("Shadow", rect, {0, 0}, {1, 1}, {0, -drop}, {0, 0});
  AddText(shadow, text, font, size, Color::Hex(kOutline), alignment);
  RectTransform* face = MakeFill("Face", rect);
  return AddText(face, text, font, size, Color::White(), alignment);
}

ui::RectTransform* MakeSafeArea(ui::Canvas* canvas) {
  ui::RectTransform* area = MakeFill("Safe Area", canvas->transform());
  const device::SafeAreaInsets bands = device::SafeArea();
  const float scale = ui::Canvas::ScaleFactorFor(render::ScreenSize(), canvas->referenceResolution(),
                                                 canvas->matchWidthOrHeight());
  // Dividing by the canvas scale turns screen bands into canvas units: a band of 60 at scale 1.5
  // becomes 40. A scale of zero would break the division, so the area then stays full size. The
  // bands are read once, at build time.
  if (scale > 0) {
    area->SetOffsetMin({0, static_cast<float>(bands.bottom) / scale});
    area->SetOffsetMax({0, -static_cast<float>(bands.top) / scale});
  }
  return area;
}

ui::RectTransform* MakeStartBackdrop(Transform* canvas) {
  ui::RectTransform* backdrop = MakeFill("Background", canvas);
  AddImage(backdrop, "Splash/backdrop", Color::White())->SetRaycastTarget(false);
  return backdrop;
}

ui::RectTransform* MakeLogo(Transform* safeArea) {
  ui::RectTransform* logo = MakeRect("Logo", safeArea, {0.5f, 1}, {0.5f, 1}, {0, -150}, {900, 340}, {0.5f, 1});
  AddImage(logo, "Splash/logo")->SetRaycastTarget(false);
  return logo;
}

ui::Canvas* MakeOverlayCanvas(const std::string& name, int sortingOrder, bool takesTouches, Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* canvas = go->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  if (takesTouches) go->AddComponent<ui::GraphicRaycaster>();
  return canvas;
}

// One anchor serves as both minimum and maximum, so the size is literal. At the default 480 by 150
// the label gets 440 by 88, with 45 units free above it and 17 below.
ButtonBase* MakeButton(const std::string& name, Transform* parent, const char* sprite, const std::string& label,
                       Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rect = MakeRect(name, parent, anchor, anchor, position, size);
  AddImage(rect, sprite);
  // The label sits on the button's face: the highlight band takes the top, the lip the lower edge.
  RectTransform* labelRect = MakeRect("Label", rect, {0, 0}, {1, 1}, {0, -14}, {-40, -62});
  AddShadowedText(labelRect, label, "LeagueSpartan-Black", 60, ui::TextAnchor::MiddleCenter);
  auto* button = rect->gameObject()->AddComponent<ButtonBase>();
  button->AnimationObject = rect;
  return button;
}

}  // namespace scenes::kit
