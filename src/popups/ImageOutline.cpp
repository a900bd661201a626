/*
 * Draws a coloured border around a picture by turning the object into a mask with two children: a
 * colour fill and an inset copy of the picture. OnEnable either adopts the parts left from an
 * earlier activation or has Build create them. OnDisable removes them when only the component is
 * switched off. ApplySettings is the one place where colour and width reach the children.
 */
#include "popups/ImageOutline.h"

#include <string_view>

#include "frame/LogManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::GameObject;
using platform::ui::Image;
using platform::ui::RectTransform;

// Components and children already asked to go at the end of the frame do not count.
platform::ui::Mask* LiveMask(GameObject& object) {
  for (auto* mask : object.GetComponents<platform::ui::Mask>())
    if (!mask->IsDestroyPending()) return mask;
  return nullptr;
}

GameObject* LiveChild(platform::Transform* parent, std::string_view name) {
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject* child = parent->GetChild(i)->gameObject();
    if (!child->IsDestroyPending() && child->name() == name) return child;
  }
  return nullptr;
}

RectTransform* StretchedChild(const char* name, platform::Transform* parent) {
  GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rect = RectTransform::Of(object);
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalPosition({0, 0, 0});
  // Anchors at the parent's corners with zero offsets make the child fill the parent and follow
  // its size.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  return rect;
}

}  // namespace

void ImageOutline::OnEnable() {
  // A mask already held means the parts are in place; building again would double them.
  if (_mask) return;
  if (platform::ui::Mask* existing = LiveMask(*gameObject())) {
    // The object was deactivated and activated again: its mask and children are still there.
    _mask = existing;
    _outline = LiveChild(transform(), kOutlineName);
    _originalImage = LiveChild(transform(), kOriginalImageName);
    return;
  }
  Image* picture = GetComponent<Image>();
  if (!picture) {
    LogManager::LogWarning(this, "no picture to outline");
    return;
  }
  Build(*picture);
  LogManager::Log(this, "enable");
}

void ImageOutline::Build(Image& picture) {
  auto* mask = gameObject()->AddComponent<platform::ui::Mask>();
  // The object's own picture now only gives the shape; the copy below is what gets seen.
  mask->SetShowMaskGraphic(false);
  _mask = mask;

  RectTransform* outline = StretchedChild(kOutlineName, transform());
  // No sprite is set, so this is a plain fill, cut to the picture's shape by the mask. Neither
  // child takes raycasts, so pointer hits are left to the object itself.
  outline->gameObject()->AddComponent<Image>()->SetRaycastTarget(false);
  RectTransform* original = StretchedChild(kOriginalImageName, transform());
  auto* copy = original->gameObject()->AddComponent<Image>();
  // Sprite and colour are copied once, here; later changes to the picture do not reach the copy.
  copy->SetSprite(picture.sprite());
  copy->SetColor(picture.color());
  copy->SetPreserveAspect(true);
  copy->SetRaycastTarget(false);
  _outline = outline->gameObject();
  _originalImage = original->gameObject();
  ApplySettings();
}

void ImageOutline::ApplySettings() {
  if (GameObject* outline = _outline.get())
    if (auto* image = outline->GetComponent<Image>()) image->SetColor(_color);
  if (GameObject* original = _originalImage.get()) {
    auto* rect = RectTransform::Of(original);
    // Insets the copy on all four sides, which uncovers the fill as the border: a width of 4 makes
    // the copy 8 narrower and 8 lower than the object.
    rect->SetOffsetMin({_width, _width});
    rect->SetOffsetMax({-_width, -_width});
  }
}

void ImageOutline::OnDisable() {
  // Deactivating the whole object keeps the mask and the children for the next activation.
  if (!gameObject()->activeInHierarchy() || gameObject()->IsDestroyPending()) return;
  // Destruction lands at the end of the frame; switched off now, they no longer draw or shape.
  if (auto* mask = _mask.get()) {
    mask->SetEnabled(false);
    platform::Destroy(mask);
  }
  for (GameObject* child : {_outline.get(), _originalImage.get()}) {
    if (!child) continue;
    child->SetActive(false);
    platform::Destroy(child);
  }
  // With the references empty, the next OnEnable builds anew. Even in the same frame LiveMask
  // passes over the mask that is waiting to be destroyed.
  _mask.Reset();
  _outline.Reset();
  _originalImage.Reset();
  LogManager::Log(this, "disable");
}

void ImageOutline::SetColor(platform::Color color) {
  // Kept even when nothing is built yet: ApplySettings then finds no children, and Build applies
  // the stored value later. SetWidth works the same way.
  _color = color;
  ApplySettings();
}

void ImageOutline::SetWidth(float width) {
  _width = width;
  ApplySettings();
}
