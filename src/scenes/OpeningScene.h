#pragma once
// The loading screen: the logo, the loading bar with its percentage, the intro picture shown once
// loading is done, and the run-wide objects the installer registers.
namespace scenes {

inline constexpr const char* kOpeningSceneName = "Opening";

void RegisterOpeningScene();

}  // namespace scenes
