#pragma once
// What a record's header needs from the JSON helpers without the parser itself: the JSON type's
// name, the read report, the access point for private members, and the declarations of the text
// conversions. A record that is written or read as a whole declares them with
// PLATFORM_JSON_RECORD_DECLARE(Type) in its header and makes them once, in its own .cpp, with
// PLATFORM_JSON_RECORD_DEFINE(Type) after including "platform/json/Json.h".
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json {

// Keys keep the order in which a record lists its members.
using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that a text may have; deeper text is refused while it is
// parsed. The records of this program nest a handful of levels.
inline constexpr int kMaxDepth = 32;

struct ReadReport {
  // Set when nothing could be read: the text is not JSON, nests too deeply, or holds no value of the
  // expected kind. It gives the position and the kind of the fault, never the text itself.
  std::string error;
  // Members left at the values they had (for a new record, its defaults) because the JSON held
  // another type there, by key path ("episodeProgresses[0].currentLevel").
  std::vector<std::string> wrongKeys;

  bool Failed() const { return !error.empty(); }
  bool Clean() const { return error.empty() && wrongKeys.empty(); }
  // One line for the log: the error, or the wrong keys.
  std::string Describe() const;
};

// Grants the helpers access to private JsonFields and constructors.
struct Access {
  // Declared through its return type so that types without JsonFields are not taken for records.
  template <class T, class Fields>
  static auto Visit(T& record, Fields& fields) -> decltype(record.JsonFields(fields)) {
    record.JsonFields(fields);
  }
  template <class T>
  static T Make() {
    return T();
  }
};

// The one parser of outside text (stored values, downloaded and packaged files): false with the
// report's error set when the text is empty, is not JSON, or nests deeper than kMaxDepth. Never
// recurses, so no text can exhaust the stack.
bool ParseText(std::string_view text, Json& json, ReadReport& report);

// Compact JSON text of a record (defined in Json.h).
template <class T>
std::string ToText(const T& value);
// Parses `text` and fills `value` (defined in Json.h).
template <class T>
ReadReport FromText(std::string_view text, T& value);

}  // namespace platform::json

// In a record's header: its text conversions are made elsewhere, once.
#define PLATFORM_JSON_RECORD_DECLARE(Type)                                    \
  extern template std::string platform::json::ToText<Type>(const Type&); \
  extern template platform::json::ReadReport platform::json::FromText<Type>(std::string_view, Type&)

// In the record's .cpp, after including "platform/json/Json.h".
#define PLATFORM_JSON_RECORD_DEFINE(Type)                              \
  template std::string platform::json::ToText<Type>(const Type&); \
  template platform::json::ReadReport platform::json::FromText<Type>(std::string_view, Type&)
