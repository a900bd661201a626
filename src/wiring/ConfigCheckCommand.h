#pragma once
// `quobble --check-config FILE`: the operator's review of a configuration file, printed one line per
// problem ("error: <JSON path>: ..." lines, then "warning: ..." lines); exit code 0 when the game
// would take the file, 1 when it would refuse it or it cannot be read. A file with no error is also
// played: a careful simulated player runs its first episode, so a first episode too hard to earn two
// stars on is a warning.
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/AppIdentity.h"
#include "platform/app/LaunchOptions.h"

namespace sim {

struct CheckOptions {
  std::optional<std::string> file;  // --check-config FILE
  bool strict = false;              // --strict: a warning fails the check too
};

// Adds --check-config FILE and --strict; `options` outlives the parses.
void RegisterCheckConfigFlags(platform::LaunchParser& parser, CheckOptions& options);

int RunConfigCheck(const CheckOptions& options, const platform::AppIdentity& identity);

// The longest the test play may take, in wall-clock seconds: a first episode plays in a few.
inline constexpr int kTestPlaySeconds = 120;

// The mean stars per level of the game binary `game` played by the careful bot over the first
// episode of the configuration `text`, seeded; nullopt when the run failed, played no level or
// was not over within `seconds` (then the game is ended). A stop of the check (SIGINT, SIGTERM)
// ends the game too, and its folder is removed.
std::optional<double> CarefulFirstEpisodeStars(const std::string& game, std::string_view text, unsigned long long seed,
                                               int seconds = kTestPlaySeconds);

}  // namespace sim
