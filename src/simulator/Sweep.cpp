/*
 * Turns the text of a sweep's value into numbers and sets such numbers in a JSON configuration.
 * ParseVary splits its argument into a path and values; WithValues walks each path through the
 * parsed document and gives back the edited text. ConfigName and LevelCount only read a
 * configuration. No state is kept between calls, and malformed JSON ends in an error or a fallback
 * instead of an exception.
 */
#include "simulator/Sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace simulator {

namespace {

using Json = nlohmann::json;

// The whole text must be one finite number: empty text, trailing characters as in "4x", "inf" and
// "nan" are refused.
bool Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// With exceptions off, malformed text yields a discarded value, which is not an object, so the
// callers' is_object checks catch it too.
Json Parse(const std::string& text) { return Json::parse(text, nullptr, false); }

}  // namespace

std::string ParseVary(const std::string& text, Vary& vary) {
  const std::size_t equals = text.find('=');
  const std::string usage = "--vary takes PATH=FROM:TO:STEP or PATH=A,B,C, e.g. episodeConfigs[0].orderDuration=4:8:0.5";
  if (equals == std::string::npos || equals == 0) return usage;
  vary.path = text.substr(0, equals);
  vary.values.clear();
  const std::string range = text.substr(equals + 1);
  if (std::count(range.begin(), range.end(), ':') == 2) {
    const std::size_t a = range.find(':'), b = range.find(':', a + 1);
    double from, to, step;
    if (!Number(range.substr(0, a), from) || !Number(range.substr(a + 1, b - a - 1), to) ||
        !Number(range.substr(b + 1), step) || step <= 0 || to < from)
      return usage;
    // Checked before the loop, so a tiny step cannot fill memory.
    if ((to - from) / step > 1000) return "--vary gives more than 1000 points";
    // Multiplying by the index avoids summed rounding errors, and the millionth of a step keeps
    // the end point: 4:8:0.5 gives nine values, 4 to 8.
    for (int i = 0; from + i * step <= to + step * 1e-6; ++i) vary.values.push_back(from + i * step);
    return {};
  }
  std::size_t start = 0;
  // The <= lets a trailing comma produce an empty last piece, which Number refuses.
  while (start <= range.size()) {
    const std::size_t comma = std::min(range.find(',', start), range.size());
    double value;
    if (!Number(range.substr(start, comma - start), value)) return usage;
    vary.values.push_back(value);
    start = comma + 1;
  }
  return vary.values.empty() ? usage : std::string();
}

bool WithValues(const std::string& text, const std::vector<std::pair<std::string, double>>& values, std::string& out,
                std::string& error) {
  Json document = Parse(text);
  if (document.is_discarded() || !document.is_object()) {
    error = "the configuration is not a JSON object";
    return false;
  }
  for (const auto& [path, value] : values) {
    Json* at = &document;
    std::string name;
    // Enters the pending name, then the index if there is one. For a[0].b, '[' enters a and
    // element 0, '.' finds no pending name, and the end of the path enters b.
    auto descend = [&](bool intoIndex, std::size_t index) {
      if (!name.empty()) {
        if (!at->is_object()) return false;
        // A key that is absent is added as null, so a path may end in a new key but cannot
        // continue through one.
        at = &(*at)[name];
        name.clear();
      }
      if (intoIndex) {
        if (!at->is_array() || index >= at->size()) return false;
        at = &(*at)[index];
      }
      return true;
    };
    bool ok = true;
    for (std::size_t i = 0; i < path.size() && ok; ++i) {
      if (path[i] == '.') {
        ok = descend(false, 0);
      } else if (path[i] == '[') {
        const std::size_t close = path.find(']', i);
        double index;
        ok = close != std::string::npos && Number(path.substr(i + 1, close - i - 1), index) && index >= 0 &&
             descend(true, static_cast<std::size_t>(index));
        if (ok) i = close;
      } else {
        name += path[i];
      }
    }
    if (ok && !name.empty()) ok = descend(false, 0);
    if (!ok) {
      error = fmt::format("{} does not lead to a value of the configuration", path);
      return false;
    }
    // Whole numbers stay integers, so integer keys read back as they should.
    if (std::floor(value) == value && std::fabs(value) < 1e15 && !(at->is_number_float())) {
      *at = static_cast<long long>(value);
    } else {
      *at = value;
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

// Text without an episodeConfigs list counts as 0 levels; a missing or non-integer "no" or
// "numLevels" counts as 0.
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
  // The list may be in any order: with (no 2, 10 levels) before (no 1, 5 levels), the first
  // episode gives 5.
  std::sort(byNumber.begin(), byNumber.end());
  int total = 0;
  for (std::size_t i = 0; i < byNumber.size() && (episodes <= 0 || static_cast<int>(i) < episodes); ++i)
    total += byNumber[i].second;
  return total;
}

}  // namespace simulator
