#pragma once
// A sweep's values: "episodeConfigs[0].orderDuration=4:8:0.5" (from, to, step) or "...=4,6,8", and
// the configuration text with those values set.
#include <string>
#include <vector>

namespace simulator {

struct Vary {
  std::string path;            // a JSON path into the configuration
  std::vector<double> values;  // the points, in order
};

// The error message, or empty.
std::string ParseVary(const std::string& text, Vary& vary);

// `text` (a configuration) with the value at each path set; false with `error` when the text is not
// JSON or a path runs through something that is not an object or a list long enough.
bool WithValues(const std::string& text, const std::vector<std::pair<std::string, double>>& values, std::string& out,
                std::string& error);

// The configuration's name for titles: its "version", else the file's name.
std::string ConfigName(const std::string& text, const std::string& file);
// The levels of the first `episodes` episodes by their "no" (all when episodes <= 0).
int LevelCount(const std::string& text, int episodes);

}  // namespace simulator
