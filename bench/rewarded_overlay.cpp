// A headless frame while the simulated mediation network shows its rewarded video over an empty
// scene: the video's picture moves every frame and its countdown text changes once a second. The
// counter "allocs/frame" is how many heap allocations one frame made on average.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/app/ScreenOverlays.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediation.h"
#include "platform/window/Presentation.h"

#include "support/AllocationCounter.h"

namespace {

using namespace platform;

void BM_FrameWithRewardedVideo(benchmark::State& state) {
  log::SetStderrEnabled(false);
  auto app = std::make_unique<App>();
  SceneManager::EnsureActiveScene();
  auto presentation = std::make_unique<Presentation>(*app, PresentationOptions{});
  auto overlays = std::make_unique<ScreenOverlays>(*presentation);
  {
    sdk::SimulatedAdNetworkOptions options;
    options.minLoadSeconds = options.maxLoadSeconds = 0.1f;
    options.videoSeconds = 1e6f;  // the countdown never ends during the run
    sdk::SimulatedAdMediation network(options);
    network.SetSdkKey(std::string(86, 'k'));
    network.InitializeSdk();
    network.LoadRewardedAd("0123456789abcdef");
    for (int i = 0; i < 60; ++i) app->Step(1.0f / 60);
    network.ShowRewardedAd("0123456789abcdef", "bench");
    for (int i = 0; i < 120; ++i) app->Step(1.0f / 60);  // warm up: buffers reach their size
    if (!network.showing()) state.SkipWithError("the video did not show");
    const long before = bench_support::AllocationCount();
    for (auto _ : state) app->Step(1.0f / 60);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations()));
  }
  overlays.reset();
  presentation.reset();
  app.reset();
}

}  // namespace

BENCHMARK(BM_FrameWithRewardedVideo);
BENCHMARK_MAIN();
