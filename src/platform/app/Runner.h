#pragma once
// The frame loop of the desktop build.
//
//   int main(int argc, char** argv) {
//     ... parse the flags ...
//     return platform::RunApp(options, identity, [](platform::RunContext& run) { RegisterScenes(); ... });
//   }
//
// RunApp makes the App, the presentation (a window titled with the identity's display name, or
// headless) and the layers above its canvases (the debug panel and the immediate-mode layer), hands
// them to setup, loads --start-scene when given, then steps frames until the app quits, the window
// closes or --frames have run:
// - headless: a fixed step (--fixed-dt, default 1/60 s), as fast as it goes, or paced to the wall
//   clock with --realtime; with --screenshot and no --frames the run ends after the picture;
// - windowed: real time (the App clamps long frames), paced by vsync.
// --screenshot FILE is written at --at-frame N (1 = the first frame), else at the last frame of
// --frames, else at the first frame. F12 in a window writes one into the data folder.
// Returns 0, or 1 when start-up failed (unknown start scene) or a requested screenshot could not be
// written.
#include <functional>

#include "platform/app/AppIdentity.h"
#include "platform/app/LaunchOptions.h"

namespace platform {

class App;
class Presentation;
struct ScreenOverlays;

// What the runner made for this run; alive until RunApp returns.
struct RunContext {
  App& app;
  Presentation& presentation;
  ScreenOverlays& overlays;
};

int RunApp(const LaunchOptions& options, const AppIdentity& identity,
           const std::function<void(RunContext&)>& setup);

}  // namespace platform
