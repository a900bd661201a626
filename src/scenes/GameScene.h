#pragma once
// The Game scene: the level screen (the counter seen by the main camera, the front canvas tagged
// "FrontCanvas" with its bars, bubble, slots and glass, the popups) and its managers, bound by the
// Game installer.
namespace scenes {

inline constexpr const char* kGameSceneName = "Game";

void RegisterGameScene();

}  // namespace scenes
