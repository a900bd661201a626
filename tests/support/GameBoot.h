#pragma once
// The game booted for a test as the development wiring boots it: the run-wide statics cleared, a
// fresh data folder with its store, the engine with the headless presentation, the game's scenes
// registered. It goes in the reverse order and leaves the statics cleared for the next test.
//
//   testing_support::GameBoot boot;          // or GameBoot boot(PresentationOptions{...})
//   boot.LoadGame();                         // the Game scene, settled for three frames
//   boot.Step(60);
#include <memory>

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/TempDataFolder.h"
#include "wiring/ContainerManager.h"
#include "wiring/GameInstaller.h"

namespace testing_support {

// The containers' static access points and the project container, as no run has set them.
inline void ClearGameStatics() {
  platform::di::ResetProjectContainer();
  ContainerManager::MainContainer = nullptr;
  GameInstaller::GameInstallerContainer = nullptr;
}

class GameBoot {
 public:
  explicit GameBoot(const platform::PresentationOptions& options = {}, const char* folderPrefix = "quobble-game")
      : data(folderPrefix) {
    platform::log::SetStderrEnabled(false);
    ClearGameStatics();
    platform::Input::Reset();
    app = std::make_unique<platform::App>();
    platform::SceneManager::EnsureActiveScene();
    presentation = std::make_unique<platform::Presentation>(*app, options);
    scenes::RegisterGameScenes();
  }
  ~GameBoot() {
    presentation.reset();
    app.reset();
    ClearGameStatics();
    platform::Input::Reset();
  }
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  // The Game scene, stepped for `frames` frames.
  void LoadGame(int frames = 3) {
    platform::SceneManager::LoadSceneNow(scenes::kGameSceneName);
    Step(frames);
  }
  void Step(int frames = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) app->Step(dt);
  }

  TempDataFolder data;  // first made, last gone: the store outlives the run
  std::unique_ptr<platform::App> app;
  std::unique_ptr<platform::Presentation> presentation;
};

}  // namespace testing_support
