// What the page tells the game about its screen: a new portrait size (the address bar shown or
// hidden, a split screen, the phone turned back upright), and a pause while it is held sideways.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>

#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/window/Presentation.h"

namespace {
bool pausedByPage = false;
}

// Sizes in device pixels; the page sends only portrait ones (it shows its own screen sideways).
extern "C" EMSCRIPTEN_KEEPALIVE void engine_screen_changed(int width, int height, int safeTop, int safeBottom) {
  platform::Presentation* presentation = platform::Presentation::current();
  if (!presentation || width <= 0 || height <= 0) return;
  if (width > height) {
    platform::log::Warning(fmt::format("Page: a {}x{} screen is wider than tall; the game keeps its size", width, height));
    return;
  }
  // The start's --screen and --safe-area were the page's first size; from here the page's own.
  platform::device::DeviceOptions options = platform::device::Options();
  if (options.screen || options.safeArea) {
    options.screen.reset();
    options.safeArea.reset();
    platform::device::Configure(options);
  }
  presentation->SetScreen(width, height, safeTop, safeBottom);
}

// While the page is sideways the frames stop: nothing moves, no time passes in the game.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_set_paused(int paused) {
  if ((paused != 0) == pausedByPage) return;
  pausedByPage = paused != 0;
  if (pausedByPage) {
    emscripten_pause_main_loop();
    platform::log::Info("Page: sideways; the game waits");
  } else {
    emscripten_resume_main_loop();
    platform::log::Info("Page: upright again; the game goes on");
  }
}
#endif
