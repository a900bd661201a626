#pragma once
// The display going away under a running window: the X server closing the connection (a kill from
// the window manager, `xkill`, the server shutting down). The X library ends the process at once when
// that happens; the handler installed here first runs the program's last action (flush what must be
// kept), says so in one line and exits with 0, as a normal close does. A window destroyed from
// outside while the connection stays (XDestroyWindow by a tool) is said in one line and ends the run
// as a close does, through the event queue.
#include <functional>

struct SDL_Window;

namespace platform::window {

// Installs the handler when the window runs on X11; does nothing elsewhere. Safe to call again.
void InstallDisplayLossHandler();

// The X display of a window on X11, else null; and the errors of the requests sent to it so far,
// delivered now, while the handler above still takes them (the video shutdown hands the last ones
// to the X library's own handler, which exits with 1).
void* X11DisplayOf(SDL_Window* window);
void DeliverPendingErrors(void* display);

// Whether the window was destroyed from outside. SDL must not destroy it again: its teardown waits
// for the window's unmap notice, which never comes for a window that is gone.
bool WindowDestroyedFromOutside();

// What to do before exiting when the display is lost; the program sets it at start.
void SetDisplayLossAction(std::function<void()> action);

}  // namespace platform::window
