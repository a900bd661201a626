// What a browser test asks the page about its screen, the way a player reads it: where a text shows.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"

namespace {

// The opacity the canvas groups above the object give it (multiplied down, as drawn).
float GroupAlpha(platform::GameObject* object) {
  float alpha = 1;
  for (platform::Transform* t = object->transform(); t; t = t->parent()) {
    if (auto* group = t->gameObject()->GetComponent<platform::ui::CanvasGroup>()) {
      alpha *= group->alpha();
      if (group->ignoreParentGroups()) break;
    }
  }
  return alpha;
}

bool IsAncestorOf(platform::GameObject* ancestor, platform::GameObject* object) {
  for (platform::Transform* t = object->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// Nothing else takes a finger at the point first: the front-most hit there is the text, something
// that holds it (its button), or something it holds.
bool OnTopAt(platform::GameObject* object, platform::Vec2 point) {
  static std::vector<platform::ui::RaycastResult> hits;
  hits.clear();
  platform::ui::RaycastAll(point, hits);
  if (hits.empty() || !hits.front().gameObject) return true;
  platform::GameObject* front = hits.front().gameObject;
  return IsAncestorOf(front, object) || IsAncestorOf(object, front);
}

}  // namespace

// The centre, in screen pixels (origin bottom-left) as "x,y", of the first text that reads exactly
// `wanted` and that a player can see and touch: shown, not see-through, on the screen, and not under
// another screen (a popup over it); an empty answer when none is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_find_text(const char* wanted) {
  static std::string answer;
  answer.clear();
  if (!wanted) return answer.c_str();
  const platform::Vec2 screen = platform::render::ScreenSize();
  for (platform::ui::Text* text : platform::FindObjectsOfType<platform::ui::Text>()) {
    if (text->text() != wanted || !text->enabled() || !text->gameObject()->activeInHierarchy()) continue;
    if (text->alpha() * GroupAlpha(text->gameObject()) < 0.05f) continue;
    auto* rect = platform::ui::RectTransform::Of(text->gameObject());
    if (!rect) continue;
    auto* canvas = text->GetComponentInParent<platform::ui::Canvas>();
    const platform::render::Camera* camera = nullptr;
    if (canvas && canvas->rootCanvas()->renderMode() != platform::ui::RenderMode::ScreenSpaceOverlay)
      camera = canvas->rootCanvas()->worldCamera();
    const platform::Rect box = platform::ui::ScreenRectOf(rect, camera);
    if (box.width <= 1 || box.height <= 1) continue;
    const platform::Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
    if (!OnTopAt(text->gameObject(), centre)) continue;
    answer = fmt::format("{},{}", centre.x, centre.y);
    break;
  }
  return answer.c_str();
}
// How many elements carrying the UI role `role` a player sees now ("tutorial-hand", "slot").
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_role_shown(const char* role) {
  static std::string answer;
  static std::vector<platform::ui::RoleElement> elements;
  elements.clear();
  int count = 0;
  if (role) {
    platform::ui::QueryRoles(elements);
    for (const platform::ui::RoleElement& e : elements)
      if (e.role == role) ++count;
  }
  answer = std::to_string(count);
  return answer.c_str();
}

// The pointer as this frame sees it: "held,x,y" (1 or 0, screen pixels).
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_pointer() {
  static std::string answer;
  const platform::Vec2 at = platform::Input::pointerPosition();
  answer = fmt::format("{},{},{}", platform::Input::pointerHeld() ? 1 : 0, at.x, at.y);
  return answer.c_str();
}

// The simulated screen's size in pixels as "w,h"; it is drawn over the whole canvas.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_screen_size() {
  static std::string answer;
  const platform::Vec2 size = platform::render::ScreenSize();
  answer = fmt::format("{},{}", size.x, size.y);
  return answer.c_str();
}
#endif
