/*
 * Turns the game's command-line flags into settings for its services. Each flag has a handler that
 * checks the value and stores it in the options; it returns an empty string when it accepts the
 * value and an error text when it does not. Parsing touches no service: ApplyGameLaunchOptions
 * passes the values on, so it has to run after the parse and before the services start.
 */
#include "wiring/GameLaunch.h"

#include "ads/AdsMode.h"
#include "data/ConfigUrl.h"
#include "data/Constants.h"
#include "data/GameConfigManager.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/LocalNotifications.h"
#include "wiring/ClientEnvironment.h"

platform::AppIdentity GameIdentity() {
  platform::AppIdentity identity;
  identity.name = Constants::DefaultApkName;
  identity.displayName = Constants::AppName;
  identity.appIdentifier = Constants::ApplicationIdentifier;
  identity.environmentPrefix = "QUOBBLE";
  return identity;
}

void RegisterGameFlags(platform::LaunchParser& parser, GameLaunchOptions& options) {
  parser.Add({"--env", "local|development|production", "which configuration the game uses",
              [&options](const std::string& value) {
                // The result is stored before it is tested: an unknown word leaves the optional
                // empty, and that is what produces the error text.
                options.environment = Environment::ParseEnvironmentType(value);
                return options.environment ? std::string() : std::string("--env takes local, development or production");
              }});
  parser.Add({"--config-url-prefix", "URL", "the configuration host's base address", [&options](const std::string& value) {
                if (value.empty()) return std::string("--config-url-prefix takes an address");
                options.configUrlPrefix = value;
                return std::string();
              }});
  parser.Add({"--config", "FILE", "play this configuration file (no request is sent)", [&options](const std::string& value) {
                if (value.empty()) return std::string("--config takes a file");
                // The file is not opened here, so a path that does not exist still passes the
                // parser.
                options.configFile = value;
                return std::string();
              }});
  parser.Add({"--opened-from-notification", "TITLE", "start as if a notification with this title was tapped",
              [&options](const std::string& value) {
                // An empty title is accepted, unlike the empty address and file above. It leaves
                // the optional set, which differs from the flag not being given.
                options.openedFromNotification = value;
                return std::string();
              }});
  parser.Add({"--analytics-sdk", "available|unavailable",
              "whether the analytics SDK becomes usable (default available); unavailable keeps every event queued",
              [&options](const std::string& value) {
                if (value != "available" && value != "unavailable")
                  return std::string("--analytics-sdk takes available or unavailable");
                // The test above leaves two words, so the comparison gives true for "available"
                // and false for "unavailable".
                options.analyticsSdkAvailable = value == "available";
                return std::string();
              }});
  parser.Add({"--ads", "fill|nofill|fail-display|editor",
              "rewarded ads: the simulated network fills (default), has no ad or fails every show; "
              "editor: a Complete/Skip overlay in place of the SDK",
              [&options](const std::string& value) {
                // The mode is kept as text and interpreted by ApplyAdsMode later; a new mode has
                // to be let through here too.
                if (value != "fill" && value != "nofill" && value != "fail-display" && value != "editor")
                  return std::string("--ads takes fill, nofill, fail-display or editor");
                options.ads = value;
                return std::string();
              }});
}

// The handlers in the returned parser refer to the caller's `options`, not to a copy, so the
// results appear in that object.
platform::LaunchParser MakeGameLaunchParser(GameLaunchOptions& options) {
  platform::LaunchParser parser(Constants::DefaultApkName);
  RegisterGameFlags(parser, options);
  return parser;
}

void ApplyGameLaunchOptions(const GameLaunchOptions& options) {
  // A flag that was not given makes no call, which leaves that service's own default in force.
  if (options.environment) ClientEnvironment::SetRunEnvironment(options.environment);
  if (options.configUrlPrefix) ConfigUrl::SetPrefix(*options.configUrlPrefix);
  if (options.ads) Ads::ApplyAdsMode(*options.ads);
  if (options.configFile) Config::GameConfigManager::SetConfigFile(*options.configFile);
  // Starts from the current options and replaces just `available`, so the other analytics settings
  // survive. Unlike the settings above, this one is written even when its flag was not given, and
  // so is the notification title below.
  platform::sdk::FileAnalyticsOptions analytics = platform::sdk::AnalyticsSdkOptions();
  analytics.available = options.analyticsSdkAvailable;
  platform::sdk::ConfigureAnalyticsSdk(analytics);
  platform::sdk::ConfigureLocalNotifications(options.openedFromNotification);
}
