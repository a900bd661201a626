// quobble: the desktop build's entry.
#include "platform/app/BuildCommit.h"
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotVisits.h"
#include "bot/PlayerBot.h"
#include "data/GameConfigManager.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Runner.h"
#include "platform/app/Services.h"
#include "scenes/Scenes.h"
#include "wiring/ClientEnvironment.h"
#include "wiring/ConfigCheckCommand.h"
#include "wiring/DebugOptionsPanel.h"
#include "wiring/LevelRecorder.h"
#include "wiring/GameLaunch.h"

// The exit code is 2 for a command line that does not parse or combine, 1 when the platform
// services do not start and 0 after help or version; otherwise the config check or RunApp decides
// it.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  GameLaunchOptions game;
  std::optional<bot::BotStyle> botStyle;
  bot::BotVisits botVisits;
  platform::LaunchParser parser = MakeGameLaunchParser(game);
  bot::RegisterBotFlag(parser, botStyle);
  bot::RegisterBotVisitFlag(parser, botVisits);
  std::optional<float> botSkill;
  bot::RegisterBotSkillFlag(parser, botSkill);
  bool botWatchesVideos = true;
  bot::RegisterBotVideosFlag(parser, botWatchesVideos);
  sim::RecorderOptions recorder;
  sim::RegisterRecorderFlags(parser, recorder);
  sim::CheckOptions checkConfig;
  sim::RegisterCheckConfigFlags(parser, checkConfig);
  platform::ParseResult parsed = parser.Parse(args);
  // Rules across flags can be judged only once Parse has seen the whole line, and each check keeps
  // an error already found. A skill alone satisfies --bot-visit, because the start callback turns
  // it into a Careful bot.
  if (parsed.error.empty() && botVisits.any() && !botStyle && !botSkill) parsed.error = "--bot-visit needs --bot";
  if (parsed.error.empty() && checkConfig.strict && !checkConfig.file) parsed.error = "--strict needs --check-config";
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quobble: %s\n%s\n", parsed.error.c_str(), parser.Usage().c_str());
    return 2;
  }
  const platform::LaunchOptions& options = parsed.options;
  // Help, version and the config check all return before PlatformServices is constructed, so they
  // need none of the services.
  if (options.showHelp) {
    std::printf("%s\n\n%s", parser.Usage().c_str(), parser.Help().c_str());
    return 0;
  }
  if (options.showVersion) {
    std::printf("quobble %s (commit %s)\n", QUOBBLE_VERSION, std::string(platform::BuildCommit()).c_str());
    return 0;
  }
  if (checkConfig.file) return sim::RunConfigCheck(checkConfig, GameIdentity());
  ApplyGameLaunchOptions(game);

  const platform::AppIdentity identity = GameIdentity();
  platform::PlatformServices services(options, identity);
  if (!services.Started()) return 1;
  // The callback reads main's locals by reference, so it must not outlive this call.
  return platform::RunApp(options, identity, [&](platform::RunContext& run) {
    services.Attach(run.app);
    // Without its packaged configuration there is nothing to play: the run ends with one line.
    if (!Config::GameConfigManager::PackagedCopyCanStart(ClientEnvironment::RunEnvironment())) return;
    scenes::SetUpGame(options.startScene);
    RegisterDebugOptions();
    // This has to come before the Start line, which looks only at botStyle: a skill without a
    // style still gets a bot, and a style without a skill passes an empty botSkill on.
    if (botSkill && !botStyle) botStyle = bot::BotStyle::Careful;
    if (botStyle) bot::PlayerBot::Start(*botStyle, botSkill, botVisits, botWatchesVideos);
    if (recorder.Wanted()) {
      // The run's seed is copied in before Start, which receives the options as they are then.
      recorder.seed = options.seed;
      sim::LevelRecorder::Start(recorder);
    }
  });
}
