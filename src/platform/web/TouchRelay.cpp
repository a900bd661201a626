#ifdef __EMSCRIPTEN__
#include "platform/web/TouchRelay.h"

#include <emscripten.h>

#include "platform/render/Screen.h"

// clang-format off
EM_JS(int, engine_touch_relay_wanted, (), {
  return Module.engineTouchRelay ? 1 : 0;
});

EM_JS(void, engine_touch_relay_post, (double x0, double y0, double x1, double y1, int frames, double w, double h), {
  // Screen pixels, origin bottom-left, of a screen w x h drawn over the whole canvas.
  Module.engineGestures = Module.engineGestures || [];
  Module.engineGestures.push({from: [x0, y0], to: [x1, y1], moveFrames: frames, screen: [w, h]});
});
// clang-format on

namespace platform::web {
namespace {
int running = 0;
}

bool RelayGesture(Vec2 from, Vec2 to, int moveFrames) {
  static const bool wanted = engine_touch_relay_wanted() != 0;
  if (!wanted) return false;
  const Vec2 screen = render::ScreenSize();
  ++running;
  engine_touch_relay_post(from.x, from.y, to.x, to.y, moveFrames, screen.x, screen.y);
  return true;
}

bool RelayedGestureRunning() { return running > 0; }

}  // namespace platform::web

// The page's driver performed the oldest relayed gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_gesture_done() {
  if (platform::web::running > 0) --platform::web::running;
}
#endif
