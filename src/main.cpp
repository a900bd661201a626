// quobble: the desktop build's entry.
#include <cstdio>
#include <string>
#include <vector>

#include "ads/AdsMode.h"
#include "data/ConfigUrl.h"
#include "data/EnvironmentType.h"
#include "frame/ClientEnvironment.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Runner.h"
#include "platform/app/Services.h"
#include "platform/core/App.h"
#include "scenes/Scenes.h"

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
  if (options.environment) {
    auto environment = Environment::ParseEnvironmentType(*options.environment);
    if (!environment) {
      std::fprintf(stderr, "quobble: unknown environment \"%s\" (local, development or production)\n%s\n",
                   options.environment->c_str(), platform::LaunchUsage());
      return 2;
    }
    ClientEnvironment::SetRunEnvironment(environment);
  }
  if (options.configUrlPrefix) ConfigUrl::SetPrefix(*options.configUrlPrefix);
  if (options.ads && !Ads::ApplyAdsMode(*options.ads)) {
    std::fprintf(stderr, "quobble: unknown ads mode \"%s\" (fill, nofill, fail-display or editor)\n%s\n",
                 options.ads->c_str(), platform::LaunchUsage());
    return 2;
  }

  platform::PlatformServices services(options);
  return platform::RunApp(options, [&](platform::App& app) {
    services.Attach(app);
    scenes::SetUpGame(options.startScene);
  });
}
