#include "bot/BotVisits.h"

#include "platform/app/LaunchOptions.h"

namespace bot {

std::optional<BotVisits> ParseBotVisits(std::string_view text) {
  BotVisits visits;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    bool* flag = word == "settings" ? &visits.settings : word == "map" ? &visits.map : nullptr;
    if (!flag || *flag) return std::nullopt;
    *flag = true;
    if (comma == std::string_view::npos) return visits;
    text.remove_prefix(comma + 1);
  }
}

std::string BotVisitsName(const BotVisits& visits) {
  if (visits.settings && visits.map) return "settings,map";
  if (visits.settings) return "settings";
  if (visits.map) return "map";
  return "";
}

void RegisterBotVisitFlag(platform::LaunchParser& parser, BotVisits& visits) {
  parser.Add({"--bot-visit", "settings,map", "the player bot also opens these screens once per level, by input",
              [&visits](const std::string& value) {
                auto parsed = ParseBotVisits(value);
                if (!parsed) return std::string("--bot-visit takes settings, map or settings,map");
                visits = *parsed;
                return std::string();
              }});
}

}  // namespace bot
