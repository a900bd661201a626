#include "platform/ui/UiRoles.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/immediate/Gui.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace platform::ui {
namespace {

// The enabled roles, in the order they were switched on.
std::vector<ObjectRef<UiRole>>& Enabled() {
  static std::vector<ObjectRef<UiRole>> roles;
  return roles;
}

struct Reach {
  bool drawn = true;         // every canvas around it is on
  float alpha = 1;
  bool interactable = true;  // no group or IInteractable around it says no
  Canvas* canvas = nullptr;  // the nearest canvas
};

Reach ReachOf(const GameObject* object) {
  Reach reach;
  bool groupsDone = false;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject()->components()) {
      Component* c = component.get();
      if (auto* canvas = dynamic_cast<Canvas*>(c)) {
        if (!canvas->enabled()) reach.drawn = false;
        if (!reach.canvas) reach.canvas = canvas;
      } else if (auto* group = dynamic_cast<CanvasGroup*>(c); group && group->enabled() && !groupsDone) {
        reach.alpha *= group->alpha();
        if (!group->interactable() || !group->blocksRaycasts()) reach.interactable = false;
        if (group->ignoreParentGroups()) groupsDone = true;
      }
      if (auto* gate = dynamic_cast<IInteractable*>(c); gate && !gate->IsInteractable())
        reach.interactable = false;
    }
  }
  return reach;
}

bool OnScreen(const Rect& r) {
  const device::ScreenSize screen = device::Screen();
  if (r.width <= 1 || r.height <= 1) return false;
  return r.x < static_cast<float>(screen.width) && r.xMax() > 0 && r.y < static_cast<float>(screen.height) &&
         r.yMax() > 0;
}

void ReadContent(const GameObject* object, RoleElement& element) {
  for (const Text* text : object->GetComponentsInChildren<Text>())
    if (text->enabled() && !text->text().empty()) element.texts.push_back(text->text());
  for (const Image* image : object->GetComponentsInChildren<Image>())
    if (image->enabled() && image->sprite() && !image->sprite()->name().empty())
      element.pictures.push_back(image->sprite()->name());
}

}  // namespace

UiRole* UiRole::Set(GameObject* object, std::string role, std::string label) {
  UiRole* tag = object->GetComponent<UiRole>();
  if (!tag) tag = object->AddComponent<UiRole>();
  tag->role_ = std::move(role);
  tag->label_ = std::move(label);
  return tag;
}

void UiRole::OnEnable() {
  auto& roles = Enabled();
  if (std::find(roles.begin(), roles.end(), this) == roles.end()) roles.emplace_back(this);
}

void UiRole::OnDisable() {
  auto& roles = Enabled();
  std::erase_if(roles, [this](const ObjectRef<UiRole>& r) { return !r || r.get() == this; });
}

bool RoleElement::Shows(std::string_view text) const {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<RoleElement> QueryRoles() {
  std::vector<RoleElement> found;
  auto& roles = Enabled();
  std::erase_if(roles, [](const ObjectRef<UiRole>& r) { return !r; });
  for (const ObjectRef<UiRole>& ref : roles) {
    UiRole* tag = ref.get();
    GameObject* object = tag->gameObject();
    if (!tag->enabled() || !object->activeInHierarchy()) continue;
    const RectTransform* rect = RectTransform::Of(object);
    if (!rect) continue;
    const Reach reach = ReachOf(object);
    if (!reach.drawn || reach.alpha <= 0.001f) continue;
    const render::Camera* camera = reach.canvas ? reach.canvas->rootCanvas()->drawCamera() : nullptr;
    const Rect box = ScreenRectOf(rect, camera);
    if (!OnScreen(box)) continue;
    RoleElement element;
    element.role = tag->role();
    element.label = tag->label();
    element.rect = box;
    element.alpha = reach.alpha;
    element.interactable = reach.interactable;
    element.object = object;
    ReadContent(object, element);
    found.push_back(std::move(element));
  }
  if (const immediate::Gui* gui = immediate::Gui::current()) {
    for (const immediate::Gui::RoleButton& button : gui->roleButtons()) {
      RoleElement element;
      element.role = button.role;
      element.rect = button.rect;
      element.interactable = button.interactable;
      element.texts.push_back(button.text);
      found.push_back(std::move(element));
    }
  }
  return found;
}

}  // namespace platform::ui
