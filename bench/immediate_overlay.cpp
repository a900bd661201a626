// The immediate-mode layer's share of a headless frame: an empty scene stepped with no panel, and
// with a modal overlay of the advertisement's shape (a box, a label, two buttons). The counter
// "allocs/frame" is how many heap allocations one frame made.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/app/ScreenOverlays.h"
#include "platform/core/App.h"
#include "platform/immediate/Gui.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/window/Presentation.h"

#include "support/AllocationCounter.h"

namespace {

using namespace platform;

struct Headless {
  Headless() {
    log::SetStderrEnabled(false);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
    presentation = std::make_unique<Presentation>(*app, PresentationOptions{});
    overlays = std::make_unique<ScreenOverlays>(*presentation);
  }
  ~Headless() {
    overlays.reset();
    presentation.reset();
    app.reset();
  }
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
  std::unique_ptr<ScreenOverlays> overlays;
};

void Run(benchmark::State& state, bool withPanel) {
  Headless h;
  immediate::PanelHandle panel;
  if (withPanel)
    panel = h.overlays->gui.AddPanel([](immediate::Gui& g) {
      g.Box({0, 0, 1080, 1920});
      g.Label({0, 1340, 1080, 100}, "Rewarded", 82);
      if (g.Button({270, 1720, 540, 100}, "Complete")) benchmark::ClobberMemory();
      if (g.Button({270, 1570, 540, 100}, "Skip")) benchmark::ClobberMemory();
    }, {.modal = true});
  for (int i = 0; i < 10; ++i) h.app->Step(1.0f / 60);  // warm up: buffers reach their size
  long before = bench_support::AllocationCount();
  for (auto _ : state) h.app->Step(1.0f / 60);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameWithoutPanel(benchmark::State& state) { Run(state, false); }
void BM_FrameWithModalOverlay(benchmark::State& state) { Run(state, true); }

// Drawing the overlay into the frame's draw list (what a windowed frame adds).
void BM_BuildDrawListWithOverlay(benchmark::State& state) {
  Headless h;
  immediate::PanelHandle panel = h.overlays->gui.AddPanel([](immediate::Gui& g) {
    g.Box({0, 0, 1080, 1920});
    g.Label({0, 1340, 1080, 100}, "Rewarded", 82);
    g.Button({270, 1720, 540, 100}, "Complete");
  }, {.modal = true});
  h.app->Step(1.0f / 60);
  h.presentation->BuildDrawList();
  long before = bench_support::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(h.presentation->BuildDrawList().commands().size());
  state.counters["allocs/build"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_FrameWithoutPanel);
BENCHMARK(BM_FrameWithModalOverlay);
BENCHMARK(BM_BuildDrawListWithOverlay);
BENCHMARK_MAIN();
