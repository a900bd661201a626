#pragma once
// The desktop window: portrait, resizable, high-dpi aware. The simulated phone screen is drawn into
// it letterboxed (scaled to fit, centred, black bars), and pointer positions are mapped back to
// screen pixels, origin bottom-left. The mouse and the first finger are one pointer.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Geometry.h"

struct SDL_Window;
union SDL_Event;

namespace platform::window {

// Where a window of `width` x `height` goes in a display's usable `area`: the same shape, as large as
// fits but never larger than asked, centred.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
};
WindowPlacement FitWindowToArea(int width, int height, WindowPlacement area);

// The window manager's frame around the client area, in pixels.
struct FrameExtents {
  int top = 0, left = 0, bottom = 0, right = 0;
};
// Where the client area of a framed window goes so that the frame too stays inside `area`.
WindowPlacement FitFramedWindow(int width, int height, WindowPlacement area, FrameExtents frame);

// The client size the player last gave the window by resizing it, kept in the data folder
// (window.json) for the next start; nothing when none was kept or the file is unusable.
std::optional<std::pair<int, int>> KeptWindowSize(const std::filesystem::path& folder);
bool KeepWindowSize(const std::filesystem::path& folder, int width, int height);

// Why no window can be shown here, or nothing when one can: SDL's video starts on a display, or on
// the windowless driver the environment asked for by name (SDL_VIDEODRIVER=dummy, as tests and
// benchmarks do). Leaves the video subsystem started when it answers nothing.
std::optional<std::string> NoDisplayReason();

struct WindowEvents {
  bool quit = false;
  bool resized = false;
};

class Window {
 public:
  // nullptr with an error line when there is no display. The window keeps the shape of `width` x
  // `height`, shrunk to fit the display's usable area, centred on it.
  static std::unique_ptr<Window> Create(int width, int height, const std::string& title);

  // The display's refresh rate in Hz, or 0 when it does not say.
  int refreshRate() const;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }

  // How output pixels relate to the screen: the letterbox viewport (top-left origin, output pixels)
  // and the screen's height in pixels, for mapping window points to screen pixels.
  void SetMapping(Rect viewport, float outputScale, float screenHeight);
  Vec2 WindowPointToScreen(Vec2 windowPoint) const;

  // Takes the pending SDL events: pointer and keys go to Input; F11 toggles full screen.
  WindowEvents PumpEvents();
  // Sees every event PumpEvents takes, before the engine handles it (the debug panel's input).
  void SetEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }

 private:
  explicit Window(SDL_Window* window) : window_(window) {}
  void Handle(const SDL_Event& e, WindowEvents& out);
  void FitFrameOnceKnown();

  SDL_Window* window_ = nullptr;
  bool fullscreen_ = false;
  int startWidth_ = 0, startHeight_ = 0;  // the client size the window opened with
  // Until the window manager's frame is known: where the client area goes for a given frame.
  std::function<WindowPlacement(FrameExtents)> frameFit_;
  std::uint32_t frameDeadline_ = 0;
  Rect viewport_;
  float outputScale_ = 1;
  float screenHeight_ = 1920;
  long long finger_ = -1;  // the finger that owns the pointer, -1 for none
  std::function<void(const SDL_Event&)> observer_;
};

}  // namespace platform::window
