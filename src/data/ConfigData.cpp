/*
 * Supplies the truck's price ranges, replacing both ends together when no proper pair is stored,
 * and hashes configuration text byte by byte into its digest.
 */
#include "data/ConfigData.h"

#include <fmt/format.h>

#include <cstdint>

#include "platform/json/Json.h"

namespace Config {

namespace {

std::vector<float> PairOr(const std::optional<std::vector<float>>& stored, float min, float max) {
  if (stored && stored->size() == 2) return *stored;
  return {min, max};
}

}  // namespace

std::vector<float> TruckPricing::cheap() const { return PairOr(cheapPriceFactor, kCheapMin, kCheapMax); }
std::vector<float> TruckPricing::dear() const { return PairOr(dearPriceFactor, kDearMin, kDearMax); }

std::string ConfigDigest(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  // A plain char may be signed, and a byte above 127 would then flip the upper hash bits too.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return fmt::format("{:016x}", hash);
}

}  // namespace Config

PLATFORM_JSON_RECORD_DEFINE(Config::ConfigData);
