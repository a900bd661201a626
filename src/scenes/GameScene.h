#pragma once
// The Game scene's shell: the main camera, the front canvas tagged "FrontCanvas", the installers, and
// the level screen's backdrop (the current episode's background, the counter and the food slots)
// that the level flow fills in.
namespace scenes {

inline constexpr const char* kGameSceneName = "Game";
inline constexpr const char* kDefaultEpisode = "FastFood";

void RegisterGameScene();

}  // namespace scenes
