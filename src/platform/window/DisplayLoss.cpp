#include "platform/window/DisplayLoss.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"

namespace platform::window {
namespace {

using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::function<void()>& LossAction() {
  static std::function<void()> action;
  return action;
}

int OnDisplayLost(void*) {
  log::Warning("Window: the display closed the connection; saving and quitting");
  if (LossAction()) LossAction()();
  // The X library cannot be used again, and the process must not go back into it.
  std::_Exit(0);
}

}  // namespace

void InstallDisplayLossHandler() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // SDL loads the X library itself; the handler is set on that same copy.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&OnDisplayLost);
  dlclose(x11);
}

void SetDisplayLossAction(std::function<void()> action) { LossAction() = std::move(action); }

}  // namespace platform::window
