#include "platform/window/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace platform::window {

std::unique_ptr<Window> Window::Create(int width, int height, const std::string& title) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(fmt::format("Window: no video: {}", SDL_GetError()));
    return nullptr;
  }
  // Touches come as fingers; the mouse events SDL would make from them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    log::Error(fmt::format("Window: cannot open a {}x{} window: {}", width, height, SDL_GetError()));
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(w));
}

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetMapping(Rect viewport, float outputScale, float screenHeight) {
  viewport_ = viewport;
  outputScale_ = outputScale > 0 ? outputScale : 1;
  screenHeight_ = screenHeight;
}

Vec2 Window::WindowPointToScreen(Vec2 p) const {
  // Window points -> output pixels (high-dpi displays have more pixels than points).
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_Renderer* renderer = SDL_GetRenderer(window_);
  if (!renderer || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  Vec2 out{p.x * ow / static_cast<float>(ww), p.y * oh / static_cast<float>(wh)};
  return {(out.x - viewport_.x) / outputScale_, screenHeight_ - (out.y - viewport_.y) / outputScale_};
}

WindowEvents Window::PumpEvents() {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (observer_) observer_(e);
    Handle(e, out);
  }
  return out;
}

void Window::Handle(const SDL_Event& e, WindowEvents& out) {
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
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0)
        Input::QueuePointer(PointerEventKind::Down, WindowPointToScreen({float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && finger_ < 0)
        Input::QueuePointer(PointerEventKind::Up, WindowPointToScreen({float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0)
        Input::QueuePointer(PointerEventKind::Move, WindowPointToScreen({float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_FINGERDOWN:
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
      if (finger_ == static_cast<long long>(e.tfinger.fingerId)) {
        finger_ = -1;
        Input::QueuePointer(PointerEventKind::Up, WindowPointToScreen(windowPointOfFinger(e.tfinger.x, e.tfinger.y)));
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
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
