#pragma once
// The first scene of a normal start: the logo on the kit's warm backdrop and the user-agreement
// popup.
namespace scenes {

inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr const char* kAgreementText =
    "Welcome to the counter! Before you start serving, please read and accept our Terms of Use and "
    "Privacy Policy. They explain what the game keeps on your device and how it is used.";

void RegisterSplashScene();

}  // namespace scenes
