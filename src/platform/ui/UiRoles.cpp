/*
 * Keeps a registry of enabled role tags and turns it into a list of what is visible on the screen.
 * Tags enter and leave the registry in OnEnable and OnDisable; a query walks it, asks ReachOf what
 * the ancestors allow, projects the rectangle through the root canvas's camera and gathers the
 * texts and pictures beneath. Elements of the immediate-mode layer are appended last, from a list
 * held by pointer only, so its owner has to clear it before the list dies. Output elements are
 * reused between queries, so each field is written anew.
 */
#include "platform/ui/UiRoles.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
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
  // Built on first use, so it exists whenever the first tag is enabled.
  static std::vector<ObjectRef<UiRole>> roles;
  return roles;
}

struct Reach {
  bool drawn = true;         // every canvas around it is on
  float alpha = 1;           // the canvas groups' alpha
  bool groupsLet = true;     // no canvas group around it turns interaction or raycasts off
  bool gatesLet = true;      // no IInteractable on it or around it says no
  Canvas* canvas = nullptr;  // the nearest canvas
};

// What one query has worked out for the objects it has passed (tagged objects share ancestors).
using ReachMemo = std::vector<std::pair<const Transform*, Reach>>;

// Combines the object's own components with its parent's result, recursing to the root. Each
// result is stored, so siblings climb their shared ancestors once per query. It returns a copy
// because the memo may reallocate as it grows.
Reach ReachOf(const Transform* t, ReachMemo& memo) {
  for (const auto& [seen, reach] : memo)
    if (seen == t) return reach;
  Reach own;
  bool ignoreParentGroups = false;
  for (const auto& component : t->gameObject()->components()) {
    Component* c = component.get();
    if (auto* canvas = ComponentCast<Canvas>(c)) {
      // A canvas that is off hides what is below it, yet still counts as the nearest canvas.
      if (!canvas->enabled()) own.drawn = false;
      if (!own.canvas) own.canvas = canvas;
    } else if (auto* group = ComponentCast<CanvasGroup>(c); group && group->enabled()) {
      own.alpha *= group->alpha();
      if (!group->interactable() || !group->blocksRaycasts()) own.groupsLet = false;
      if (group->ignoreParentGroups()) ignoreParentGroups = true;
    }
    // Tested apart from the chain above and without looking at enabled(), since a disabled gate
    // may still say no.
    if (auto* gate = ComponentCast<IInteractable>(c); gate && !gate->IsInteractable()) own.gatesLet = false;
  }
  Reach reach = own;
  if (const Transform* parent = t->parent()) {
    const Reach above = ReachOf(parent, memo);
    reach.drawn = own.drawn && above.drawn;
    reach.gatesLet = own.gatesLet && above.gatesLet;
    // A group that ignores its parents cuts off only alpha and the groups' flags: 0.5 under 0.4
    // gives 0.2 normally, but stays 0.5 here. Canvases and gates further up still count.
    if (!ignoreParentGroups) {
      reach.alpha = own.alpha * above.alpha;
      reach.groupsLet = own.groupsLet && above.groupsLet;
    }
    if (!reach.canvas) reach.canvas = above.canvas;
  }
  memo.emplace_back(t, reach);
  return reach;
}

bool OnScreen(const Rect& r) {
  const device::ScreenSize screen = device::Screen();
  // Rectangles a pixel or less across, such as popups scaled down to nothing, do not count as
  // visible.
  if (r.width <= 1 || r.height <= 1) return false;
  return r.x < static_cast<float>(screen.width) && r.xMax() > 0 && r.y < static_cast<float>(screen.height) &&
         r.yMax() > 0;
}

// Overwrites list[count] onwards, keeping the strings' storage; returns the new count.
void Put(std::vector<std::string>& list, size_t& count, const std::string& value) {
  if (count < list.size()) {
    list[count] = value;
  } else {
    list.push_back(value);
  }
  ++count;
}

// The texts and pictures shown under the object, depth first.
void ReadContent(const Transform* t, RoleElement& element, size_t& texts, size_t& pictures) {
  const GameObject* object = t->gameObject();
  // An inactive object hides its whole subtree, whereas a disabled component below is skipped
  // alone and the children are still read. Children with roles of their own are read too, so their
  // texts also appear in the outer element.
  if (!object->activeSelf()) return;
  for (const auto& component : object->components()) {
    if (!component->enabled()) continue;
    if (auto* text = ComponentCast<const Text>(component.get())) {
      if (!text->text().empty()) Put(element.texts, texts, text->text());
    } else if (auto* image = ComponentCast<const Image>(component.get())) {
      if (image->sprite() && !image->sprite()->name().empty()) Put(element.pictures, pictures, image->sprite()->name());
    }
  }
  for (int i = 0; i < t->childCount(); ++i) ReadContent(t->GetChild(i), element, texts, pictures);
}

// The immediate-mode layer's tapped elements, handed over by it (it draws above the canvases).
const std::vector<DrawnRole>* drawnRoles = nullptr;

}  // namespace

UiRole* UiRole::Set(GameObject* object, std::string role, std::string label) {
  UiRole* tag = object->GetComponent<UiRole>();
  if (!tag) tag = object->AddComponent<UiRole>();
  // The registry holds a reference and the strings are read at query time, so setting them after
  // the component was added is fine.
  tag->role_ = std::move(role);
  tag->label_ = std::move(label);
  return tag;
}

void UiRole::OnEnable() {
  auto& roles = Enabled();
  // Listed once at most. A tag that is disabled and enabled again moves to the end, which changes
  // its place in the query's order.
  if (std::find(roles.begin(), roles.end(), this) == roles.end()) roles.emplace_back(this);
}

void UiRole::OnDisable() {
  auto& roles = Enabled();
  // Also drops references that no longer resolve.
  std::erase_if(roles, [this](const ObjectRef<UiRole>& r) { return !r || r.get() == this; });
}

bool RoleElement::Shows(std::string_view text) const {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void SetDrawnRoles(const std::vector<DrawnRole>* drawn) { drawnRoles = drawn; }
void ClearDrawnRoles(const std::vector<DrawnRole>* drawn) {
  // An owner going away late must not remove a list that another has handed over since.
  if (drawnRoles == drawn) drawnRoles = nullptr;
}

std::vector<RoleElement> QueryRoles() {
  std::vector<RoleElement> found;
  QueryRoles(found);
  return found;
}

void QueryRoles(std::vector<RoleElement>& found) {
  size_t count = 0;
  // Hands out the next slot, growing the list only when the old elements are used up. The
  // reference holds until the following call, which may reallocate.
  auto next = [&found, &count]() -> RoleElement& {
    if (count == found.size()) found.emplace_back();
    return found[count++];
  };
  auto& roles = Enabled();
  // From here on each reference resolves, so the loop can use its tag unchecked.
  std::erase_if(roles, [](const ObjectRef<UiRole>& r) { return !r; });
  static thread_local ReachMemo memo;
  // Only the storage is kept between queries; states and pointers from the last one may be stale.
  memo.clear();
  for (const ObjectRef<UiRole>& ref : roles) {
    UiRole* tag = ref.get();
    GameObject* object = tag->gameObject();
    if (!tag->enabled() || !object->activeInHierarchy()) continue;
    const RectTransform* rect = RectTransform::Of(object);
    if (!rect) continue;
    const Reach reach = ReachOf(object->transform(), memo);
    if (!reach.drawn || reach.alpha <= 0.001f) continue;
    // Without a canvas the camera is null, and world positions are taken as screen pixels.
    const render::Camera* camera = reach.canvas ? reach.canvas->rootCanvas()->drawCamera() : nullptr;
    const Rect box = ScreenRectOf(rect, camera);
    if (!OnScreen(box)) continue;
    RoleElement& element = next();
    element.role = tag->role();
    element.label = tag->label();
    element.rect = box;
    element.alpha = reach.alpha;
    element.interactable = reach.groupsLet && reach.gatesLet;
    element.object = object;
    size_t texts = 0, pictures = 0;
    ReadContent(object->transform(), element, texts, pictures);
    // Cuts off strings left from the slot's earlier use: three old texts and one new leave one.
    element.texts.resize(texts);
    element.pictures.resize(pictures);
  }
  // These skip the visibility tests above and are reported as fully opaque.
  if (const std::vector<DrawnRole>* drawn = drawnRoles) {
    for (const DrawnRole& button : *drawn) {
      RoleElement& element = next();
      element.role = button.role;
      element.label.clear();
      element.rect = button.rect;
      element.alpha = 1;
      element.interactable = button.interactable;
      element.object = nullptr;
      element.texts.resize(1);
      element.texts[0] = button.text;
      element.pictures.clear();
    }
  }
  // Drops elements left over from a longer earlier answer.
  found.resize(count);
}

}  // namespace platform::ui
