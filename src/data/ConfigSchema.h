#pragma once
// Every key a configuration file may hold, with its default: the root, one episode, one notification,
// the latest versions and the truck's prices, each array of the defaults' shape ([3, 5] customers, the
// star table, ...). What is not in it the game ignores: the checker warns of such keys, and the
// simulator refuses to vary them.
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace Config {

// The keys and their defaults; a list holds one element, the shape of every element.
const platform::json::Json& ConfigSchema();

// The schema's node for a JSON path ("episodeConfigs[3].orderDuration", "truck.dearPriceFactor[1]");
// nullptr when the path names no key the game reads. Indexes of lists are not looked at; "[*]" is
// taken for any index.
const platform::json::Json* SchemaAt(const std::string& path);

// The paths of the document's keys the game does not read, in the document's order.
std::vector<std::string> UnknownKeys(const platform::json::Json& document);

}  // namespace Config
