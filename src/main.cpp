// quobble: the desktop build's entry.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/app/Services.h"
#include "platform/core/App.h"
#include "platform/scenes/SceneManager.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::ParseResult parsed = platform::ParseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quobble: %s\n%s\n", parsed.error.c_str(), platform::LaunchUsage());
    return 2;
  }
  const platform::LaunchOptions& options = parsed.options;
  if (options.showHelp) {
    std::printf("%s\n\n%s", platform::LaunchUsage(), platform::LaunchHelp());
    return 0;
  }
  if (options.showVersion) {
    std::printf("quobble %s\n", QUOBBLE_VERSION);
    return 0;
  }

  platform::PlatformServices services(options);
  platform::App app;
  services.Attach(app);
  platform::SceneManager::EnsureActiveScene();
  const float dt = options.fixedDt.value_or(1.0f / 60.0f);
  const long long frames = options.frames.value_or(-1);
  for (long long frame = 0; (frames < 0 || frame < frames) && !app.quitRequested(); ++frame) app.Step(dt);
  return 0;
}
