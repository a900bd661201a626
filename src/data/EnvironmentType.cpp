/*
 * Turns an environment name into its enum value and settles the build's own environment from
 * preprocessor definitions.
 */
#include "data/EnvironmentType.h"

#include "frame/Extensions.h"

namespace Environment {

std::optional<EnvironmentType> ParseEnvironmentType(std::string_view text) {
  const std::string lower = Extensions::ToLowerUS(text);
  if (lower == "local") return EnvironmentType::Local;
  if (lower == "development") return EnvironmentType::Development;
  if (lower == "production") return EnvironmentType::Production;
  return std::nullopt;
}

EnvironmentType BuildEnvironment() {
#ifdef QUOBBLE_ENVIRONMENT
  // A QUOBBLE_ENVIRONMENT text that does not parse falls through to the build-type choice below.
  if (auto parsed = ParseEnvironmentType(QUOBBLE_ENVIRONMENT)) return *parsed;
#endif
#ifdef QUOBBLE_DEVELOPMENT_BUILD
  return EnvironmentType::Development;
#else
  return EnvironmentType::Production;
#endif
}

}  // namespace Environment
