#pragma once
// The Game scene for a frame benchmark: over the development wiring, headless at 1080 x 1920, in a
// data folder of its own that goes with it. A benchmark's screen derives from it and brings the
// scene to what it measures.
//
//   struct TruckScreen : bench_support::GameScreen {
//     TruckScreen() : GameScreen("quobble-bench-truck") { Steps(60); ... }
//   };
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace bench_support {

struct GameScreen {
  static constexpr float kStep = 1.0f / 60;

  // `beforeLoad` runs once the scenes are registered, before the Game scene loads (a bot starts there).
  explicit GameScreen(const std::string& folderPrefix, const std::function<void()>& beforeLoad = {}) {
    platform::log::SetStderrEnabled(false);
    std::string name = "/tmp/" + folderPrefix + "-XXXXXX";
    data = ::mkdtemp(name.data());
    platform::device::SetDataFolderOverride(data);
    platform::OpenStore(data);
    app = std::make_unique<platform::App>();
    platform::SceneManager::EnsureActiveScene();
    presentation = std::make_unique<platform::Presentation>(*app, platform::PresentationOptions{});
    scenes::RegisterGameScenes();
    if (beforeLoad) beforeLoad();
    platform::SceneManager::LoadSceneNow(scenes::kGameSceneName);
  }
  ~GameScreen() {
    presentation.reset();
    app.reset();
    platform::CloseStore();
    platform::device::SetDataFolderOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) app->Step(kStep);
  }
  // One frame drawn by the software backend, without presenting it.
  void Draw() { presentation->backend()->Render(presentation->BuildDrawList(), platform::Color::Black()); }

  std::filesystem::path data;
  std::unique_ptr<platform::App> app;
  std::unique_ptr<platform::Presentation> presentation;
};

}  // namespace bench_support
