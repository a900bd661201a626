#include "platform/app/Runner.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <thread>

#include "platform/app/ScreenOverlays.h"
#include "platform/core/App.h"
#include "platform/log/Log.h"
#include "platform/scenes/SceneManager.h"
#include "platform/window/Presentation.h"

namespace platform {
namespace {

constexpr float kDefaultStep = 1.0f / 60.0f;

// A headless run asked to stop (Ctrl+C, a service manager's stop) ends as a close does, with the
// store flushed; a window gets these signals from SDL as a quit event.
volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) { stopSignalled = 1; }

// From the command line: --headless, --screen, --dpi, --safe-area.
PresentationOptions PresentationOptionsFrom(const LaunchOptions& launch, const AppIdentity& identity) {
  PresentationOptions o;
  o.headless = launch.headless;
  o.drawEveryFrame = launch.drawFrames;
  o.title = identity.displayName;
  if (launch.screenWidth && launch.screenHeight) {
    o.screenWidth = *launch.screenWidth;
    o.screenHeight = *launch.screenHeight;
  }
  if (launch.dpi) o.dpi = *launch.dpi;
  o.safeAreaTop = launch.safeAreaTop.value_or(0);
  o.safeAreaBottom = launch.safeAreaBottom.value_or(0);
  // The window keeps the phone's shape at half the reference size unless the screen is smaller.
  float fit = std::min(1.0f, std::min(540.0f / o.screenWidth, 960.0f / o.screenHeight));
  if (launch.screenWidth) {
    o.windowWidth = std::max(1, static_cast<int>(o.screenWidth * fit));
    o.windowHeight = std::max(1, static_cast<int>(o.screenHeight * fit));
  }
  return o;
}

}  // namespace

int RunApp(const LaunchOptions& options, const AppIdentity& identity, const std::function<void(RunContext&)>& setup) {
  App app;
  Presentation presentation(app, PresentationOptionsFrom(options, identity));
  ScreenOverlays overlays(presentation);
  SceneManager::EnsureActiveScene();
  RunContext run{app, presentation, overlays};
  if (setup) setup(run);
  if (options.startScene) {
    if (!SceneManager::IsRegistered(*options.startScene)) {
      log::Error(fmt::format("Runner: no scene named \"{}\"", *options.startScene));
      return 1;
    }
    SceneManager::LoadSceneNow(*options.startScene);
  }

  const bool headless = presentation.headless();
  const float step = options.fixedDt.value_or(kDefaultStep) > 0 ? options.fixedDt.value_or(kDefaultStep) : kDefaultStep;
  const long long frames = options.frames.value_or(-1);
  long long shotFrame = -1;
  if (options.screenshotFile) shotFrame = options.screenshotFrame.value_or(frames > 0 ? frames : 1);
  // A picture run needs no more frames than the picture's, in a window as headless.
  const long long lastFrame = frames > 0 ? frames : (shotFrame > 0 ? shotFrame : -1);
  // A window sleeps the rest of its frame; a headless run only when paced to the wall clock.
  const double windowPeriod = presentation.framePeriod();
  bool shotOk = true;

  if (headless) {
    stopSignalled = 0;
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
  }

  using Clock = std::chrono::steady_clock;
  auto previous = Clock::now();
  for (long long frame = 1; (lastFrame < 0 || frame <= lastFrame) && !app.quitRequested() && !stopSignalled; ++frame) {
    if (frame == shotFrame) presentation.RequestScreenshot(*options.screenshotFile);
    float dt = step;
    auto started = Clock::now();
    if (!headless) dt = std::chrono::duration<float>(started - previous).count();
    previous = started;
    app.Step(frame == 1 && !headless ? step : dt);
    if (frame == shotFrame) shotOk = presentation.lastScreenshotOk();
    if (headless && options.realtime) {
      std::this_thread::sleep_until(started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(step)));
    } else if (!headless && windowPeriod > 0) {
      // Presenting may or may not have waited for the display: sleep what is left of the frame.
      std::this_thread::sleep_until(started + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(windowPeriod)));
    }
  }
  if (headless) {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
  }
  if (options.screenshotFile && shotFrame > 0 && (lastFrame < 0 || shotFrame <= lastFrame) && !shotOk) {
    log::Error(fmt::format("Runner: the screenshot {} was not written", *options.screenshotFile));
    return 1;
  }
  if (options.screenshotFile && lastFrame > 0 && shotFrame > lastFrame) {
    log::Warning(fmt::format("Runner: --at-frame {} is after the last frame ({}); no screenshot", shotFrame, lastFrame));
  }
  return 0;
}

}  // namespace platform
