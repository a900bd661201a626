/*
 * Reads a sweep's PATH=VALUES argument into points and later writes such points into a
 * configuration's JSON. ParseVary checks the path against the schema and has Values expand the
 * range or list; the points stay text, because skill and ads also take words. WithValues receives
 * numbers, has Expand turn a starred path into one path per list element, and sets each with
 * SetAt. ConfigName and LevelCount parse the configuration text afresh. Parsing does not throw, so
 * the functions test the type of what they got.
 */
#include "simulator/Sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/ConfigSchema.h"
#include "simulator/Play.h"

namespace simulator {

namespace {

using Json = platform::json::Json;

// Accepts only text that is a finite number to its last character: "4x", "inf" and empty text
// fail. `out` is written even then, so test the result first.
bool Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// The last argument turns exceptions off: bad text yields a discarded value, which is neither an
// object nor an array.
Json Parse(const std::string& text) { return Json::parse(text, nullptr, false); }

}  // namespace

bool IsPlayerSetting(const std::string& path) { return path == "skill" || path == "ads"; }

bool IsAdsBehaviour(const std::string& value) { return value == "watch" || value == "never" || value == "noload"; }

namespace {

// Six significant digits hide binary rounding: 3 * 0.1 reads 0.3.
std::string ValueText(double v) { return fmt::format("{:g}", v); }

// A number, a yes/no (0 or 1) or a [min, max] pair: what a sweep can set.
bool Settable(const Json* node) {
  if (!node) return false;
  if (node->is_number() || node->is_boolean()) return true;
  return node->is_array() && node->size() == 2 && (*node)[0].is_number() && (*node)[1].is_number();
}

// Every value of the list or range as text; the error message, or empty.
std::string Values(const std::string& range, bool numbersOnly, std::vector<std::string>& out) {
  // Exactly two colons make a range; other text is taken as a comma list.
  if (std::count(range.begin(), range.end(), ':') == 2) {
    const std::size_t a = range.find(':'), b = range.find(':', a + 1);
    double from, to, step;
    // "bad" is a marker that ParseVary replaces with its usage text; other messages are passed on
    // as they are.
    if (!Number(range.substr(0, a), from) || !Number(range.substr(a + 1, b - a - 1), to) ||
        !Number(range.substr(b + 1), step) || step <= 0 || to < from)
      return "bad";
    if ((to - from) / step > 1000) return "--vary gives more than 1000 points";
    // Multiplying instead of adding up keeps rounding errors from growing, and the slack keeps the
    // end: 4:8:0.5 gives nine values, 4 to 8. An end off the grid is left out: 0:1:0.4 stops at
    // 0.8.
    for (int i = 0; from + i * step <= to + step * 1e-6; ++i) out.push_back(ValueText(from + i * step));
    return {};
  }
  std::size_t start = 0;
  // `start` may equal the size, so a trailing comma yields an empty last value and "4,6," is
  // refused, as is empty text.
  while (start <= range.size()) {
    const std::size_t comma = std::min(range.find(',', start), range.size());
    const std::string value = range.substr(start, comma - start);
    double number;
    if (value.empty() || (numbersOnly && !Number(value, number))) return "bad";
    out.push_back(value);
    start = comma + 1;
  }
  return out.empty() ? "bad" : std::string();
}

// "episodeConfigs[*].x" -> the path for each index of the list in `document`.
std::vector<std::string> Expand(const Json& document, const std::string& path) {
  // With two elements, "episodeConfigs[*].x" gives "episodeConfigs[0].x" and
  // "episodeConfigs[1].x". A missing or empty list gives no path, which WithValues treats as an
  // error.
  const std::size_t star = path.find("[*]");
  if (star == std::string::npos) return {path};
  std::vector<std::string> out;
  const Json* list = nullptr;
  // Only a top-level list may be starred ("episodeConfigs[*]", "notification_data[*]").
  const std::string key = path.substr(0, star);
  if (document.is_object() && document.contains(key)) list = &document[key];
  if (!list || !list->is_array()) return {};
  for (std::size_t i = 0; i < list->size(); ++i)
    for (const std::string& rest : Expand(document, path.substr(star + 3)))
      out.push_back(fmt::format("{}[{}]{}", key, i, rest));
  return out;
}

// Sets `value` at `path`, giving a left-out key the schema's default first.
bool SetAt(Json& document, const std::string& path, double value) {
  // `at` is the node reached, `name` the key being collected and `walked` the path so far, for
  // schema lookups. A failure can leave defaults already filled in; WithValues then gives up its
  // copy.
  Json* at = &document;
  std::string name, walked;
  auto key = [&]() {
    // Nothing is pending right after a bracket, as at the dot in "a[0].b".
    if (name.empty()) return true;
    if (!at->is_object()) return false;
    walked += (walked.empty() ? "" : ".") + name;
    // An explicit null counts as left out.
    if (!at->contains(name) || (*at)[name].is_null()) {
      const Json* fallback = Config::SchemaAt(walked);
      if (!fallback) return false;
      (*at)[name] = *fallback;
    }
    at = &(*at)[name];
    name.clear();
    return true;
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '.') {
      if (!key()) return false;
    } else if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      double index;
      // key() must run first, so that `at` is the list named before the bracket.
      if (!key() || close == std::string::npos || !Number(path.substr(i + 1, close - i - 1), index) || index < 0)
        return false;
      if (!at->is_array() || static_cast<std::size_t>(index) >= at->size()) return false;
      walked += path.substr(i, close - i + 1);
      at = &(*at)[static_cast<std::size_t>(index)];
      i = close;
    } else {
      name += path[i];
    }
  }
  if (!key()) return false;
  // A target that is already a float stays one: 4 replaces 6 as an integer but 6.5 as a float. The
  // 1e15 limit keeps the cast within range.
  auto put = [value](Json& target) {
    // Whole numbers stay integers, so integer keys read back as they should.
    if (std::floor(value) == value && std::fabs(value) < 1e15 && !target.is_number_float()) {
      target = static_cast<long long>(value);
    } else {
      target = value;
    }
  };
  // A [min, max] pair given one number is that number at both ends.
  if (at->is_array() && at->size() == 2 && (*at)[0].is_number() && (*at)[1].is_number()) {
    put((*at)[0]);
    put((*at)[1]);
    return true;
  }
  if (at->is_boolean()) {
    *at = value != 0;
    return true;
  }
  // Null is accepted because a schema default may itself be null.
  if (!at->is_number() && !at->is_null()) return false;
  put(*at);
  return true;
}

}  // namespace

std::string ParseVary(const std::string& text, Vary& vary) {
  const std::size_t equals = text.find('=');
  const std::string usage =
      "--vary takes PATH=FROM:TO:STEP or PATH=A,B,C, e.g. episodeConfigs[0].orderDuration=4:8:0.5, skill=0,0.5,careful "
      "or ads=watch,never,noload";
  if (equals == std::string::npos || equals == 0) return usage;
  vary.path = text.substr(0, equals);
  vary.values.clear();
  // Player settings are not part of the configuration, so they skip the schema and may be words.
  const bool player = IsPlayerSetting(vary.path);
  if (!player && !Config::SchemaAt(vary.path))
    return fmt::format("--vary {}: the game reads no such field (the fields are those of --check-config's file format)",
                       vary.path);
  if (!player && !Settable(Config::SchemaAt(vary.path)))
    return fmt::format("--vary {}: not a number, a yes/no or a [min, max] pair", vary.path);
  const std::string error = Values(text.substr(equals + 1), !player, vary.values);
  if (!error.empty()) return error == "bad" ? usage : error;
  // Values lets any text through for player settings, so the words and the skill's range are
  // checked here, point by point.
  for (const std::string& value : vary.values) {
    if (vary.path == "skill" && !CheckSkill(value).empty()) return "--vary skill: " + CheckSkill(value) + " (found " + value + ")";
    if (vary.path == "ads" && !IsAdsBehaviour(value))
      return "--vary ads takes watch, never or noload (found " + value + ")";
  }
  return {};
}

// Values are set in order, so where two paths meet the later wins. `out` is written only on
// success.
bool WithValues(const std::string& text, const std::vector<std::pair<std::string, double>>& values, std::string& out,
                std::string& error) {
  Json document = Parse(text);
  if (document.is_discarded() || !document.is_object()) {
    error = "the configuration is not a JSON object";
    return false;
  }
  for (const auto& [path, value] : values) {
    const std::vector<std::string> paths = Expand(document, path);
    // SetAt asks the schema only about absent keys; this lookup also refuses a field that the file
    // has but the schema does not.
    bool ok = !paths.empty() && Config::SchemaAt(path);
    for (const std::string& one : paths) ok = ok && SetAt(document, one, value);
    if (!ok) {
      error = fmt::format("{} does not lead to a value of the configuration", path);
      return false;
    }
  }
  out = document.dump(2);
  return true;
}

std::string ConfigName(const std::string& text, const std::string& file) {
  const Json document = Parse(text);
  if (document.is_object() && document.contains("version") && document["version"].is_string())
    return document["version"].get<std::string>();
  return std::filesystem::path(file).filename().string();
}

int LevelCount(const std::string& text, int episodes) {
  const Json document = Parse(text);
  if (!document.is_object() || !document.contains("episodeConfigs") || !document["episodeConfigs"].is_array()) return 0;
  std::vector<std::pair<int, int>> byNumber;  // no, levels
  for (const Json& e : document["episodeConfigs"]) {
    if (!e.is_object()) continue;
    const int no = e.contains("no") && e["no"].is_number_integer() ? e["no"].get<int>() : 0;
    const int levels = e.contains("numLevels") && e["numLevels"].is_number_integer() ? e["numLevels"].get<int>() : 0;
    byNumber.emplace_back(no, levels);
  }
  // Sorting by number first makes the result independent of file order: with episode 2 (10 levels)
  // listed before episode 1 (8 levels), one episode counts 8. An entry without an integer "no"
  // sorts as 0.
  std::sort(byNumber.begin(), byNumber.end());
  int total = 0;
  for (std::size_t i = 0; i < byNumber.size() && (episodes <= 0 || static_cast<int>(i) < episodes); ++i)
    total += byNumber[i].second;
  return total;
}

}  // namespace simulator
