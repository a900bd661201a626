#pragma once
// Everything between the engine core and the player's eyes and fingers, hooked into an App's frame:
// the Input phase takes the window's events (or tests' synthetic ones), the PointerDispatch phase
// runs the canvas event system, and the Render phase lays out the canvases and, when a picture is
// wanted, draws the frame. Windowed runs draw every frame; headless runs draw only the frames a
// screenshot is asked for, on a software surface of the simulated screen's size.
//
//   platform::App app;
//   platform::Presentation presentation(app, {});       // headless 1080 x 1920
//   ... build a scene, step frames ...
//   presentation.SaveScreenshot("frame.png");
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/Window.h"

union SDL_Event;

struct SDL_Surface;

namespace platform {

class App;

struct PresentationOptions {
  bool headless = true;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 420;
  int safeAreaTop = 0;
  int safeAreaBottom = 0;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string title = "App";  // the window's; the runner passes the program's display name
  bool drawEveryFrame = false;  // headless: draw each frame as a window would (--draw-frames)
};

class Presentation {
 public:
  // Windowed options without a display fall back to headless, with one warning line.
  Presentation(App& app, PresentationOptions options);
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  static Presentation* current();

  bool headless() const { return !window_; }
  const PresentationOptions& options() const { return options_; }
  ui::EventSystem& eventSystem() { return events_; }
  window::Window* window() const { return window_.get(); }
  // The drawing backend: the window's, or the headless surface once a picture has been asked for.
  render::RenderBackend* backend() const { return backend_.get(); }
  // The seconds a window's frame should take: the display's refresh (60 Hz when it does not say),
  // at most 60 Hz when presenting does not wait for the refresh; 0 headless.
  double framePeriod() const;

  // Changes the simulated screen (device record, canvases and the headless surface follow).
  void SetScreen(int width, int height, int safeAreaTop = 0, int safeAreaBottom = 0);

  // Writes a PNG of the current frame as the player sees it (drawing it now when headless).
  bool SaveScreenshot(const std::string& file);
  // Writes a PNG at the end of this frame's drawing.
  // `quiet`: no log line for the picture (a film writes thousands).
  void RequestScreenshot(std::string file, bool quiet = false);
  // True once the last requested screenshot was written; false after a failure.
  bool lastScreenshotOk() const { return lastScreenshotOk_; }

  // Builds the draw list of the current state without drawing it (tests read it).
  const render::DrawList& BuildDrawList();
  const render::DrawList& drawList() const { return drawList_; }

  // The window was closed.
  bool quitRequested() const { return quitRequested_; }

  // Hooks for layers that sit above the canvases (the runner makes them: see app/ScreenOverlays.h). Each Add returns a token for RemoveHook; hooks of
  // a kind run in the order they were added.
  // Before the canvas event system takes this frame's pointer; when any answers true the canvases
  // get no pointer input this frame, and the frame's press and release read false to the
  // components that ask Input directly.
  int AddPointerGate(std::function<bool()> blocksCanvases);
  // At the end of building the draw list, so what it adds draws above everything. The float is the
  // output scale (output pixels per screen pixel).
  int AddOverlayDrawer(std::function<void(render::DrawList&, float)> draw);
  // Every raw SDL event the window takes, before the engine reads it.
  int AddSdlEventObserver(std::function<void(const SDL_Event&)> observe);
  // After the frame is drawn and before it is captured or presented, for layers that draw with the
  // backend's SDL_Renderer themselves.
  int AddAfterDrawHook(std::function<void(render::RenderBackend&)> draw);
  // Just before the backend's SDL_Renderer is destroyed or replaced (textures made on it die).
  int AddRendererLossHook(std::function<void()> lost);
  void RemoveHook(int token);

 private:
  void OnInput();
  void OnRender();
  bool EnsureBackend();
  void DrawFrame();
  bool WritePending();
  std::string F12File() const;
  bool PointerGated();
  void ObserveSdlEvent(const SDL_Event& e);
  void RunAfterDrawHooks();
  void RunRendererLossHooks();

  template <class F>
  struct Hook {
    int token;
    F call;
  };
  template <class F>
  int AddHookTo(std::vector<Hook<F>>& hooks, F call);

  App& app_;
  PresentationOptions options_;
  std::unique_ptr<window::Window> window_;
  SDL_Surface* CaptureAtScreenSize();
  std::unique_ptr<render::RenderBackend> backend_;
  ui::EventSystem events_;
  render::DrawList drawList_;
  std::optional<std::string> pendingScreenshot_;
  bool pendingScreenshotQuiet_ = false;
  bool pendingScreenshotInBackground_ = false;
  bool lastScreenshotOk_ = false;
  // F12's pictures are encoded on worker threads so the game does not stall; all are written before
  // the presentation goes.
  std::vector<std::future<void>> screenshotWriters_;
  bool quitRequested_ = false;
  int tokens_[3] = {0, 0, 0};
  int nextHookToken_ = 1;
  std::vector<Hook<std::function<bool()>>> pointerGates_;
  std::vector<Hook<std::function<void(render::DrawList&, float)>>> overlayDrawers_;
  std::vector<Hook<std::function<void(const SDL_Event&)>>> sdlEventObservers_;
  std::vector<Hook<std::function<void(render::RenderBackend&)>>> afterDrawHooks_;
  std::vector<Hook<std::function<void()>>> rendererLossHooks_;
};

}  // namespace platform
