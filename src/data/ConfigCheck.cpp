/*
 * Reads configuration text into a record and gathers what is wrong with it as a list of paths and
 * messages. ReadConfiguration parses, stamps the digest and calls CheckConfigurationFully, which
 * passes one Checker by reference through the episode, notification and truck checks, so problems
 * pile up in the order found. The episode checks receive their JSON path prefix ready made, ending
 * in a dot. Values are reported, not corrected, and an empty list means the record passes.
 */
#include "data/ConfigCheck.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace Config {

namespace {

// Collects every problem, in the order the checks find them.
class Checker {
 public:
  void Fail(std::string path, std::string what) { problems.push_back(ConfigProblem{std::move(path), std::move(what)}); }
  template <class N>
  void AtLeast(const std::string& path, N value, N minimum) {
    if (value < minimum) Fail(path, fmt::format("must be at least {} (found {})", minimum, value));
  }
  // All three numbers share the type N, so callers write 0.0f beside float bounds; a mix of int
  // and float would not compile. The negated test also refuses NaN, for which both comparisons are
  // false.
  template <class N>
  void Within(const std::string& path, N value, N minimum, N maximum) {
    if (!(value >= minimum && value <= maximum))
      Fail(path, fmt::format("must be from {} to {} (found {})", minimum, maximum, value));
  }
  void Positive(const std::string& path, float value) {
    if (!(value > 0)) Fail(path, fmt::format("must be above 0 (found {})", value));
  }
  void NotNegative(const std::string& path, float value) {
    if (!(value >= 0)) Fail(path, fmt::format("must be 0 or more (found {})", value));
  }
  template <class N>
  void Ordered(const std::string& path, const std::vector<N>& pair) {
    // Reads two elements without looking at the size, so callers must make sure they are there.
    // Equal ends pass: [3, 3] is a fixed value.
    if (pair[0] > pair[1]) Fail(path, fmt::format("must be [min, max] with min <= max (found [{}, {}])", pair[0], pair[1]));
  }

  std::vector<ConfigProblem> problems;
};

// Letters, digits, "_" and "-": an id that names a file under the bundles' folder and nothing else.
bool IsPlainName(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id) {
    // Dots and slashes fail, so CheckEpisode does not look up an id such as "../a" as a bundle.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

void CheckIntervals(const EpisodeConfig& episode, const std::string& at, Checker& check) {
  // Arrays of another length fall back to the built-in defaults, which pass; only a stored array of
  // the right shape is looked at.
  if (const auto& customers = episode.storedNumCustomerInterval(); customers && customers->size() == 2) {
    check.Within(at + "numCustomerInterval[0]", (*customers)[0], 1, kMaxCustomersPerLevel);
    check.Within(at + "numCustomerInterval[1]", (*customers)[1], 1, kMaxCustomersPerLevel);
    check.Ordered(at + "numCustomerInterval", *customers);
  }
  const std::vector<float> ratio = episode.itemCustomerRatioInterval();
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string path = fmt::format("{}itemCustomerRatioInterval[{}]", at, i);
    // The lower bound is exclusive and the upper one inclusive, so Positive and a separate test
    // stand here instead of Within.
    check.Positive(path, ratio[i]);
    if (ratio[i] > static_cast<float>(kMaxItemsPerOrder))
      check.Fail(path, fmt::format("must be at most {} (found {})", kMaxItemsPerOrder, ratio[i]));
  }
  check.Ordered(at + "itemCustomerRatioInterval", ratio);

  const std::vector<std::vector<float>> stars = episode.starTresholdIntervals();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const std::string path = fmt::format("{}starTresholdIntervals[{}]", at, i);
    for (std::size_t j = 0; j < 2; ++j) {
      if (!(stars[i][j] >= 0 && stars[i][j] <= 1))
        check.Fail(fmt::format("{}[{}]", path, j), fmt::format("must be from 0 to 1 (found {})", stars[i][j]));
    }
    check.Ordered(path, stars[i]);
    // Each star's range lies above the one before, so the three drawn thresholds ascend.
    if (i > 0 && stars[i][0] < stars[i - 1][1]) {
      // Ranges may touch: after [0.2, 0.4] one starting at 0.4 passes, while one starting at 0.3
      // is reported because 0.3 < 0.4.
      check.Fail(path, fmt::format("must start at or above the end of the star before (found {} below {})",
                                   stars[i][0], stars[i - 1][1]));
    }
  }
}

void CheckEpisode(const EpisodeConfig& episode, const std::string& at, const BundleExists& bundleExists,
                  Checker& check) {
  if (!episode.hasId()) check.Fail(at + "id", "is required");
  // The bundle is looked up only for a plain name, so a malformed id does not bring a second
  // message from the lookup. An empty bundleExists skips the lookup altogether.
  if (!IsPlainName(episode.id())) {
    check.Fail(at + "id", "must be a plain name of letters, digits, '_' or '-'");
  } else if (bundleExists && !bundleExists(episode.id())) {
    check.Fail(at + "id", fmt::format("names no packaged episode (\"{}\")", episode.id()));
  }
  check.Within(at + "numLevels", episode.numLevels(), 1, kMaxLevelsPerEpisode);
  check.Within(at + "minUnlocked", episode.minUnlocked(), 1, kMaxItemsPerOrder);
  check.Within(at + "maxLockedOrderItem", episode.maxLockedOrderItem(), 0, kMaxItemsPerOrder);
  check.Within(at + "itemBasePrice", episode.itemBasePrice(), 0.0f, kMaxItemPrice);
  check.Within(at + "itemPriceIncrement", episode.itemPriceIncrement(), 0.0f, kMaxItemPrice);
  check.Within(at + "orderDuration", episode.orderDuration(), kMinOrderSeconds, kMaxOrderSeconds);
  check.NotNegative(at + "rewardedWatchPercentTreshold", episode.rewardedWatchPercentTreshold());
  check.AtLeast(at + "offerFrequency", episode.offerFrequency(), 1);
  CheckIntervals(episode, at, check);
}

// Both tables are indexed by the number of a FireTimeSettings value, so their order must follow
// that enum.
constexpr int kUnitSeconds[] = {1, 60, 3600};
constexpr const char* kUnitNames[] = {"seconds", "minutes", "hours"};

void CheckNotifications(const ConfigData& record, Checker& check) {
  if (!record.NotificationDatas) return;
  const std::size_t count = record.NotificationDatas->size();
  if (count > kMaxNotifications) {
    check.Fail("notification_data", fmt::format("must list at most {} notifications (found {})", kMaxNotifications, count));
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const NotificationData& notification = (*record.NotificationDatas)[i];
    const std::string at = fmt::format("notification_data[{}].", i);
    const int unit = static_cast<int>(notification.FireTimeSettings);
    check.Within(at + "fire_time_type", unit, 0, 2);
    check.AtLeast(at + "fire_delay", notification.FireDelay, 0);
    // Without this guard a unit outside the enum, already reported above, would index past the
    // tables.
    if (unit >= 0 && unit <= 2) {
      // The year is divided down to the unit, because multiplying the delay up could overflow an
      // int. The limits come to 31,536,000 seconds, 525,600 minutes or 8,760 hours.
      const int longest = static_cast<int>(kMaxNotificationDelaySeconds / kUnitSeconds[unit]);
      if (notification.FireDelay > longest)
        check.Fail(at + "fire_delay", fmt::format("must be at most {} {}, a year (found {})", longest,
                                                  kUnitNames[unit], notification.FireDelay));
    }
  }
}

// An absent range passes, as the pricing then uses its defaults. A stored one of another length is
// reported, unlike numCustomerInterval, which CheckIntervals passes over.
void CheckFactorRange(const std::optional<std::vector<float>>& range, const std::string& path, Checker& check) {
  if (!range) return;
  if (range->size() != 2) {
    check.Fail(path, fmt::format("must be [min, max] (found {} numbers)", range->size()));
    return;
  }
  for (std::size_t i = 0; i < 2; ++i)
    check.Within(fmt::format("{}[{}]", path, i), (*range)[i], 0.0f, TruckPricing::kMaxFactor);
  check.Ordered(path, *range);
}

void CheckTruck(const ConfigData& record, Checker& check) {
  if (!record.truck) return;
  CheckFactorRange(record.truck->cheapPriceFactor, "truck.cheapPriceFactor", check);
  CheckFactorRange(record.truck->dearPriceFactor, "truck.dearPriceFactor", check);
}

}  // namespace

std::string ConfigProblem::Describe() const { return path.empty() ? what : path + ": " + what; }

std::string DescribeProblems(const std::vector<ConfigProblem>& problems) {
  if (problems.empty()) return {};
  // The empty list has to be dealt with first, since size() is unsigned and would wrap. Three
  // problems give the first one's text and "(and 2 more problems)".
  const std::size_t more = problems.size() - 1;
  if (more == 0) return problems.front().Describe();
  return fmt::format("{} (and {} more problem{})", problems.front().Describe(), more, more == 1 ? "" : "s");
}

bool PackagedBundleExists(const std::string& episodeId) {
  return platform::AppResources().Resolve("EpisodePrefabs/" + episodeId, {".json"}).has_value();
}

std::vector<ConfigProblem> CheckConfigurationFully(const ConfigData& record, const platform::json::ReadReport& report,
                                                   const BundleExists& bundleExists) {
  Checker check;
  // After a failed read the record says nothing about the text, so the reader's error is the sole
  // problem, with an empty path that Describe leaves out.
  if (report.Failed()) {
    check.Fail("", report.error);
    return check.problems;
  }
  // Wrong types go in ahead of the range checks, so they are what CheckConfiguration and
  // DescribeProblems name first.
  for (const std::string& key : report.wrongKeys) check.Fail(key, "has the wrong JSON type");
  // A list of the wrong type reads as empty; that is said once, above.
  if (record.episodeConfigs.empty() && check.problems.empty())
    check.Fail("episodeConfigs", "must list at least one episode");
  // Past the limit the episodes are not walked one by one; the list itself is the problem, and the
  // notifications are still checked.
  if (record.episodeConfigs.size() > kMaxEpisodes) {
    check.Fail("episodeConfigs", fmt::format("must list at most {} episodes (found {})", kMaxEpisodes,
                                             record.episodeConfigs.size()));
    CheckNotifications(record, check);
    return check.problems;
  }
  std::set<int> positions;
  for (std::size_t i = 0; i < record.episodeConfigs.size(); ++i) {
    const EpisodeConfig& episode = record.episodeConfigs[i];
    const std::string at = fmt::format("episodeConfigs[{}].", i);
    CheckEpisode(episode, at, bundleExists, check);
    // insert reports false for a number already in the set: with positions 1, 2, 1 the third
    // episode is named, at episodeConfigs[2].no, and the first is not.
    if (!positions.insert(episode.no()).second)
      check.Fail(at + "no", fmt::format("is used by an earlier episode too (found {})", episode.no()));
  }
  CheckNotifications(record, check);
  CheckTruck(record, check);
  return check.problems;
}

std::optional<ConfigProblem> CheckConfiguration(const ConfigData& record, const platform::json::ReadReport& report,
                                                const BundleExists& bundleExists) {
  std::vector<ConfigProblem> problems = CheckConfigurationFully(record, report, bundleExists);
  if (problems.empty()) return std::nullopt;
  return std::move(problems.front());
}

CheckedConfiguration ReadConfiguration(std::string_view text, const BundleExists& bundleExists) {
  CheckedConfiguration checked;
  const platform::json::ReadReport report = platform::json::FromText(text, checked.record);
  checked.unreadable = report.Failed();
  // A failed read may have filled part of the record, so it goes back to its defaults. This must
  // come before the digest is set, or the reset would wipe it; an unreadable text thus keeps its
  // digest.
  if (checked.unreadable) checked.record = ConfigData();
  checked.record.digest = ConfigDigest(text);
  checked.problems = CheckConfigurationFully(checked.record, report, bundleExists);
  if (!checked.problems.empty()) checked.problem = checked.problems.front();
  return checked;
}

}  // namespace Config
