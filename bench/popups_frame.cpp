// Frames of the level screen with the level-end popups up: the Game scene over the development
// wiring, headless at 1080 x 1920, with the success popup shown over the dimmer, and with the money
// claim animation's coins in flight (started again each time it ends). Median and p99 of single
// frames, and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "popups/LevelEndPopupRequests.h"
#include "popups/PopupManager.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/GameScreen.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60;

struct PopupScreen : bench_support::GameScreen {
  PopupScreen() : GameScreen("quobble-bench-popups") {
    Steps(120);
    manager = FindObjectOfType<PopupManager>();
    auto* gameData = FindObjectOfType<GameDataManager>(true);
    request = std::make_shared<SuccessPopupRequest>(3, 86, gameData ? gameData->episodeProgress() : nullptr);
    request->setShouldDismiss(false);
    manager->Present(request, true);
    // The entrance over, every text rasterised once.
    for (int i = 0; i < 300; ++i) app->Step(kStep);
    presentation->SaveScreenshot("/dev/null");
    claimEnded = manager->OnMoneyClaimAnimEnded.Subscribe([this] { claimRunning = false; });
  }
  ~PopupScreen() { claimEnded.Reset(); }
  void KeepClaimRunning() {
    if (claimRunning) return;
    claimRunning = true;
    manager->ShowMoneyClaimAnimation(true);
  }
  PopupManager* manager = nullptr;
  std::shared_ptr<SuccessPopupRequest> request;
  Subscription claimEnded;
  bool claimRunning = false;
};

PopupScreen& Screen() {
  static PopupScreen screen;
  return screen;
}

// The success popup resting over the dimmed level: nothing of the popups should cost per frame.
void BM_SuccessPopupShownHeadless(benchmark::State& state) {
  auto& screen = Screen();
  bench_support::TimeFrames(state, 1e6, "us", [&] { screen.app->Step(kStep); });
}
BENCHMARK(BM_SuccessPopupShownHeadless)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The doubled claim's twelve coins flying, the animation started again as soon as it ends.
void BM_ClaimAnimationHeadless(benchmark::State& state) {
  auto& screen = Screen();
  bench_support::TimeFrames(state, 1e6, "us", [&] {
    screen.KeepClaimRunning();
    screen.app->Step(kStep);
  });
}
BENCHMARK(BM_ClaimAnimationHeadless)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The same, drawn by the software renderer.
void BM_ClaimAnimationDrawn(benchmark::State& state) {
  auto& screen = Screen();
  bench_support::TimeFrames(state, 1e3, "ms", [&] {
    screen.KeepClaimRunning();
    screen.app->Step(kStep);
    screen.Draw();
  });
}
BENCHMARK(BM_ClaimAnimationDrawn)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
