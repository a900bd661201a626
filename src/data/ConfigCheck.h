#pragma once
// The check a configuration passes before the game takes it over: the text is JSON of the right
// types, the required keys are there, and the numbers make a playable game (counts within bounds,
// order durations of seconds to minutes, prices that keep money within what the game stores, counts
// and shows, intervals ordered, star thresholds ascending within [0, 1], an offer at most every
// level, episode ids that are plain names of packaged bundles, no two episodes at the same position).
// Every problem is reported with its JSON path, so a person can find it in the file; the game names
// the first.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigData.h"

namespace Config {

// The largest configuration file the game reads: the most a download may bring.
inline constexpr std::size_t kMaxConfigBytes = 4 * 1024 * 1024;

struct ConfigProblem {
  // Where, as a JSON path ("episodeConfigs[2].numLevels"); empty for the text as a whole.
  std::string path;
  std::string what;

  // "episodeConfigs[2].numLevels: must be at least 1 (found 0)".
  std::string Describe() const;
};

// The first problem as Describe gives it, and how many more there are: the game's refusal line.
std::string DescribeProblems(const std::vector<ConfigProblem>& problems);

// Whether the game packages the content bundle of an episode id.
using BundleExists = std::function<bool(const std::string& episodeId)>;
// The packaged resources' answer: "EpisodePrefabs/<id>" is there.
bool PackagedBundleExists(const std::string& episodeId);

// Every problem of a record read from JSON (its read report says which values had the wrong type),
// in the file's order; empty when it passes.
std::vector<ConfigProblem> CheckConfigurationFully(const ConfigData& record, const platform::json::ReadReport& report,
                                                   const BundleExists& bundleExists = PackagedBundleExists);
// The first of them, or nothing when it passes.
std::optional<ConfigProblem> CheckConfiguration(const ConfigData& record, const platform::json::ReadReport& report,
                                                const BundleExists& bundleExists = PackagedBundleExists);

struct CheckedConfiguration {
  // What the text held, as far as it could be read (defaults where it could not).
  ConfigData record;
  // The first problem; nothing when the record may be taken over.
  std::optional<ConfigProblem> problem;
  // Every problem, the first one first.
  std::vector<ConfigProblem> problems;
  // The text could not be read as a configuration at all (not JSON, too deep, not an object).
  bool unreadable = false;
};

// Reads `text` as a configuration and checks it.
CheckedConfiguration ReadConfiguration(std::string_view text, const BundleExists& bundleExists = PackagedBundleExists);

}  // namespace Config
