#pragma once
// The screens the player bot also visits once per level, before it starts the level:
// `--bot-visit settings,map` (either word alone, too). In the settings it flips every switch and
// closes them; on the map it swipes both ways and closes it.
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class LaunchParser;
}

namespace bot {

struct BotVisits {
  bool settings = false;
  bool map = false;
  bool any() const { return settings || map; }
  bool operator==(const BotVisits&) const = default;
};

// "settings", "map", "settings,map", "map,settings"; nullopt for anything else (an empty word, an
// unknown one, or one named twice).
std::optional<BotVisits> ParseBotVisits(std::string_view text);
std::string BotVisitsName(const BotVisits& visits);
// Adds --bot-visit; the visits land in `visits`, which must outlive the parser's parses.
void RegisterBotVisitFlag(platform::LaunchParser& parser, BotVisits& visits);

}  // namespace bot
