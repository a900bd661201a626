#pragma once
// The game's scenes; a scene is loaded by the name of its member.
#include <optional>
#include <string>
#include <string_view>

enum class VeltScene { Opening = 0, Game = 1, Truck = 2 };

const char* SceneName(VeltScene scene);
std::optional<VeltScene> ParseVeltScene(std::string_view name);
