/*
 * Builds a JSON tree of the known keys from a default-filled record and answers questions about
 * paths against it. MakeSchema runs once, on the first call of ConfigSchema, and both SchemaAt and
 * UnknownKeys read that shared tree. As the keys come from the record's own serialisation, a field
 * added there appears in the schema too, though an optional or list field must also be filled in
 * by hand to show its shape.
 */
#include "data/ConfigSchema.h"

#include <fmt/format.h>

#include "data/ConfigData.h"

namespace Config {

namespace {

using platform::json::Json;

// The optional parts and lists are given a value or one element first, so that their inner keys
// are written out.
Json MakeSchema() {
  ConfigData record;
  record.latest_version = LatestVersionData();
  record.NotificationDatas = std::vector<NotificationData>(1);
  record.episodeConfigs.resize(1);
  record.truck = TruckPricing();
  Json schema = platform::json::ToJson(record);
  // Absent arrays are written as null; the schema gives the shape the game falls back to.
  const EpisodeConfig& episode = record.episodeConfigs[0];
  // A reference into the schema, so the assignments below change the tree itself.
  Json& e = schema["episodeConfigs"][0];
  e["id"] = "";
  e["numCustomerInterval"] = episode.numCustomerInterval();
  e["itemCustomerRatioInterval"] = Json::array();
  for (float v : episode.itemCustomerRatioInterval()) e["itemCustomerRatioInterval"].push_back(platform::json::detail::FloatToJson(v));
  e["starTresholdIntervals"] = Json::array();
  for (const auto& star : episode.starTresholdIntervals()) {
    Json pair = Json::array();
    for (float v : star) pair.push_back(platform::json::detail::FloatToJson(v));
    e["starTresholdIntervals"].push_back(pair);
  }
  for (const char* key : {"cheapPriceFactor", "dearPriceFactor"}) {
    const TruckPricing pricing;
    Json pair = Json::array();
    for (float v : std::string(key) == "cheapPriceFactor" ? pricing.cheap() : pricing.dear())
      pair.push_back(platform::json::detail::FloatToJson(v));
    schema["truck"][key] = pair;
  }
  schema["version"] = "";
  return schema;
}

// Walks document and schema side by side. An unknown key is reported once and not entered, so its
// children add no paths; where the two differ in kind, nothing is reported.
void CollectUnknown(const Json& node, const Json& schema, const std::string& at, std::vector<std::string>& out) {
  if (node.is_object() && schema.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string path = at.empty() ? it.key() : at + "." + it.key();
      if (!schema.contains(it.key())) {
        out.push_back(path);
      } else {
        CollectUnknown(it.value(), schema[it.key()], path, out);
      }
    }
  } else if (node.is_array() && schema.is_array() && !schema.empty()) {
    // Every element is held against the schema's only model, element 0, while the path keeps the
    // real index, as in episodeConfigs[2].
    for (std::size_t i = 0; i < node.size(); ++i) CollectUnknown(node[i], schema[0], fmt::format("{}[{}]", at, i), out);
  }
}

}  // namespace

const Json& ConfigSchema() {
  // Built once, even with several threads calling, and kept until the program ends, so pointers
  // from SchemaAt stay valid.
  static const Json schema = MakeSchema();
  return schema;
}

const Json* SchemaAt(const std::string& path) {
  const Json* at = &ConfigSchema();
  std::string name;
  // Steps into the key gathered so far. An empty name is fine, since in "episodeConfigs[3].no"
  // nothing is pending at the dot after the bracket.
  auto key = [&]() {
    if (name.empty()) return true;
    if (!at->is_object() || !at->contains(name)) return false;
    at = &(*at)[name];
    name.clear();
    return true;
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '.') {
      if (!key() || i + 1 == path.size()) return nullptr;
    } else if (c == '[') {
      const std::size_t close = path.find(']', i);
      if (!key() || close == std::string::npos || close == i + 1) return nullptr;
      const std::string index = path.substr(i + 1, close - i - 1);
      if (index != "*" && index.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      if (!at->is_array() || at->empty()) return nullptr;
      // The index is checked for form only: [7] leads to the same node as [0].
      at = &(*at)[0];
      i = close;
    } else {
      name += c;
    }
  }
  if (!key()) return nullptr;
  // An empty path never leaves the root, which is not a key.
  return at == &ConfigSchema() ? nullptr : at;
}

std::vector<std::string> UnknownKeys(const Json& document) {
  std::vector<std::string> out;
  CollectUnknown(document, ConfigSchema(), "", out);
  return out;
}

}  // namespace Config
