// The game's flags on the engine's parser, and the names it gives the engine.
#include <gtest/gtest.h>

#include "ads/AdsMode.h"
#include "data/ConfigUrl.h"
#include "platform/sdk/AdMediation.h"
#include "wiring/ClientEnvironment.h"
#include "wiring/GameLaunch.h"

namespace {

// Checks the command line from text to effect: the parser made for the game fills the options
// object it was given, while the engine's own flags land in the parse result. Applying the options
// then carries them into process-wide settings for the environment, the config address and the
// simulated ads. The tests also pin the exact error texts, the help and the names the engine
// derives its files from.
TEST(GameLaunch, TheGamesFlagsParseBesideTheEnginesAndReachTheirSettings) {
  GameLaunchOptions game;
  const platform::LaunchParser parser = MakeGameLaunchParser(game);
  auto r = parser.Parse({"--headless", "--env", "development", "--config-url-prefix", "http://127.0.0.1:9/",
                         "--opened-from-notification", "", "--ads", "nofill"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(game.environment, Environment::EnvironmentType::Development);
  EXPECT_EQ(game.configUrlPrefix, "http://127.0.0.1:9/");
  EXPECT_EQ(game.openedFromNotification, "") << "an empty title is still a notification";
  EXPECT_EQ(game.ads, "nofill");

  ApplyGameLaunchOptions(game);
  EXPECT_EQ(ClientEnvironment::RunEnvironment(), Environment::EnvironmentType::Development);
  // The slash at the end of the given prefix is dropped when it is applied; the parsed option
  // above still has it.
  EXPECT_EQ(ConfigUrl::Prefix(), "http://127.0.0.1:9");
  EXPECT_EQ(platform::sdk::SimulatedAdNetwork().answer, platform::sdk::AdNetworkAnswer::NoFill);
  // These settings outlive the test, so they are put back for the tests that run after it in the
  // same process.
  ClientEnvironment::SetRunEnvironment(std::nullopt);
  ConfigUrl::SetPrefix("");
  Ads::ApplyAdsMode("fill");
}

TEST(GameLaunch, BadValuesOfTheGamesFlagsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A flag at the end of the line lacks its value, and so does one followed by another flag: the
  // second is not swallowed as text. An empty string does count as a value, which the address flag
  // then refuses by its own rule.
  const std::vector<Case> cases = {
      {{"--env", "staging"}, "--env takes local, development or production"},
      {{"--env"}, "--env needs a value"},
      {{"--ads", "always"}, "--ads takes fill, nofill, fail-display or editor"},
      {{"--config-url-prefix", ""}, "--config-url-prefix takes an address"},
      {{"--opened-from-notification"}, "--opened-from-notification needs a value"},
      {{"--config-url-prefix", "--offline"}, "--config-url-prefix needs a value"},
      {{"--bot"}, "unknown option --bot"},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so nothing parsed earlier carries over.
    GameLaunchOptions game;
    EXPECT_EQ(MakeGameLaunchParser(game).Parse(c.args).error, c.error) << c.args[0];
  }
}

TEST(GameLaunch, TheHelpAndTheNamesAreTheGames) {
  GameLaunchOptions game;
  const platform::LaunchParser parser = MakeGameLaunchParser(game);
  // A reverse search limited to position 0 finds the text only at the very start, so this is a
  // prefix check.
  EXPECT_EQ(parser.Usage().rfind("usage: quobble ", 0), 0u);
  for (const char* flag : {"--env local|development|production", "--config-url-prefix URL",
                           "--opened-from-notification TITLE", "--ads fill|nofill|fail-display|editor"}) {
    EXPECT_NE(parser.Help().find(flag), std::string::npos) << flag;
  }
  const platform::AppIdentity identity = GameIdentity();
  EXPECT_EQ(identity.LogFileName(), "quobble.log");
  EXPECT_EQ(identity.DataDirVariable(), "QUOBBLE_DATA_DIR");
  EXPECT_EQ(identity.displayName, "Quobble");
  EXPECT_EQ(identity.appIdentifier, "com.quobble.game");
}

}  // namespace
