/*
 * Fills the scene and prefab registries before loading Splash, so its name is known when
 * requested.
 */
#include "scenes/Scenes.h"

#include "scenes/GameScene.h"
#include "scenes/OpeningScene.h"
#include "scenes/RunWideObjects.h"
#include "scenes/SplashScene.h"
#include "platform/core/SceneManager.h"

namespace scenes {

void RegisterGameScenes() {
  RegisterSplashScene();
  RegisterOpeningScene();
  RegisterGameScene();
  RegisterEditorPrefabs();
}

}  // namespace scenes

namespace scenes {

void SetUpGame(const std::optional<std::string>& startScene) {
  RegisterGameScenes();
  // Only presence is tested, so an empty name also skips Splash.
  if (!startScene) platform::SceneManager::LoadSceneNow(kSplashSceneName);
}

}  // namespace scenes
