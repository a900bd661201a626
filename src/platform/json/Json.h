#pragma once
// Records to JSON text and back, by the rules the stored data and the configuration file rely on:
// - a record names its members once, with their JSON names, in a member template
//       template <class Fields> void JsonFields(Fields& field) { field("music", music); ... }
//   (private is fine with `friend struct platform::json::Access;`); members it leaves out are not
//   written or read;
// - output is compact; absent values (empty optional or pointer) are written as null; enumerations
//   as numbers; floats by their shortest decimal form, always with a fraction;
// - reading fills a record that already holds its constructor's values, from the keys present: a
//   missing key keeps its value, unknown keys are ignored, a vector receives the loaded elements after
//   those it already has, a nested record is filled in place;
// - a value of the wrong JSON type leaves its member as it was and is reported by its key path
//   ("episodeProgresses[0].currentLevel"); a collection with one wrong element is left whole;
// - text is parsed by ParseText (JsonFwd.h), which refuses nesting deeper than kMaxDepth.
// Nothing here throws.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace platform::json {

namespace detail {

struct FieldProbe {
  template <class M>
  void operator()(std::string_view, M&) {}
};

template <class T>
concept Record = requires(T& record, FieldProbe& probe) { Access::Visit(record, probe); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPointer : std::false_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsPointer<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

Json FloatToJson(float value);
void ReportWrongType(const std::string& path, ReadReport& report);
std::string Child(const std::string& path, std::string_view key);
std::string Element(const std::string& path, std::size_t index);

template <class T>
Json Write(const T& value);

struct FieldWriter {
  Json* object;
  template <class M>
  void operator()(std::string_view key, const M& member) {
    (*object)[std::string(key)] = Write(member);
  }
};

template <class T>
Json Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (IsOptional<T>::value || IsPointer<T>::value) {
    return value ? Write(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& element : value) array.push_back(Write(static_cast<const typename T::value_type&>(element)));
    return array;
  } else if constexpr (IsStringMap<T>::value) {
    Json object = Json::object();
    for (const auto& [key, element] : value) object[key] = Write(element);
    return object;
  } else if constexpr (Record<T>) {
    Json object = Json::object();
    FieldWriter writer{&object};
    // Visiting only reads the members; the visit function is shared with reading and so not const.
    Access::Visit(const_cast<T&>(value), writer);
    return object;
  } else {
    static_assert(kUnsupported<T>, "this type cannot be written as JSON");
  }
}

template <class T>
bool Read(const Json& json, T& value, const std::string& path, ReadReport& report);

struct FieldReader {
  const Json* object;
  std::string path;
  ReadReport* report;
  template <class M>
  void operator()(std::string_view key, M& member) {
    auto found = object->find(std::string(key));
    if (found != object->end()) Read(*found, member, Child(path, key), *report);
  }
};

template <class T>
bool ReadInteger(const Json& json, T& value) {
  using Limits = std::numeric_limits<T>;
  if (json.is_number_unsigned()) {
    auto number = json.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) return false;
    value = static_cast<T>(number);
    return true;
  }
  long double number;
  if (json.is_number_integer()) {
    number = static_cast<long double>(json.get<std::int64_t>());
  } else if (json.is_number_float()) {
    // 3.0 is an integer written with a fraction; 3.5 is not an integer.
    double real = json.get<double>();
    if (!std::isfinite(real) || std::trunc(real) != real) return false;
    number = real;
  } else {
    return false;
  }
  if (number < static_cast<long double>(Limits::min()) || number > static_cast<long double>(Limits::max())) return false;
  value = static_cast<T>(number);
  return true;
}

// WrongType: the JSON type does not fit this value (reported here). InnerRejected: something inside did
// not fit and has been reported there; the value is left as it was.
enum class Outcome { Accepted, WrongType, InnerRejected };

template <class T>
Outcome ReadValue(const Json& json, T& value, const std::string& path, ReadReport& report) {
  constexpr auto kAccepted = Outcome::Accepted;
  constexpr auto kWrong = Outcome::WrongType;
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return kWrong;
    value = json.get<bool>();
    return kAccepted;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    if (!ReadInteger(json, number)) return kWrong;
    value = static_cast<T>(number);
    return kAccepted;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(json, value) ? kAccepted : kWrong;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) return kWrong;
    double number = json.get<double>();
    // The shortest text of the largest float reads back as a double just above it, and still fits.
    T converted = static_cast<T>(number);
    if (std::isinf(converted)) return kWrong;
    value = converted;
    return kAccepted;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) return kWrong;
    value = json.get<std::string>();
    return kAccepted;
  } else if constexpr (std::is_same_v<T, Json>) {
    value = json;
    return kAccepted;
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      value.reset();
      return kAccepted;
    }
    auto filled = value ? *value : Access::Make<typename T::value_type>();
    if (!Read(json, filled, path, report)) return Outcome::InnerRejected;
    value = std::move(filled);
    return kAccepted;
  } else if constexpr (IsPointer<T>::value) {
    using Pointee = typename T::element_type;
    if (json.is_null()) {
      value.reset();
      return kAccepted;
    }
    if (value) return Read(json, *value, path, report) ? kAccepted : Outcome::InnerRejected;
    auto made = std::make_unique<Pointee>(Access::Make<Pointee>());
    if (!Read(json, *made, path, report)) return Outcome::InnerRejected;
    value = std::move(made);
    return kAccepted;
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) return kWrong;
    std::vector<typename T::value_type> loaded;
    loaded.reserve(json.size());
    bool whole = true;
    for (std::size_t i = 0; i < json.size(); ++i) {
      auto element = Access::Make<typename T::value_type>();
      whole = Read(json[i], element, Element(path, i), report) && whole;
      loaded.push_back(std::move(element));
    }
    if (!whole) return Outcome::InnerRejected;
    value.insert(value.end(), std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
    return kAccepted;
  } else if constexpr (IsStringMap<T>::value) {
    if (!json.is_object()) return kWrong;
    T loaded;
    bool whole = true;
    for (const auto& [key, element] : json.items()) {
      auto entry = Access::Make<typename T::mapped_type>();
      whole = Read(element, entry, Child(path, key), report) && whole;
      loaded.emplace(key, std::move(entry));
    }
    if (!whole) return Outcome::InnerRejected;
    for (auto& [key, entry] : loaded) value.insert_or_assign(key, std::move(entry));
    return kAccepted;
  } else if constexpr (Record<T>) {
    if (!json.is_object()) return kWrong;
    FieldReader reader{&json, path, &report};
    Access::Visit(value, reader);
    return kAccepted;
  } else {
    static_assert(kUnsupported<T>, "this type cannot be read from JSON");
  }
}

// Reads `json` into `value`; false when it (or, for a collection, one of its elements) did not fit,
// in which case `value` is unchanged and the offending path is reported. A record is always taken:
// its members that did not fit keep their values.
template <class T>
bool Read(const Json& json, T& value, const std::string& path, ReadReport& report) {
  switch (ReadValue(json, value, path, report)) {
    case Outcome::Accepted: return true;
    case Outcome::WrongType: ReportWrongType(path, report); return false;
    case Outcome::InnerRejected: return false;
  }
  return false;
}

bool CheckRootKind(const Json& json, bool wantObject, bool wantArray, ReadReport& report);

}  // namespace detail

// The JSON value of a record (or of any supported value).
template <class T>
Json ToJson(const T& value) {
  return detail::Write(value);
}

// Compact JSON text. Invalid UTF-8 in strings is replaced rather than thrown on.
std::string Dump(const Json& json);

template <class T>
std::string ToText(const T& value) {
  return Dump(ToJson(value));
}

// Fills `value` from `json` by the rules above.
template <class T>
ReadReport FromJson(const Json& json, T& value) {
  ReadReport report;
  if (!detail::CheckRootKind(json, detail::Record<T> || detail::IsStringMap<T>::value, detail::IsVector<T>::value,
                             report)) {
    return report;
  }
  detail::Read(json, value, "", report);
  return report;
}

// Parses `text` (through ParseText) and fills `value`. Text that is not JSON, is empty, nests too
// deeply or is null fills nothing and sets the report's error.
template <class T>
ReadReport FromText(std::string_view text, T& value) {
  ReadReport report;
  Json json;
  if (!ParseText(text, json, report)) return report;
  return FromJson(json, value);
}

// A new record as its constructor makes it, filled from `text`; nothing when the report has an error.
template <class T>
std::optional<T> Parse(std::string_view text, ReadReport& report) {
  T value = Access::Make<T>();
  report = FromText(text, value);
  if (report.Failed()) return std::nullopt;
  return value;
}

}  // namespace platform::json
