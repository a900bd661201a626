#include "platform/json/Json.h"

#include <charconv>
#include <fmt/format.h>

namespace platform::json {

std::string ReadReport::Describe() const {
  if (!error.empty()) return error;
  if (wrongKeys.empty()) return "read cleanly";
  std::string keys;
  for (const auto& key : wrongKeys) keys += (keys.empty() ? "" : ", ") + key;
  return "wrong JSON type, kept the previous value of: " + keys;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace detail {

// A float widened to double prints all the digits of the double (0.7f as 0.699999988079071); its
// shortest float form, read back as a double, prints as written and still reads back as the same float.
Json FloatToJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double widened = value;
  std::from_chars(text, written.ptr, widened);
  return widened;
}

void ReportWrongType(const std::string& path, ReadReport& report) {
  report.wrongKeys.push_back(path.empty() ? "(root)" : path);
}

std::string Child(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

std::string Element(const std::string& path, std::size_t index) { return fmt::format("{}[{}]", path, index); }

bool Parse(std::string_view text, Json& json, ReadReport& report) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    report.error = "the text is empty";
    return false;
  }
  try {
    json = Json::parse(text);
    return true;
  } catch (const Json::exception& error) {
    report.error = error.what();
    return false;
  }
}

bool CheckRootKind(const Json& json, bool wantObject, bool wantArray, ReadReport& report) {
  if (wantObject && !json.is_object()) {
    report.error = fmt::format("expected a JSON object, found {}", json.type_name());
    return false;
  }
  if (wantArray && !json.is_array()) {
    report.error = fmt::format("expected a JSON array, found {}", json.type_name());
    return false;
  }
  return true;
}

}  // namespace detail
}  // namespace platform::json
