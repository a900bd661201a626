#include "platform/json/Json.h"

#include <charconv>
#include <fmt/format.h>

namespace platform::json {

std::string ReadReport::Describe() const {
  if (!error.empty()) return error;
  if (wrongKeys.empty()) return "read cleanly";
  std::string keys;
  for (const auto& key : wrongKeys) keys += (keys.empty() ? "" : ", ") + key;
  return "wrong JSON type, left at the value it had (a new record's default): " + keys;
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// Builds the value with a stack of the open arrays and objects instead of recursion, and stops at the
// first value that would open one level too many. The parser itself keeps its own stack, so neither
// can overflow however the text nests.
class TreeBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit TreeBuilder(Json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(number_integer_t value) { return Put(value); }
  bool number_unsigned(number_unsigned_t value) { return Put(value); }
  bool number_float(number_float_t value, const string_t&) { return Put(value); }
  bool string(string_t& value) { return Put(std::move(value)); }
  bool binary(binary_t& value) { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(string_t& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  // The parser's message without the text it last read ("last read: '...'"), which may be stored data.
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error) {
    std::string message = error.what();
    const std::string quoted = "; last read: '" + lastToken + "'";
    if (auto at = message.find(quoted); at != std::string::npos) message.erase(at, quoted.size());
    if (auto at = message.find("] "); message.starts_with("[json.exception.") && at != std::string::npos)
      message.erase(0, at + 2);
    error_ = fmt::format("{} (byte {})", message, position);
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  const std::string& Error() const { return error_; }

 private:
  template <class V>
  Json* Insert(V&& value) {
    if (open_.empty()) {
      root_ = Json(std::forward<V>(value));
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(Json(std::forward<V>(value)));
      return &parent.back();
    }
    Json& slot = parent[key_];
    slot = Json(std::forward<V>(value));
    return &slot;
  }
  template <class V>
  bool Put(V&& value) {
    Insert(std::forward<V>(value));
    return true;
  }
  bool Open(Json empty) {
    if (static_cast<int>(open_.size()) >= kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    // Only the innermost open value receives elements, so the pointers to the outer ones stay valid.
    open_.push_back(Insert(std::move(empty)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;
  std::string key_;
  bool tooDeep_ = false;
  std::string error_;
};

}  // namespace

bool ParseText(std::string_view text, Json& json, ReadReport& report) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    report.error = "the text is empty";
    return false;
  }
  Json parsed;
  TreeBuilder builder(parsed);
  const bool ok = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true, false);
  if (ok) {
    json = std::move(parsed);
    return true;
  }
  // What was built so far is flat enough to drop: nothing deeper than the limit was made.
  if (builder.TooDeep()) {
    report.error = fmt::format("the text nests arrays and objects deeper than {} levels", kMaxDepth);
  } else {
    report.error = builder.Error().empty() ? "the text is not JSON" : builder.Error();
  }
  return false;
}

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
