#pragma once
// The JSON value's name without the JSON library: for headers that only pass values along. Code that
// builds, reads or writes one includes platform/json/Json.h.
#include <nlohmann/json_fwd.hpp>

namespace platform::json {

// Keys keep the order in which a record lists its members.
using Json = nlohmann::ordered_json;

}  // namespace platform::json
