#include "platform/app/Runner.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/ScreenOverlays.h"
#include "platform/app/StartFailure.h"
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

// The failure's line broken into lines of about `width` characters at spaces.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// In a window the run's failure stays on the screen, above everything and taking every touch,
// until the window is closed, Close is tapped or a minute has gone by.
immediate::PanelHandle ShowFailure(immediate::Gui& gui, const Presentation& presentation, const std::string& line,
                                   bool& closeTapped) {
  const float w = static_cast<float>(presentation.options().screenWidth);
  const float h = static_cast<float>(presentation.options().screenHeight);
  return gui.AddPanel(
      [w, h, lines = Wrapped(line, 40), &closeTapped](immediate::Gui& g) {
        g.Box({0, 0, w, h}, Color(0.05f, 0.05f, 0.07f, 0.96f));
        g.Label({0, h * 0.70f, w, 80}, "The game cannot go on", 56);
        float y = h * 0.62f;
        for (const std::string& text : lines) {
          g.Label({w * 0.06f, y, w * 0.88f, 52}, text, 36);
          y -= 56;
        }
        if (g.Button({w * 0.3f, h * 0.2f, w * 0.4f, 110}, "Close")) closeTapped = true;
      },
      {.modal = true, .order = 1000});
}

}  // namespace

int RunApp(const LaunchOptions& options, const AppIdentity& identity, const std::function<void(RunContext&)>& setup) {
  App app;
  Presentation presentation(app, PresentationOptionsFrom(options, identity));
  ScreenOverlays overlays(presentation);
  SceneManager::EnsureActiveScene();
  RunContext run{app, presentation, overlays};
  if (setup) setup(run);
  if (options.startScene && !RunFailure()) {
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
  immediate::PanelHandle failurePanel;
  bool closeTapped = false;
  Clock::time_point failureShownAt;
  for (long long frame = 1; (lastFrame < 0 || frame <= lastFrame) && !app.quitRequested() && !stopSignalled; ++frame) {
    if (const auto failure = RunFailure()) {
      if (headless || closeTapped || (failurePanel && Clock::now() - failureShownAt > std::chrono::minutes(1))) break;
      if (!failurePanel) {
        failurePanel = ShowFailure(overlays.gui, presentation, *failure, closeTapped);
        failureShownAt = Clock::now();
      }
    }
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
  if (RunFailure()) return 1;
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
