// quobble-demo: the engine's demo screen on its own, with the engine's flags.
#include <cstdio>
#include <string>
#include <vector>

#include "demo/DemoScene.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Runner.h"
#include "platform/app/Services.h"
#include "platform/core/SceneManager.h"

int main(int argc, char** argv) {
  // Drops the program name, leaving just the arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  const platform::LaunchParser parser("quobble-demo");
  platform::ParseResult parsed = parser.Parse(args);
  // A bad command line goes to stderr with exit code 2; help and version go to stdout with 0.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quobble-demo: %s\n%s\n", parsed.error.c_str(), parser.Usage().c_str());
    return 2;
  }
  platform::LaunchOptions& options = parsed.options;
  if (options.showHelp) {
    std::printf("%s\n\n%s", parser.Usage().c_str(), parser.Help().c_str());
    return 0;
  }
  if (options.showVersion) {
    std::printf("quobble-demo %s\n", QUOBBLE_VERSION);
    return 0;
  }
  // Only a default: a start scene given on the command line wins.
  if (!options.startScene) options.startScene = demo::kDemoSceneName;

  platform::AppIdentity identity;
  identity.name = "quobble-demo";
  identity.displayName = "Quobble engine demo";
  identity.appIdentifier = "com.quobble.demo";
  identity.environmentPrefix = "QUOBBLE_DEMO";
  // Declared before RunApp is called, so the services outlive the run whose callback refers to
  // them.
  platform::PlatformServices services(options, identity);
  if (!services.Started()) return 1;
  // The callback attaches the services to the app and registers the scene that startScene names by
  // default.
  return platform::RunApp(options, identity, [&](platform::RunContext& run) {
    services.Attach(run.app);
    demo::RegisterDemoScene();
  });
}
