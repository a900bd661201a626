#include "platform/window/Window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/device/DataFolder.h"
#include "platform/files/SafeFiles.h"
#include "platform/input/Input.h"
#include "platform/window/DisplayLoss.h"
#include "platform/log/Log.h"

namespace platform::window {
namespace {

// The dummy and offscreen drivers have a display of made-up size; a window there keeps its size.
bool IsWindowlessDriver(const char* driver);
bool HasRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && !IsWindowlessDriver(driver);
}

bool IsWindowlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

}  // namespace

std::optional<std::string> NoDisplayReason() {
  constexpr const char* kAdvice = "start it in a desktop session, or run with --headless";
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool named = (x11 && *x11) || (wayland && *wayland);
  auto reason = [&] {
    if (!named) return fmt::format("no display: {}", kAdvice);
    return fmt::format("no display: {} cannot be reached; {}", x11 && *x11 ? x11 : wayland, kAdvice);
  };
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Nothing names a display: no driver is tried (the Wayland library would print its own line).
    if (!named && !chosen) return reason();
    if (!chosen && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return reason();
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (IsWindowlessDriver(driver) && !(chosen && std::strstr(asked, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason();
  }
  return std::nullopt;
}

// Both sides share one scale, capped at 1. A 540x960 window in an 800x480 area gets min(1, 1.48,
// 0.5) = 0.5 and becomes 270x480 at x = (800 - 270) / 2 = 265, y = 0. The input is raised to at
// least 1 to avoid dividing by zero.
WindowPlacement FitWindowToArea(int width, int height, WindowPlacement area) {
  width = std::max(1, width);
  height = std::max(1, height);
  const double scale = std::min({1.0, static_cast<double>(area.width) / width, static_cast<double>(area.height) / height});
  WindowPlacement out;
  // Rounding down keeps the result inside the area, and the lower limit of 1 keeps a very thin
  // shape from vanishing.
  out.width = std::max(1, static_cast<int>(std::floor(width * scale)));
  out.height = std::max(1, static_cast<int>(std::floor(height * scale)));
  out.x = area.x + (area.width - out.width) / 2;
  out.y = area.y + (area.height - out.height) / 2;
  return out;
}

// Takes the frame off the area first and then fits as usual. With a 30 pixel title bar in an
// 800x510 area, 540x960 is fitted into 800x480 starting at y = 30, giving 270x480 at (265, 30).
WindowPlacement FitFramedWindow(int width, int height, WindowPlacement area, FrameExtents frame) {
  return FitWindowToArea(width, height,
                         {area.x + frame.left, area.y + frame.top, std::max(1, area.width - frame.left - frame.right),
                          std::max(1, area.height - frame.top - frame.bottom)});
}

namespace {
constexpr const char* kKeptSizeFile = "window.json";
constexpr int kSmallestKeptSide = 160;
// How long after opening the window the window manager's frame is looked for.
constexpr Uint32 kFrameWaitMs = 3000;
}  // namespace

std::optional<std::pair<int, int>> KeptWindowSize(const std::filesystem::path& folder) {
  // The record is a few bytes; anything in its place that is not a small regular file is unusable.
  const files::ReadResult read = files::ReadAtMost(folder / kKeptSizeFile, 4096);
  if (read.missing) return std::nullopt;
  const nlohmann::json j =
      read.text ? nlohmann::json::parse(*read.text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
  if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
      !j["height"].is_number_integer()) {
    log::Warning(fmt::format("Window: {} is unusable; the window opens at its own size", (folder / kKeptSizeFile).string()));
    return std::nullopt;
  }
  const int w = j["width"].get<int>(), h = j["height"].get<int>();
  if (w < kSmallestKeptSide || h < kSmallestKeptSide || w > 16384 || h > 16384) return std::nullopt;
  return std::make_pair(w, h);
}

bool KeepWindowSize(const std::filesystem::path& folder, int width, int height) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
  const std::filesystem::path file = folder / kKeptSizeFile, temporary = folder / "window.json.tmp";
  {
    const int fd = files::OpenForWriting(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const std::string text = nlohmann::json{{"width", width}, {"height", height}}.dump() + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0 || !written) return false;
  }
  std::filesystem::rename(temporary, file, error);
  return !error;
}

std::unique_ptr<Window> Window::Create(int width, int height, const std::string& title) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(fmt::format("Window: no video: {}", SDL_GetError()));
    return nullptr;
  }
  // Touches come as fingers; the mouse events SDL would make from them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  WindowPlacement place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  // A size the player chose last time is kept, as long as it fits the display.
  const std::filesystem::path dataFolder = device::DataFolderCheck().access == device::FolderAccess::Writable
                                               ? device::DataFolder()
                                               : std::filesystem::path();
  const std::optional<std::pair<int, int>> kept = dataFolder.empty() ? std::nullopt : KeptWindowSize(dataFolder);
  SDL_Rect usable{};
  const bool display = HasRealDisplay() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  // Called again once the window manager's frame is known, after this function has returned: it
  // holds copies of what it needs.
  auto fit = [usable, kept, width, height](FrameExtents frame) {
    const WindowPlacement area{usable.x, usable.y, usable.w, usable.h};
    if (kept) {
      WindowPlacement p = FitFramedWindow(kept->first, kept->second, area, frame);
      if (p.width == kept->first && p.height == kept->second) return p;
    }
    return FitFramedWindow(width, height, area, frame);
  };
  if (display) place = fit({});
  SDL_Window* w = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    log::Error(fmt::format("Window: cannot open a {}x{} window: {}", place.width, place.height, SDL_GetError()));
    return nullptr;
  }
  InstallDisplayLossHandler();
  auto window = std::unique_ptr<Window>(new Window(w));
  window->startWidth_ = place.width;
  window->startHeight_ = place.height;
  if (display) {
    window->frameFit_ = fit;
    window->frameDeadline_ = SDL_GetTicks() + kFrameWaitMs;
  }
  return window;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  // The window's own mode is asked first, then the current mode of the display it is on. A
  // negative index means that display is unknown, and display 0 stands in. Callers must handle a
  // result of 0.
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 0;
}

Window::~Window() {
  // A size the player gave the window is kept for the next start (not a full-screen one).
  if (window_ && !fullscreen_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if ((w != startWidth_ || h != startHeight_) && w > 0 && h > 0 &&
        device::DataFolderCheck().access == device::FolderAccess::Writable)
      KeepWindowSize(device::DataFolder(), w, h);
  }
  // A window destroyed from outside is left to the process's end: SDL's teardown of it (and of the
  // video subsystem, which destroys every window) would wait for good on a notice that never comes.
  if (WindowDestroyedFromOutside()) return;
  if (window_) {
    void* display = X11DisplayOf(window_);
    SDL_DestroyWindow(window_);
    DeliverPendingErrors(display);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The desktop kind of full screen keeps the display's resolution. The flag also stops the
// destructor from keeping a full-screen size.
void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetMapping(Rect viewport, float outputScale, float screenHeight) {
  viewport_ = viewport;
  // WindowPointToScreen divides by this, so zero or a negative scale becomes 1.
  outputScale_ = outputScale > 0 ? outputScale : 1;
  screenHeight_ = screenHeight;
}

// Scales points to output pixels, removes the letterbox offset and flips y. In a 540x960 window
// with 1080x1920 output, viewport origin (0, 0), scale 1 and screen height 1920, point (270, 240)
// becomes pixel (540, 480) and screen point (540, 1440). Nothing is clamped, so a point on the
// black bars lands outside the screen.
Vec2 Window::WindowPointToScreen(Vec2 p) const {
  // Window points -> output pixels (high-dpi displays have more pixels than points).
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_Renderer* renderer = SDL_GetRenderer(window_);
  // Without a renderer, or when its size cannot be read, points and pixels are taken to be the
  // same.
  if (!renderer || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  Vec2 out{p.x * ow / static_cast<float>(ww), p.y * oh / static_cast<float>(wh)};
  return {(out.x - viewport_.x) / outputScale_, screenHeight_ - (out.y - viewport_.y) / outputScale_};
}

// A window manager's frame takes room of its own (a title bar would push the bottom of the client
// area off the display). It is known only once the manager has taken the window (SDL reads
// _NET_FRAME_EXTENTS as the border size), a few frames after it was shown; without a manager it
// stays 0 and nothing changes.
void Window::FitFrameOnceKnown() {
  // A set frameFit_ means the frame is still being waited for. It is cleared once a border is seen
  // or the deadline passes, so the window is adjusted at most once.
  if (!frameFit_) return;
  FrameExtents f;
  if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
      f.top + f.left + f.bottom + f.right > 0) {
    const WindowPlacement inner = frameFit_(f);
    SDL_SetWindowSize(window_, inner.width, inner.height);
    SDL_SetWindowPosition(window_, inner.x, inner.y);
    // The start size follows this adjustment, otherwise the destructor would take it for a resize
    // by the player.
    startWidth_ = inner.width;
    startHeight_ = inner.height;
    frameFit_ = nullptr;
    return;
  }
  // SDL_TICKS_PASSED compares by signed difference, so it still works when the 32-bit millisecond
  // counter wraps.
  if (SDL_TICKS_PASSED(SDL_GetTicks(), frameDeadline_)) frameFit_ = nullptr;
}

WindowEvents Window::PumpEvents() {
  FitFrameOnceKnown();
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (observer_) observer_(e);
    Handle(e, out);
  }
  return out;
}

// Flags in `out` are only ever set, so one quit among many events survives the whole pump.
void Window::Handle(const SDL_Event& e, WindowEvents& out) {
  // SDL gives finger positions as fractions of the window: (0.5, 0.25) in 540x960 is the point
  // (270, 240).
  auto windowPointOfFinger = [this](float nx, float ny) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return Vec2{nx * ww, ny * wh};
  };
  switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = true;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL made from touches are dropped, and so is the real mouse while a
      // finger owns the pointer.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0)
        Input::QueuePointer(PointerEventKind::Down, WindowPointToScreen({float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0)
        Input::QueuePointer(PointerEventKind::Up, WindowPointToScreen({float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      // No button is checked here, so plain hovering also queues moves.
      if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0)
        Input::QueuePointer(PointerEventKind::Move, WindowPointToScreen({float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_FINGERDOWN:
      // The first finger down takes the pointer and later ones are ignored until it lifts.
      if (finger_ < 0) {
        finger_ = static_cast<long long>(e.tfinger.fingerId);
        Input::QueuePointer(PointerEventKind::Down, WindowPointToScreen(windowPointOfFinger(e.tfinger.x, e.tfinger.y)));
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ == static_cast<long long>(e.tfinger.fingerId))
        Input::QueuePointer(PointerEventKind::Move, WindowPointToScreen(windowPointOfFinger(e.tfinger.x, e.tfinger.y)));
      break;
    case SDL_FINGERUP:
      // Only the owner's release frees the pointer. Another finger still down does not inherit it,
      // since ownership is taken only on a new touch.
      if (finger_ == static_cast<long long>(e.tfinger.fingerId)) {
        finger_ = -1;
        Input::QueuePointer(PointerEventKind::Up, WindowPointToScreen(windowPointOfFinger(e.tfinger.x, e.tfinger.y)));
      }
      break;
    case SDL_KEYDOWN:
      // Auto-repeat is skipped, so holding F11 toggles full screen once.
      if (e.key.repeat) break;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        // The Android back button acts as Escape.
        case SDLK_AC_BACK: Input::QueueKey(Key::Escape); break;
        case SDLK_F1: Input::QueueKey(Key::F1); break;
        case SDLK_F11:
          Input::QueueKey(Key::F11);
          ToggleFullscreen();
          break;
        case SDLK_F12: Input::QueueKey(Key::F12); break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace platform::window
