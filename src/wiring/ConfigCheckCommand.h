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

// Adds --check-config FILE; `file` outlives the parses.
void RegisterCheckConfigFlag(platform::LaunchParser& parser, std::optional<std::string>& file);

int RunConfigCheck(const std::string& file, const platform::AppIdentity& identity);

// The mean stars per level of the game binary `game` played by the careful bot over the first
// episode of the configuration `text`, seeded; nullopt when the run failed or played no level.
std::optional<double> CarefulFirstEpisodeStars(const std::string& game, std::string_view text, unsigned long long seed);

}  // namespace sim
