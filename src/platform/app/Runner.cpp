#include "platform/app/Runner.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web/WebPage.h"
#endif

#include "platform/app/ScreenOverlays.h"
#include "platform/app/StartFailure.h"
#include "platform/core/App.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/window/Presentation.h"

namespace platform {
namespace {

constexpr float kDefaultStep = 1.0f / 60.0f;

// A run asked to stop (Ctrl+C, a service manager's stop, the terminal closing, the quit key) ends as a
// close does, with the store flushed. A window gets SIGTERM and SIGINT from SDL as a quit event.
volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) { stopSignalled = 1; }

void CatchStopSignals(bool headless) {
  stopSignalled = 0;
  if (headless) {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
  }
  std::signal(SIGHUP, OnStopSignal);
  std::signal(SIGQUIT, OnStopSignal);
  // A closed pipe (a terminal or a reader gone) is an error of the write, not the end of the run.
  std::signal(SIGPIPE, SIG_IGN);
}

void ReleaseStopSignals(bool headless) {
  if (headless) {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
  }
  std::signal(SIGHUP, SIG_DFL);
  std::signal(SIGQUIT, SIG_DFL);
}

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

// Everything the frame loop uses, on the heap: in a browser RunApp returns to the page (its stack
// frame is given back) while the page keeps calling Frame.
struct FrameLoop {
  FrameLoop(const LaunchOptions& launch, const AppIdentity& identity)
      : options(launch),
        app(std::make_unique<App>()),
        presentation(std::make_unique<Presentation>(*app, PresentationOptionsFrom(launch, identity))),
        overlays(std::make_unique<ScreenOverlays>(*presentation)) {}

  // One frame; false once the run is over.
  bool Frame();
  // The run's exit status once it is over.
  int Finish();

  LaunchOptions options;
  // Made in this order, destroyed in the reverse one.
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
  std::unique_ptr<ScreenOverlays> overlays;

  bool headless = false;
  float step = kDefaultStep;
  long long shotFrame = -1;
  long long lastFrame = -1;
  double windowPeriod = 0;
  bool shotOk = true;
  // A film writes frame-NNNNNN.png into its folder; the frame numbers are the run's own, so frames of
  // two runs with the same seed and flags line up.
  long long filmEvery = 0, filmFrom = 1, filmWritten = 0, filmFailed = 0;
  std::filesystem::path filmDir;
  long long frame = 1;

  std::string FilmFile(long long n) const {
    if (filmEvery <= 0 || n < filmFrom || (n - filmFrom) % filmEvery != 0) return std::string();
    return (filmDir / fmt::format("frame-{:06}.png", n)).string();
  }
  std::chrono::steady_clock::time_point previous;
  // A run that cannot go on (platform/app/StartFailure.h): in a window its line on the screen.
  immediate::PanelHandle failurePanel;
  bool closeTapped = false;
  std::chrono::steady_clock::time_point failureShownAt;
};

bool FrameLoop::Frame() {
  using Clock = std::chrono::steady_clock;
  if (!((lastFrame < 0 || frame <= lastFrame) && !app->quitRequested() && !stopSignalled)) return false;
  if (const auto failure = RunFailure()) {
    if (headless || closeTapped || (failurePanel && Clock::now() - failureShownAt > std::chrono::minutes(1)))
      return false;
    if (!failurePanel) {
      failurePanel = ShowFailure(overlays->gui, *presentation, *failure, closeTapped);
      failureShownAt = Clock::now();
    }
  }
  const std::string filmed = FilmFile(frame);
  if (frame == shotFrame) {
    presentation->RequestScreenshot(*options.screenshotFile);
  } else if (!filmed.empty()) {
    presentation->RequestScreenshot(filmed, true);
  }
  float dt = step;
  auto started = Clock::now();
  if (!headless) dt = std::chrono::duration<float>(started - previous).count();
  previous = started;
  app->Step(frame == 1 && !headless ? step : dt);
  if (frame == shotFrame) shotOk = presentation->lastScreenshotOk();
  if (!filmed.empty()) {
    bool ok = presentation->lastScreenshotOk();
    if (ok && frame == shotFrame) {
      std::error_code error;
      ok = std::filesystem::copy_file(*options.screenshotFile, filmed, std::filesystem::copy_options::overwrite_existing,
                                      error);
    }
    ok ? ++filmWritten : ++filmFailed;
    if (!ok && filmFailed == 1) log::Error(fmt::format("Runner: the film frame {} was not written", filmed));
  }
#ifndef __EMSCRIPTEN__
  // The browser paces its own frames.
  if (headless && options.realtime) {
    std::this_thread::sleep_until(started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(step)));
  } else if (!headless && windowPeriod > 0) {
    // Presenting may or may not have waited for the display: sleep what is left of the frame.
    std::this_thread::sleep_until(started + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(windowPeriod)));
  }
#endif
  ++frame;
  return true;
}

int FrameLoop::Finish() {
  ReleaseStopSignals(headless);
  failurePanel.Reset();
  if (RunFailure()) return 1;
  if (filmEvery > 0) {
    log::Info(fmt::format("Runner: filmed {} frames into {}{}", filmWritten, filmDir.string(),
                          filmFailed ? fmt::format(" ({} not written)", filmFailed) : std::string()));
    if (filmFailed) return 1;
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

#ifdef __EMSCRIPTEN__
// How long the frames' own work took (the page's tests and anyone profiling read it).
struct FrameWork {
  double totalMs = 0;
  double longestMs = 0;
  long long frames = 0;
} frameWork;

// The page calls this once per animation frame. The loop owns itself: it ends with the run.
void BrowserFrame(void* state) {
  auto* loop = static_cast<FrameLoop*>(state);
  const double started = emscripten_get_now();
  const bool going = loop->Frame();
  const double ms = emscripten_get_now() - started;
  frameWork.totalMs += ms;
  frameWork.longestMs = std::max(frameWork.longestMs, ms);
  ++frameWork.frames;
  if (going) return;
  emscripten_cancel_main_loop();
  const int code = loop->Finish();
  delete loop;
  web::RunEnded();
  // The page learns how the run ended (and shows why, when it failed).
  emscripten_force_exit(code);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The frames' work since the last call: "frames,mean ms,longest ms"; the count starts again.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_frame_work() {
  static std::string answer;
  answer = fmt::format("{},{:.2f},{:.2f}", frameWork.frames, frameWork.frames ? frameWork.totalMs / frameWork.frames : 0.0,
                       frameWork.longestMs);
  frameWork = FrameWork{};
  return answer.c_str();
}
#endif

int RunApp(const LaunchOptions& options, const AppIdentity& identity, const std::function<void(RunContext&)>& setup) {
  auto loop = std::make_unique<FrameLoop>(options, identity);
  SceneManager::EnsureActiveScene();
#ifdef __EMSCRIPTEN__
  web::InstallHooks();
#endif
  RunContext run{*loop->app, *loop->presentation, *loop->overlays};
  if (setup) setup(run);
  if (options.startScene && !RunFailure()) {
    if (!SceneManager::IsRegistered(*options.startScene)) {
      log::Error(fmt::format("Runner: no scene named \"{}\"", *options.startScene));
      return 1;
    }
    SceneManager::LoadSceneNow(*options.startScene);
  }

  loop->headless = loop->presentation->headless();
  const float step = options.fixedDt.value_or(kDefaultStep) > 0 ? options.fixedDt.value_or(kDefaultStep) : kDefaultStep;
  loop->step = step;
  const long long frames = options.frames.value_or(-1);
  if (options.screenshotFile) loop->shotFrame = options.screenshotFrame.value_or(frames > 0 ? frames : 1);
  // A picture run needs no more frames than the picture's, in a window as headless.
  loop->lastFrame = frames > 0 ? frames : (loop->shotFrame > 0 ? loop->shotFrame : -1);
  // A window sleeps the rest of its frame; a headless run only when paced to the wall clock.
  loop->windowPeriod = loop->presentation->framePeriod();
  if (options.screenshotEvery && options.screenshotDir) {
    loop->filmEvery = *options.screenshotEvery;
    loop->filmFrom = options.screenshotFrom.value_or(1);
    loop->filmDir = *options.screenshotDir;
    std::error_code error;
    std::filesystem::create_directories(loop->filmDir, error);
    if (error || !std::filesystem::is_directory(loop->filmDir)) {
      log::Error(fmt::format("Runner: the film folder {} cannot be made ({})", loop->filmDir.string(),
                             error ? error.message() : "not a folder"));
      return 1;
    }
  }

  CatchStopSignals(loop->headless);
  loop->previous = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
  // The browser drives the frames from here on: this call does not come back. The loop's state is
  // on the heap, so nothing it uses lives in this stack frame.
  emscripten_set_main_loop_arg(BrowserFrame, loop.release(), 0, 1);
  return 0;
#else
  while (loop->Frame()) {
  }
  return loop->Finish();
#endif
}

}  // namespace platform
