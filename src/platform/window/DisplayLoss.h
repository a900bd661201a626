#pragma once
// The display going away under a running window: the X server closing the connection (a kill from
// the window manager, `xkill`, the server shutting down). The X library ends the process at once when
// that happens; the handler installed here first runs the program's last action (flush what must be
// kept), says so in one line and exits with 0, as a normal close does.
#include <functional>

namespace platform::window {

// Installs the handler when the window runs on X11; does nothing elsewhere. Safe to call again.
void InstallDisplayLossHandler();

// What to do before exiting when the display is lost; the program sets it at start.
void SetDisplayLossAction(std::function<void()> action);

}  // namespace platform::window
