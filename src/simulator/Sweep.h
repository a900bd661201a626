#pragma once
// A sweep's values: "episodeConfigs[0].orderDuration=4:8:0.5" (from, to, step) or "...=4,6,8", one
// field of every episode ("episodeConfigs[*].orderDuration=..."), the player's skill ("skill=0,0.3,
// careful") or its way with ads ("ads=watch,never,noload"); and the configuration text with the
// values set.
#include <string>
#include <vector>

namespace simulator {

struct Vary {
  std::string path;                 // a JSON path into the configuration, or "skill" / "ads"
  std::vector<std::string> values;  // the points, in order, as text ("0.5", "careful")
};

// The settings of the players rather than of the configuration.
bool IsPlayerSetting(const std::string& path);
// The ads behaviours: the player watches the videos offered, never watches one, or no ad ever loads.
bool IsAdsBehaviour(const std::string& value);

// The error message, or empty. A configuration path must name a field the game reads.
std::string ParseVary(const std::string& text, Vary& vary);

// `text` (a configuration) with the value at each path set; false with `error` when the text is not
// JSON, a path names no field the game reads, or runs through a list too short. A field the file
// leaves out gets its default first; a number for a [min, max] pair sets both ends; "[*]" sets the
// field in every element of the list.
bool WithValues(const std::string& text, const std::vector<std::pair<std::string, double>>& values, std::string& out,
                std::string& error);

// The configuration's name for titles: its "version", else the file's name.
std::string ConfigName(const std::string& text, const std::string& file);
// The levels of the first `episodes` episodes by their "no" (all when episodes <= 0).
int LevelCount(const std::string& text, int episodes);

}  // namespace simulator
