// Entering the level again, as a player does after a level ends: the Game scene loaded afresh over
// the development wiring and its first frame drawn by the software renderer at 1080 x 1920, headless.
// The first entry decodes every picture; later ones find the pictures released by the scene before
// them. Times are the thread's processor time (they hold on a busy machine), the worst entry and the
// median of later ones, against a frame (16.7 ms at 60 Hz) and against one steady frame drawn in the
// same run. Also reports the pictures decoded on each entry.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/ThreadTime.h"

namespace {

using namespace platform;
constexpr float kStep = 1.0f / 60;

using bench_support::ThreadSeconds;

void BM_LevelReload(benchmark::State& state) {
  log::SetStderrEnabled(false);
  random::Seed(1);
  char name[] = "/tmp/quobble-bench-reload-XXXXXX";
  const std::filesystem::path data = ::mkdtemp(name);
  device::SetDataFolderOverride(data);
  OpenStore(data);
  {
    App app;
    SceneManager::EnsureActiveScene();
    Presentation presentation(app, PresentationOptions{});
    scenes::RegisterGameScenes();
    presentation.SaveScreenshot("/dev/null");  // makes the headless surface
    auto drawFrame = [&] {
      app.Step(kStep);
      presentation.backend()->Render(presentation.BuildDrawList(), Color::Black());
    };
    std::vector<double> entries, decodes;
    for (auto _ : state) {
      for (int i = 0; i < 6; ++i) {
        const std::size_t decodedBefore = render::PictureDecodeCount();
        const double start = ThreadSeconds();
        SceneManager::LoadSceneNow(scenes::kGameSceneName);
        drawFrame();
        entries.push_back((ThreadSeconds() - start) * 1e3);
        decodes.push_back(double(render::PictureDecodeCount() - decodedBefore));
        // Each entry meets other customers: their pictures are decoded the first time they come.
        std::fprintf(stderr, "  entry %d: %6.1f ms, %2.0f pictures decoded\n", i, entries.back(), decodes.back());
        for (int f = 0; f < 120; ++f) drawFrame();  // the level under way, its pictures all drawn
      }
    }
    std::vector<double> steady;
    for (int f = 0; f < 60; ++f) {
      const double start = ThreadSeconds();
      drawFrame();
      steady.push_back((ThreadSeconds() - start) * 1e3);
    }
    std::sort(steady.begin(), steady.end());
    std::vector<double> later(entries.begin() + 1, entries.end());
    std::sort(later.begin(), later.end());
    state.counters["first_entry_ms"] = entries.front();
    state.counters["first_entry_decodes"] = decodes.front();
    state.counters["later_entry_median_ms"] = later[later.size() / 2];
    state.counters["later_entry_worst_ms"] = later.back();
    state.counters["later_entry_decodes_max"] = *std::max_element(decodes.begin() + 1, decodes.end());
    state.counters["steady_frame_ms"] = steady[steady.size() / 2];
    state.counters["later_worst_in_frames"] = later.back() / (1000.0 / 60);
  }
  CloseStore();
  device::SetDataFolderOverride({});
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
