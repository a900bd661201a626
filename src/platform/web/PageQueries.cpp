// What a browser test asks the page about its screen, the way a player reads it: where a text shows.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

// The centre, in screen pixels (origin bottom-left) as "x,y", of the first text on screen that reads
// exactly `wanted`; an empty answer when none does.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_find_text(const char* wanted) {
  static std::string answer;
  answer.clear();
  if (!wanted) return answer.c_str();
  for (platform::ui::Text* text : platform::FindObjectsOfType<platform::ui::Text>()) {
    if (text->text() != wanted || !text->gameObject()->activeInHierarchy()) continue;
    auto* rect = platform::ui::RectTransform::Of(text->gameObject());
    if (!rect) continue;
    auto* canvas = text->GetComponentInParent<platform::ui::Canvas>();
    const platform::render::Camera* camera = nullptr;
    if (canvas && canvas->rootCanvas()->renderMode() != platform::ui::RenderMode::ScreenSpaceOverlay)
      camera = canvas->rootCanvas()->worldCamera();
    const platform::Rect box = platform::ui::ScreenRectOf(rect, camera);
    if (box.width <= 1 || box.height <= 1) continue;
    answer = fmt::format("{},{}", box.x + box.width / 2, box.y + box.height / 2);
    break;
  }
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
