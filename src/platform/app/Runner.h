#pragma once
// The frame loop of the desktop build.
//
//   int main(int argc, char** argv) {
//     ... parse the flags ...
//     return platform::RunApp(options, [](platform::App& app) { RegisterScenes(); ... });
//   }
//
// RunApp makes the App and the presentation (a window, or headless), calls setup, loads
// --start-scene when given, then steps frames until the app quits, the window closes or --frames
// have run:
// - headless: a fixed step (--fixed-dt, default 1/60 s), as fast as it goes, or paced to the wall
//   clock with --realtime; with --screenshot and no --frames the run ends after the picture;
// - windowed: real time (the App clamps long frames), paced by vsync.
// --screenshot FILE is written at --at-frame N (1 = the first frame), else at the last frame of
// --frames, else at the first frame. F12 in a window writes one into the data folder.
// Returns 0, or 1 when start-up failed (unknown start scene) or a requested screenshot could not be
// written.
#include <functional>

#include "platform/app/LaunchOptions.h"

namespace platform {

class App;

int RunApp(const LaunchOptions& options, const std::function<void(App&)>& setup);

}  // namespace platform
