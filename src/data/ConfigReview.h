#pragma once
// An operator's review of a configuration file before it ships (`quobble --check-config FILE`):
// every problem the game's own check finds (each one, not only the first), and apart from them the
// warnings an operator should hear about even where the game would cope: an episode that can never
// offer a food, star thresholds that no level can reach, notifications that show nothing or come too
// late to matter, and a first episode on which a careful player cannot earn two stars.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigCheck.h"

namespace Config {

struct ConfigReview {
  std::vector<ConfigProblem> errors;    // the game refuses a downloaded file with any of these
  std::vector<ConfigProblem> warnings;  // the game plays it, poorly
  bool unreadable = false;              // not a configuration at all: the one error says why
};

// How many foods the packaged bundle of an episode holds; nullopt when it cannot be read.
using BundleFoodCount = std::function<std::optional<int>(const std::string& episodeId)>;
std::optional<int> PackagedBundleFoodCount(const std::string& episodeId);

// The mean stars per level of a careful simulated player over the first episode (the one with the
// lowest `no`) of the configuration text; nullopt when it could not be played. Left empty, that
// warning is not looked at.
using CarefulStarsProbe = std::function<std::optional<double>(std::string_view text)>;

ConfigReview ReviewConfiguration(std::string_view text, const BundleExists& bundleExists = PackagedBundleExists,
                                 const BundleFoodCount& foodCount = PackagedBundleFoodCount,
                                 const CarefulStarsProbe& carefulStars = {});

// The review as the checker prints it: "error: <path>: <what>" lines, then "warning: ..." lines.
std::string DescribeReview(const ConfigReview& review);

}  // namespace Config
