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
#include <memory>
#include <optional>
#include <string>

#include "platform/app/LaunchOptions.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/Window.h"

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
  std::string title = "Quobble";

  // From the command line: --headless, --screen, --dpi, --safe-area.
  static PresentationOptions From(const LaunchOptions& launch);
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

  // Changes the simulated screen (device record, canvases and the headless surface follow).
  void SetScreen(int width, int height, int safeAreaTop = 0, int safeAreaBottom = 0);

  // Writes a PNG of the current frame as the player sees it (drawing it now when headless).
  bool SaveScreenshot(const std::string& file);
  // Writes a PNG at the end of this frame's drawing.
  void RequestScreenshot(std::string file);
  // True once the last requested screenshot was written; false after a failure.
  bool lastScreenshotOk() const { return lastScreenshotOk_; }

  // Builds the draw list of the current state without drawing it (tests read it).
  const render::DrawList& BuildDrawList();
  const render::DrawList& drawList() const { return drawList_; }

  // The window was closed.
  bool quitRequested() const { return quitRequested_; }

 private:
  void OnInput();
  void OnRender();
  bool EnsureBackend();
  void DrawFrame();
  bool WritePending();
  std::string F12File() const;

  App& app_;
  PresentationOptions options_;
  std::unique_ptr<window::Window> window_;
  std::unique_ptr<render::RenderBackend> backend_;
  ui::EventSystem events_;
  render::DrawList drawList_;
  std::optional<std::string> pendingScreenshot_;
  bool lastScreenshotOk_ = false;
  bool quitRequested_ = false;
  int tokens_[3] = {0, 0, 0};
};

}  // namespace platform
