#pragma once
// The build's environment: which configuration the game uses and whether it downloads one at all.
#include <optional>
#include <string_view>

namespace Environment {

enum class EnvironmentType { Local = 0, Development = 1, Production = 2 };

// "local", "development" or "production" (any letter case); nullopt for anything else.
std::optional<EnvironmentType> ParseEnvironmentType(std::string_view text);

// The environment this build was made for (the build type decides it unless the build sets it).
EnvironmentType BuildEnvironment();

}  // namespace Environment
