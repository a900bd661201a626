#include "platform/window/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"

namespace platform::window {
namespace {

using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
// The X library's error event as its ABI lays it out (the library is reached through dlsym, so that
// the program neither links against it nor needs its headers).
struct XErrorEventAbi {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;
using ErrorHandler = int (*)(void* display, XErrorEventAbi* error);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previousErrorHandler = nullptr;
std::atomic<bool> windowGone{false};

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

// A window destroyed from outside (a window manager's or a tool's XDestroyWindow) is only noticed
// when the next drawing into it fails. The X library's own handler would print the request and exit
// with 1; the run ends as a close does instead, once, and the errors of the teardown that follows
// (the window is gone) are let pass.
int OnXError(void* display, XErrorEventAbi* error) {
  if (error->error_code != kBadWindow && error->error_code != kBadDrawable) {
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
  }
  if (!windowGone.exchange(true)) {
    log::Warning("Window: the window was destroyed from outside; saving and quitting");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return 0;
}

}  // namespace

void InstallDisplayLossHandler() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // SDL loads the X library itself; the handler is set on that same copy.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&OnDisplayLost);
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
    ErrorHandler previous = set(&OnXError);
    if (previous != &OnXError) previousErrorHandler = previous;
  }
  dlclose(x11);
}

void SetDisplayLossAction(std::function<void()> action) { LossAction() = std::move(action); }

bool WindowDestroyedFromOutside() { return windowGone.load(); }

}  // namespace platform::window

namespace platform::window {

void* X11DisplayOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
#else
  (void)window;
  return nullptr;
#endif
}

void DeliverPendingErrors(void* display) {
  if (!display) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using Sync = int (*)(void*, int);
  if (auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"))) sync(display, 0);
  dlclose(x11);
}

}  // namespace platform::window
