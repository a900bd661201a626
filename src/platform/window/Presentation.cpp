/*
 * Ties the app's frame to a window, input and drawing. The constructor registers three phase
 * handlers: input pumps window events, pointer dispatch asks the gates before the canvases get the
 * pointer, and render builds the draw list, draws it, writes a wanted picture and presents. Every
 * screenshot path leaves its file name in pendingScreenshot_, and WritePending empties it after
 * the drawing. A run with a window has a backend from the start; a headless one has none until a
 * frame must be drawn.
 */
#include "platform/window/Presentation.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/core/App.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/UiTweens.h"
#include "platform/window/RendererMemo.h"

namespace platform {
namespace {

Presentation* currentPresentation = nullptr;

}  // namespace

Presentation::Presentation(App& app, PresentationOptions options) : app_(app), options_(std::move(options)) {
  currentPresentation = this;
  ui::RegisterAnimatableProperties();
  Input::Reset();
  if (!options_.headless) {
    window::UseRememberedSoftwareRenderer();
    window_ = window::Window::Create(options_.windowWidth, options_.windowHeight, options_.title);
    if (window_) {
      auto backend = render::SdlRenderBackend::ForWindow(window_->sdl(), options_.screenWidth, options_.screenHeight);
      if (backend && backend->foundProcessorGl()) window::RememberProcessorGl();
      backend_ = std::move(backend);
    }
    // Without a backend the window is dropped too, so a set window_ implies a set backend_.
    // OnInput and OnRender rely on that and use backend_ unchecked when there is a window.
    if (!backend_) {
      log::Warning("Presentation: no window could be shown; running headless");
      window_.reset();
    }
  }
  // Comes after the backend is made, so this first call reaches it as well as the device metrics
  // and the canvases.
  SetScreen(options_.screenWidth, options_.screenHeight, options_.safeAreaTop, options_.safeAreaBottom);
  tokens_[0] = app_.AddPhaseHandler(FramePhase::Input, [this] { OnInput(); });
  tokens_[1] = app_.AddPhaseHandler(FramePhase::PointerDispatch, [this] {
    if (PointerGated())
      Input::TakePointerThisFrame();
    else
      events_.Process();
  });
  tokens_[2] = app_.AddPhaseHandler(FramePhase::Render, [this] { OnRender(); });
  if (window_) window_->SetEventObserver([this](const SDL_Event& e) { ObserveSdlEvent(e); });
}

// The order matters: picture writers finish first, then the handlers and the observer that
// captured this are taken off. The loss hooks run while the renderer still exists, and the backend
// goes before the window it draws into.
Presentation::~Presentation() {
  for (auto& writer : screenshotWriters_) writer.wait();
  for (int t : tokens_) app_.RemovePhaseHandler(t);
  if (window_) window_->SetEventObserver(nullptr);
  RunRendererLossHooks();
  backend_.reset();
  window_.reset();
  Input::Reset();
  // Another presentation may have become current since; then its pointer stays.
  if (currentPresentation == this) currentPresentation = nullptr;
}

Presentation* Presentation::current() { return currentPresentation; }

double Presentation::framePeriod() const {
  if (!window_ || !backend_) return 0;
  constexpr int kFallbackHz = 60;
  int hz = window_->refreshRate();
  if (hz <= 0) hz = kFallbackHz;
  // A 120 Hz display gives 1/120 s with vsync and 1/60 s without; a 50 Hz one gives 1/50 s either
  // way.
  if (!backend_->hasVsync()) hz = std::min(hz, kFallbackHz);
  return 1.0 / hz;
}

void Presentation::SetScreen(int width, int height, int top, int bottom) {
  // Zero or negative sizes become 1, so later code never sees an empty screen.
  options_.screenWidth = std::max(1, width);
  options_.screenHeight = std::max(1, height);
  options_.safeAreaTop = top;
  options_.safeAreaBottom = bottom;
  device::SetWindowMetrics({options_.screenWidth, options_.screenHeight}, options_.dpi, {top, bottom, 0, 0});
  if (backend_) {
    // A headless backend remakes its renderer at a new size.
    Vec2 size = backend_->screenSize();
    // Must precede SetScreenSize, so that layers let go of their textures while the old renderer
    // is alive. An unchanged size loses nothing and runs no hooks.
    if (!window_ && (size.x != options_.screenWidth || size.y != options_.screenHeight)) RunRendererLossHooks();
    backend_->SetScreenSize(options_.screenWidth, options_.screenHeight);
  }
  ui::Canvas::UpdateAllRootPlacements();
}

void Presentation::OnInput() {
  if (window_) {
    // Set before the pump, so this frame's events are mapped with the current viewport and screen
    // height.
    window_->SetMapping(backend_->viewport(), backend_->outputScale(), static_cast<float>(options_.screenHeight));
    window::WindowEvents events = window_->PumpEvents();
    if (events.quit) {
      quitRequested_ = true;
      app_.Quit();
    }
  }
  Input::BeginFrame();
  if (window_ && Input::KeyPressedThisFrame(Key::F12)) {
    // An empty name means the data folder cannot be written; F12File has logged that already.
    if (std::string file = F12File(); !file.empty()) {
      RequestScreenshot(std::move(file));
      pendingScreenshotInBackground_ = true;
    }
  }
}

std::string Presentation::F12File() const {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string name = fmt::format("screenshot-{}.png", stamp);
  const device::DataFolderStatus folder = device::DataFolderCheck();
  if (folder.access != device::FolderAccess::Writable) {
    log::Error(fmt::format("Screenshot: not written; the data folder {} {}", folder.path.string(), folder.problem));
    return {};
  }
  return (folder.path / name).string();
}

// Makes the headless surface on first need, so a run that draws nothing never creates one.
bool Presentation::EnsureBackend() {
  if (backend_) return true;
  backend_ = render::SdlRenderBackend::Headless(options_.screenWidth, options_.screenHeight);
  return backend_ != nullptr;
}

const render::DrawList& Presentation::BuildDrawList() {
  // With no backend yet the scale is 1, so the list can be read before anything is drawn.
  float outputScale = backend_ ? backend_->outputScale() : 1.0f;
  ui::BuildFrameDrawList(drawList_, outputScale);
  for (size_t i = 0; i < overlayDrawers_.size(); ++i) overlayDrawers_[i].call(drawList_, outputScale);
  return drawList_;
}

void Presentation::DrawFrame() {
  BuildDrawList();
  backend_->Render(drawList_, ui::FrameBackground());
  RunAfterDrawHooks();
}

template <class F>
int Presentation::AddHookTo(std::vector<Hook<F>>& hooks, F call) {
  // One counter serves all hook lists, so a token is unique across them: a gate may get 1 and the
  // next overlay drawer 2. RemoveHook can therefore search every list, and an unknown token
  // removes nothing.
  int token = nextHookToken_++;
  hooks.push_back({token, std::move(call)});
  return token;
}

int Presentation::AddPointerGate(std::function<bool()> blocksCanvases) {
  return AddHookTo(pointerGates_, std::move(blocksCanvases));
}

int Presentation::AddOverlayDrawer(std::function<void(render::DrawList&, float)> draw) {
  return AddHookTo(overlayDrawers_, std::move(draw));
}

int Presentation::AddSdlEventObserver(std::function<void(const SDL_Event&)> observe) {
  return AddHookTo(sdlEventObservers_, std::move(observe));
}

int Presentation::AddAfterDrawHook(std::function<void(render::RenderBackend&)> draw) {
  return AddHookTo(afterDrawHooks_, std::move(draw));
}

int Presentation::AddRendererLossHook(std::function<void()> lost) {
  return AddHookTo(rendererLossHooks_, std::move(lost));
}

void Presentation::RemoveHook(int token) {
  auto drop = [token](auto& hooks) { std::erase_if(hooks, [token](const auto& h) { return h.token == token; }); };
  drop(pointerGates_);
  drop(overlayDrawers_);
  drop(sdlEventObservers_);
  drop(afterDrawHooks_);
  drop(rendererLossHooks_);
}

bool Presentation::PointerGated() {
  // Every gate runs every frame: the layers do their own input handling in it.
  bool blocked = false;
  // The call stands left of ||; the other way round, one true answer would short-circuit the gates
  // after it.
  for (size_t i = 0; i < pointerGates_.size(); ++i) blocked = pointerGates_[i].call() || blocked;
  return blocked;
}

void Presentation::ObserveSdlEvent(const SDL_Event& e) {
  for (size_t i = 0; i < sdlEventObservers_.size(); ++i) sdlEventObservers_[i].call(e);
}

void Presentation::RunAfterDrawHooks() {
  for (size_t i = 0; i < afterDrawHooks_.size(); ++i) afterDrawHooks_[i].call(*backend_);
}

void Presentation::RunRendererLossHooks() {
  for (size_t i = 0; i < rendererLossHooks_.size(); ++i) rendererLossHooks_[i].call();
}

void Presentation::OnRender() {
  if (window_) {
    DrawFrame();
    WritePending();
    backend_->Present();
    return;
  }
  // Headless frames still lay out the canvases even when nothing is drawn. If no backend can be
  // made, the pending request stays for a later frame.
  ui::UpdateCanvases();
  if ((pendingScreenshot_ || options_.drawEveryFrame) && EnsureBackend()) {
    DrawFrame();
    WritePending();
  }
}

// Returns true when nothing is pending. The request and its quiet flag are cleared before the
// capture, so a failed picture is not tried again and quiet covers one picture only.
bool Presentation::WritePending() {
  if (!pendingScreenshot_) return true;
  std::string file = std::move(*pendingScreenshot_);
  pendingScreenshot_.reset();
  const bool quiet = std::exchange(pendingScreenshotQuiet_, false);
  SDL_Surface* shot = window_ ? CaptureAtScreenSize() : backend_->CaptureScreen();
  // Takes ownership of the surface and frees it whether or not saving worked. It captures only a
  // bool by value, so a worker thread can hold its own copy.
  auto write = [quiet](SDL_Surface* picture, const std::string& name) {
    const bool ok = picture && render::SavePng(picture, name);
    if (picture) SDL_FreeSurface(picture);
    if (ok && !quiet) log::Info(fmt::format("Screenshot: {}", name));
    return ok;
  };
#ifdef __EMSCRIPTEN__
  // No threads in a page: the picture is written in the frame that took it.
  pendingScreenshotInBackground_ = false;
#endif
  // A failed capture skips the worker and goes through the direct write below, which records the
  // failure.
  if (pendingScreenshotInBackground_ && shot) {
    pendingScreenshotInBackground_ = false;
    // Only finished writers are dropped: destroying a future from std::async blocks until its task
    // ends, which would stall the frame.
    std::erase_if(screenshotWriters_, [](const std::future<void>& f) {
      return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    screenshotWriters_.push_back(std::async(std::launch::async, [write, shot, file] { write(shot, file); }));
    lastScreenshotOk_ = true;
    return true;
  }
  pendingScreenshotInBackground_ = false;
  lastScreenshotOk_ = write(shot, file);
  return lastScreenshotOk_;
}

// A window shows the screen scaled to fit; the picture is the simulated screen at its own size, drawn
// once more by an offscreen renderer (the window's own layers, such as the debug panel, are not in it).
SDL_Surface* Presentation::CaptureAtScreenSize() {
  std::unique_ptr<render::RenderBackend> offscreen = render::SdlRenderBackend::Headless(options_.screenWidth, options_.screenHeight);
  if (!offscreen) return nullptr;
  // BuildDrawList reads the scale from backend_, so the offscreen one takes its place while the
  // list is built. Render is called directly instead of DrawFrame, which leaves the after-draw
  // hooks out. The second swap gives the window its backend back, and the temporary one dies on
  // return.
  std::swap(backend_, offscreen);
  BuildDrawList();
  backend_->Render(drawList_, ui::FrameBackground());
  SDL_Surface* shot = backend_->CaptureScreen();
  std::swap(backend_, offscreen);
  return shot;
}

void Presentation::RequestScreenshot(std::string file, bool quiet) {
  // A second request before the frame is drawn replaces the first.
  pendingScreenshot_ = std::move(file);
  pendingScreenshotQuiet_ = quiet;
}

// Draws at once, outside the Render phase, and does not present.
bool Presentation::SaveScreenshot(const std::string& file) {
  if (!EnsureBackend()) {
    lastScreenshotOk_ = false;
    return false;
  }
  pendingScreenshot_ = file;
  DrawFrame();
  return WritePending();
}

}  // namespace platform
