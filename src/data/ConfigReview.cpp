/*
 * Turns a configuration text into a list of errors and a list of warnings. ReviewConfiguration
 * first has CollectErrors fill the typed record and gather the errors; the warning passes then
 * read that record, so they judge the values as the text gives them and not those of the mended
 * copy. The errors must be complete before the episode pass, which passes over an episode that has
 * one. Bundle lookup, food counts and simulated play are functions handed in by the caller, and
 * leaving one empty switches off the checks that depend on it.
 */
#include "data/ConfigReview.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <variant>

#include "data/ConfigSchema.h"
#include "platform/json/Json.h"
#include "platform/resources/Resources.h"

namespace Config {

namespace {

using platform::json::Json;

// The game's check stops at its first problem. To hear every one, each problem found is mended in a
// copy of the text (its key removed, so the default applies, or given a value that passes) and the
// copy is checked again, until it passes or a problem comes back unmended.
constexpr const char* kStandInId = "checker-stand-in";
// Ends the mending loop whatever the check reports. A round adds at most one error, so this also
// bounds how many errors that loop can list.
constexpr int kMaxRounds = 1000;

using PathStep = std::variant<std::string, std::size_t>;

// "episodeConfigs[2].starTresholdIntervals[1][0]" -> episodeConfigs, 2, starTresholdIntervals, 1, 0.
std::vector<PathStep> ParsePath(const std::string& path) {
  std::vector<PathStep> steps;
  std::string name;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '.' || c == '[') {
      if (!name.empty()) steps.emplace_back(std::move(name));
      // A moved-from string has no guaranteed content, so it is cleared before the next key is
      // gathered.
      name.clear();
      if (c == '[') {
        const std::size_t close = path.find(']', i);
        if (close == std::string::npos) return steps;
        // The leading "0" gives stoul a digit to read even for "[]" or "[*]", which become index 0
        // instead of throwing; "[12]" is read as "012", still decimal 12.
        steps.emplace_back(static_cast<std::size_t>(std::stoul("0" + path.substr(i + 1, close - i - 1))));
        i = close;
      }
    } else {
      name += c;
    }
  }
  if (!name.empty()) steps.emplace_back(std::move(name));
  return steps;
}

// Follows one step down the tree without ever creating a node: a missing key, an index past the
// end or a node of the wrong kind gives nullptr. A null input is passed on, so a chain of steps
// needs no check between them.
Json* Step(Json* at, const PathStep& step) {
  if (!at) return nullptr;
  if (const auto* key = std::get_if<std::string>(&step)) {
    if (!at->is_object() || !at->contains(*key)) return nullptr;
    return &(*at)[*key];
  }
  const std::size_t index = std::get<std::size_t>(step);
  if (!at->is_array() || index >= at->size()) return nullptr;
  return &(*at)[index];
}

// Mends the value a problem's path names; false when there is nothing left to mend there.
bool Mend(Json& document, const std::string& path, int& standInNumber) {
  // An empty path, as a problem of the whole file may have, names nothing that could be mended.
  const std::vector<PathStep> steps = ParsePath(path);
  if (steps.empty()) return false;
  if (steps.size() == 1 && std::get_if<std::string>(&steps[0]) && std::get<std::string>(steps[0]) == "episodeConfigs") {
    // No usable list: one stand-in episode lets the checks after the episodes run.
    document["episodeConfigs"] = Json::array({Json{{"id", kStandInId}, {"no", ++standInNumber}}});
    return true;
  }
  // The last key of an object along the path is what is mended: an interval is taken out whole.
  std::size_t keyAt = steps.size();
  // Walks back from the end to the last key. For episodeConfigs[0].starTresholdIntervals[1][0] the
  // steps are numbered 0 to 4 and the search stops at 2, so the whole starTresholdIntervals array
  // goes and not one number of it, which would leave a pair of the wrong shape.
  for (std::size_t i = steps.size(); i-- > 0;) {
    if (std::holds_alternative<std::string>(steps[i])) {
      keyAt = i;
      break;
    }
  }
  if (keyAt == steps.size()) return false;
  Json* parent = &document;
  // Stops one step short of the key, because erasing or replacing it needs the object that holds
  // it.
  for (std::size_t i = 0; i < keyAt && parent; ++i) parent = Step(parent, steps[i]);
  if (!parent || !parent->is_object()) return false;
  const std::string& key = std::get<std::string>(steps[keyAt]);
  // Position 2 is a key directly inside an episode: the list's name, the index, then the key. Only
  // there do "id" and "no" get a replacement value instead of being erased.
  const bool inEpisode = keyAt == 2 && std::get_if<std::string>(&steps[0]) &&
                         std::get<std::string>(steps[0]) == "episodeConfigs";
  if (inEpisode && key == "id") {
    if (parent->value("id", Json()) == Json(kStandInId)) return false;
    (*parent)["id"] = kStandInId;
    return true;
  }
  if (inEpisode && key == "no") {
    (*parent)["no"] = 1000000 + ++standInNumber;
    return true;
  }
  // The default already applies to an absent key, so erasing it would change nothing and the same
  // problem would return.
  if (!parent->contains(key)) return false;
  parent->erase(key);
  return true;
}

// Two problems are the same only if both path and wording match, so one key can be listed with two
// different faults. CollectErrors compares the list's size before and after the call to learn
// whether the problem was new.
void AddOnce(std::vector<ConfigProblem>& list, ConfigProblem problem) {
  for (const ConfigProblem& p : list)
    if (p.path == problem.path && p.what == problem.what) return;
  list.push_back(std::move(problem));
}

// Every error of the game's check, in the order the check meets them.
void CollectErrors(std::string_view text, const BundleExists& bundleExists, ConfigReview& review,
                   ConfigData& record) {
  platform::json::ReadReport report = platform::json::FromText(text, record);
  if (report.Failed()) {
    // ReviewConfiguration returns early on this flag. The record is reset as well, so no
    // half-filled values are left in it.
    review.unreadable = true;
    review.errors.push_back({"", report.error});
    record = ConfigData();
    return;
  }
  // The mending is done on this untyped tree, since a key can be taken out of it; the typed record
  // is left as first read, for the warnings.
  Json document;
  platform::json::ReadReport parsed;
  platform::json::ParseText(text, document, parsed);
  int standIns = 0;
  // Keys of the wrong type are all known from the first read, so they are listed and mended
  // together before the rounds begin.
  for (const std::string& key : report.wrongKeys) {
    AddOnce(review.errors, {key, "has the wrong JSON type"});
    Mend(document, key, standIns);
  }
  const BundleExists orStandIn = [&bundleExists](const std::string& id) {
    return id == kStandInId || !bundleExists || bundleExists(id);
  };
  for (int round = 0; round < kMaxRounds; ++round) {
    ConfigData mended;
    // Each round reads the mended tree again from text, so an erased key gets its default in the
    // same way as one that was never written.
    platform::json::ReadReport mendedReport = platform::json::FromText(document.dump(), mended);
    std::optional<ConfigProblem> problem = CheckConfiguration(mended, mendedReport, orStandIn);
    if (!problem) return;
    const std::size_t before = review.errors.size();
    AddOnce(review.errors, *problem);
    // A problem already listed means that the last mending did not help. This test matters most
    // for episodeConfigs, where Mend reports success however often it is asked.
    if (review.errors.size() == before || !Mend(document, problem->path, standIns)) return;
  }
}

// The "g" format drops trailing zeros and keeps six significant digits: 0.5 stays 0.5, and 11/12
// becomes 0.916667.
std::string Fraction(float value) { return fmt::format("{:g}", value); }

void EpisodeWarnings(const EpisodeConfig& episode, const std::string& at, const BundleFoodCount& foodCount,
                     std::vector<ConfigProblem>& warnings) {
  // With 3 levels and a frequency of 3 there are (3-1)/3 = 0 offers; with the default 15 levels
  // there are 14/3 = 4.
  const bool offers = !episode.offerIndexes().empty();
  if (!offers) {
    warnings.push_back({at + "offerFrequency",
                        fmt::format("the episode never offers a food: the truck comes after every {} levels and "
                                    "the episode has {}",
                                    episode.offerFrequency(), episode.numLevels())});
  }
  // Stays empty both without a counting function and for a bundle that cannot be read; the warning
  // below is then left out, not guessed.
  std::optional<int> foods = foodCount ? foodCount(episode.id()) : std::nullopt;
  if (offers && foods && *foods <= episode.minUnlocked()) {
    warnings.push_back({at + "minUnlocked",
                        fmt::format("every food of the bundle \"{}\" ({}) is unlocked from the start: the truck "
                                    "has nothing to offer",
                                    episode.id(), *foods)});
  }

  const std::vector<std::vector<float>> stars = episode.starTresholdIntervals();
  // Index [0][1] is the upper end of the first star's threshold range. At 0 or below, even a share
  // of nothing delivered reaches it.
  if (stars.size() == 3 && stars[0][1] <= 0) {
    warnings.push_back({at + "starTresholdIntervals[0]",
                        "a level that delivers nothing still earns a star: no level of the episode can be lost"});
  }
  // The level before each truck asks for at least one food still locked, which the player cannot
  // deliver: it can reach at most all but one of its foods.
  const bool locksBeforeTruck = offers && (!foods || *foods > episode.minUnlocked());
  // An unknown food count is taken as leaving some foods locked, so the reach of the stars is
  // still tested.
  if (locksBeforeTruck && stars.size() == 3) {
    const std::vector<int> customers = episode.numCustomerInterval();
    const std::vector<float> ratio = episode.itemCustomerRatioInterval();
    // The largest level gives the best chance, as one undeliverable food weighs least there. With
    // the defaults, 5 customers at 2.5 items make 12.5, which nearbyint rounds to the even 12 in
    // the usual rounding mode, so best is 1 - 1/12, about 0.917. The customer count is the floor
    // for ratios below 1.
    const int most = std::max(customers[1], static_cast<int>(std::nearbyint(ratio[1] * static_cast<float>(customers[1]))));
    const float best = most > 0 ? 1.0f - 1.0f / static_cast<float>(most) : 0.0f;
    for (std::size_t i = 0; i < stars.size(); ++i) {
      // Compares the lower end of the range: if even that is out of reach, no threshold drawn from
      // the range can be met.
      if (stars[i][0] > best) {
        warnings.push_back({fmt::format("{}starTresholdIntervals[{}]", at, i),
                            fmt::format("star {} needs at least {} of a level's foods, but the level before each "
                                        "truck asks for a locked food: at most {} of its foods can be delivered there",
                                        i + 1, Fraction(stars[i][0]), Fraction(best))});
        // One warning per episode is enough, for the first star out of reach.
        break;
      }
    }
  }
}

// Indexed by the numeric value of FireTimeSettings, so the order must match that enum: seconds,
// minutes, hours.
constexpr int kSecondsPerUnit[] = {1, 60, 3600};
constexpr long long kLongestUsefulDelaySeconds = 30LL * 24 * 3600;

void NotificationWarnings(const ConfigData& record, std::vector<ConfigProblem>& warnings) {
  if (!record.NotificationDatas) return;
  for (std::size_t i = 0; i < record.NotificationDatas->size(); ++i) {
    const NotificationData& notification = (*record.NotificationDatas)[i];
    const std::string at = fmt::format("notification_data[{}].", i);
    if (notification.Title.empty()) warnings.push_back({at + "title", "is empty: the notification shows no title"});
    if (notification.Body.empty()) warnings.push_back({at + "text", "is empty: the notification shows no text"});
    const int unit = static_cast<int>(notification.FireTimeSettings);
    // The range test on the unit guards the table lookup that follows.
    if (unit >= 0 && unit <= 2 && notification.FireDelay > 0) {
      // Widened before multiplying, since a large delay in hours can overflow an int. A delay of
      // 800 with unit 2 is 2,880,000 seconds, above the limit of 2,592,000, and is reported as 33
      // days because the division drops the rest.
      const long long seconds = static_cast<long long>(notification.FireDelay) * kSecondsPerUnit[unit];
      if (seconds > kLongestUsefulDelaySeconds) {
        warnings.push_back({at + "fire_delay", fmt::format("fires {} days after the game is left: later than a "
                                                           "player who left still remembers it",
                                                           seconds / (24 * 3600))});
      }
    }
  }
}

// What the game reads past without a word: keys it does not know (a misspelt key keeps its
// default), two episodes under one id (the saved progress tells episodes apart by id), a video
// threshold no player can reach, and foods that all pay nothing.
void FileWarnings(std::string_view text, const ConfigData& record, std::vector<ConfigProblem>& warnings) {
  // The text is parsed again as a plain tree because the typed record has no place for keys it
  // does not know.
  Json document;
  platform::json::ReadReport report;
  if (platform::json::ParseText(text, document, report)) {
    for (const std::string& path : UnknownKeys(document))
      warnings.push_back({path, "is not a key the game reads: it is ignored (misspelt?)"});
  }
  std::map<std::string, std::size_t> firstWithId;
  for (std::size_t i = 0; i < record.episodeConfigs.size(); ++i) {
    const EpisodeConfig& episode = record.episodeConfigs[i];
    const std::string at = fmt::format("episodeConfigs[{}].", i);
    // Episodes without an id all return the same empty string and would otherwise count as
    // duplicates of each other.
    if (episode.hasId()) {
      // emplace keeps the entry already there, so a third episode with the same id is also
      // reported against the first one.
      const auto [it, added] = firstWithId.emplace(episode.id(), i);
      if (!added)
        warnings.push_back({at + "id", fmt::format("\"{}\" is the id of episodeConfigs[{}] too: their saved progress "
                                                   "is one",
                                                   episode.id(), it->second)});
    }
    if (episode.rewardedWatchPercentTreshold() > 1)
      warnings.push_back({at + "rewardedWatchPercentTreshold",
                          fmt::format("is above 1 (found {}): no player watches that many videos between two trucks, "
                                      "so only the first offer is ever cheap",
                                      Fraction(episode.rewardedWatchPercentTreshold()))});
    if (episode.itemBasePrice() == 0 && episode.itemPriceIncrement() == 0)
      warnings.push_back({at + "itemBasePrice",
                          "and itemPriceIncrement are both 0: every food pays nothing, so the player never earns money"});
  }
}

}  // namespace

// Gives nullopt when the resource is missing, is not a JSON object or has no foodItems array. An
// empty array is a known count of 0, which callers can tell apart from "unknown".
std::optional<int> PackagedBundleFoodCount(const std::string& episodeId) {
  auto text = platform::AppResources().LoadText("EpisodePrefabs/" + episodeId);
  if (!text) return std::nullopt;
  Json bundle;
  platform::json::ReadReport report;
  if (!platform::json::ParseText(*text, bundle, report) || !bundle.is_object()) return std::nullopt;
  const Json foods = bundle.value("foodItems", Json());
  if (!foods.is_array()) return std::nullopt;
  return static_cast<int>(foods.size());
}

ConfigReview ReviewConfiguration(std::string_view text, const BundleExists& bundleExists,
                                 const BundleFoodCount& foodCount, const CarefulStarsProbe& carefulStars) {
  ConfigReview review;
  ConfigData record;
  CollectErrors(text, bundleExists, review, record);
  // The record is empty here, so the later passes would have nothing to judge.
  if (review.unreadable) return review;

  for (std::size_t i = 0; i < record.episodeConfigs.size(); ++i) {
    const EpisodeConfig& episode = record.episodeConfigs[i];
    // An episode with an error is told about once, by its error.
    const std::string at = fmt::format("episodeConfigs[{}].", i);
    // Looks for an error path that starts with this episode's prefix; the closing "]." keeps
    // episode 1 from matching errors of episode 10.
    const bool faulty = std::any_of(review.errors.begin(), review.errors.end(),
                                    [&at](const ConfigProblem& e) { return e.path.rfind(at, 0) == 0; });
    if (!faulty) EpisodeWarnings(episode, at, foodCount, review.warnings);
  }
  // Unlike the episode pass, these two run even when errors were found.
  NotificationWarnings(record, review.warnings);
  FileWarnings(text, record, review.warnings);

  // Playing the first episode is for a file the game would take.
  if (carefulStars && review.errors.empty() && !record.episodeConfigs.empty()) {
    // Finds the episode with the lowest number, which need not be the first in the list; on a tie
    // the earlier one stays.
    std::size_t first = 0;
    for (std::size_t i = 1; i < record.episodeConfigs.size(); ++i)
      if (record.episodeConfigs[i].no() < record.episodeConfigs[first].no()) first = i;
    const std::string at = fmt::format("episodeConfigs[{}]", first);
    // An empty result is itself worth a warning, unlike an empty probe, which skips the whole
    // block.
    if (std::optional<double> stars = carefulStars(text); !stars) {
      review.warnings.push_back({at, "the first episode could not be played by the simulated careful player"});
    } else if (*stars < 2.0) {
      review.warnings.push_back(
          {at, fmt::format("a careful player earns {:.2f} stars a level on the first episode; a new player needs 2",
                           *stars)});
    }
  }
  return review;
}

// Each problem takes one line ending in a newline, errors first; a review without problems gives
// an empty string.
std::string DescribeReview(const ConfigReview& review) {
  std::string out;
  for (const ConfigProblem& p : review.errors) out += "error: " + p.Describe() + "\n";
  for (const ConfigProblem& p : review.warnings) out += "warning: " + p.Describe() + "\n";
  return out;
}

}  // namespace Config
