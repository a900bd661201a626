#pragma once
// One named event parameter holding exactly one value: an integer (bools are 1 or 0), a float, a
// double or a string (which may be null).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Helpers::AnalyticsManager {

struct AnalyticsParameter {
  std::string Id;
  std::optional<std::int32_t> Integer;
  std::optional<float> Float;
  std::optional<double> Double;
  std::optional<std::string> String;  // nullopt is a null string

  AnalyticsParameter(std::string id, std::int32_t value) : Id(std::move(id)), Integer(value) {}
  AnalyticsParameter(std::string id, float value) : Id(std::move(id)), Float(value) {}
  AnalyticsParameter(std::string id, double value) : Id(std::move(id)), Double(value) {}
  AnalyticsParameter(std::string id, bool value) : Id(std::move(id)), Integer(value ? 1 : 0) {}
  AnalyticsParameter(std::string id, std::optional<std::string> value) : Id(std::move(id)), String(std::move(value)) {}
  AnalyticsParameter(std::string id, const char* value) : Id(std::move(id)), String(std::string(value)) {}

  // The value as the log line prints it: the first of Integer, Float, Double that is set, else the
  // string ("" for a null one), in plain decimal text.
  std::string ObjectText() const;
};

}  // namespace Helpers::AnalyticsManager
