#pragma once
// Registers every scene and development resource of the game with the engine, and starts a run.
#include <optional>
#include <string>

namespace scenes {

void RegisterGameScenes();
// Registers everything and, unless another start scene was asked for (the runner loads that one),
// loads the first scene of a normal start.
void SetUpGame(const std::optional<std::string>& startScene);

}  // namespace scenes
