#pragma once
// The game's side of the command line and of the engine's names: the flags only the game reads,
// registered on the engine's parser, and the names the engine gives the data folder, the log, the
// window and the device.
//
//   GameLaunchOptions game;
//   platform::LaunchParser parser = MakeGameLaunchParser(game);
//   platform::ParseResult parsed = parser.Parse(args);
//   ApplyGameLaunchOptions(game);
#include <optional>
#include <string>

#include "data/EnvironmentType.h"
#include "platform/app/AppIdentity.h"
#include "platform/app/LaunchOptions.h"

struct GameLaunchOptions {
  std::optional<Environment::EnvironmentType> environment;  // --env
  std::optional<std::string> configUrlPrefix;                // --config-url-prefix
  std::optional<std::string> openedFromNotification;         // --opened-from-notification TITLE
  std::optional<std::string> ads;                            // --ads fill|nofill|fail-display|editor
  std::optional<std::string> configFile;                     // --config FILE
  bool analyticsSdkAvailable = true;                         // --analytics-sdk available|unavailable
};

// "quobble" for files and folders, "Quobble" on the window, the app's store identifier, and the
// QUOBBLE_ prefix of the environment variables.
platform::AppIdentity GameIdentity();

// Adds --env, --config-url-prefix, --opened-from-notification, --analytics-sdk and --ads; what they say lands in
// `options`, which must outlive the parser's parses.
void RegisterGameFlags(platform::LaunchParser& parser, GameLaunchOptions& options);
// A parser for the program "quobble" with the engine's flags and the game's.
platform::LaunchParser MakeGameLaunchParser(GameLaunchOptions& options);

// Hands the run's settings to the services that read them at start: the environment, the
// configuration host and how rewarded ads answer.
void ApplyGameLaunchOptions(const GameLaunchOptions& options);
