// The food truck's view, standing with its cards, over the Game scene of the development wiring,
// headless at 1080 x 1920: one frame of logic and drawing by the software renderer, and the drawing
// alone (median and p99 of single frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/GameDataManager.h"
#include "level/flow/LevelManager.h"
#include "truck/OfferManager.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/GameScreen.h"

namespace {

using namespace platform;
constexpr float kStep = 1.0f / 60;

struct TruckScreen : bench_support::GameScreen {
  TruckScreen() : GameScreen("quobble-bench-truck") {
    Steps(60);
    // A won level with an offer queued: the next load shows the truck instead.
    auto* gameData = FindObjectOfType<GameDataManager>(true);
    if (gameData) {
      gameData->MoneyEarned(240);
      gameData->gameData()->OfferSceneStateChanged(true);
    }
    if (auto* level = FindObjectOfType<LevelManager>(true)) level->OnLevelLoadStart.Invoke();
    if (auto* offers = FindObjectOfType<OfferManager>(true); offers && gameData)
      offers->PresentOffer(gameData->episodeProgress(), false);
    // The truck drives in and the platform rises; every text rasterised once.
    for (int i = 0; i < 240; ++i) app->Step(kStep);
    // QUOBBLE_BENCH_SHOT=file.png keeps the frame, to see what is measured.
    const char* shot = std::getenv("QUOBBLE_BENCH_SHOT");
    presentation->SaveScreenshot(shot && *shot ? shot : "/dev/null");
  }
};

TruckScreen& Screen() {
  static TruckScreen screen;
  return screen;
}

void BM_TruckViewDrawn(benchmark::State& state) {
  auto& screen = Screen();
  bench_support::TimeFrames(state, 1e3, "ms", [&] {
    screen.app->Step(kStep);
    screen.Draw();
  });
  state.counters["draws"] = double(screen.presentation->drawList().drawCount());
}
BENCHMARK(BM_TruckViewDrawn)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_TruckSoftwareRender(benchmark::State& state) {
  auto& screen = Screen();
  const auto& list = screen.presentation->BuildDrawList();
  bench_support::TimeFrames(state, 1e3, "ms", [&] { screen.presentation->backend()->Render(list, Color::Black()); });
}
BENCHMARK(BM_TruckSoftwareRender)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
