// Frames of a level in play: the Game scene over the development wiring, played by the careful bot
// through synthetic input (glass taps, drags onto the bag, popup buttons), headless at 1080 x 1920.
// - logic and layout without drawing: one App::Step (median and p99 of single frames);
// - the same frame drawn by the software renderer, and its parts (draw list, drawing, clearing).
// Also reports heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bot/PlayerBot.h"
#include "level/flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/Store.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/GameScreen.h"
#include "wiring/ContainerManager.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60;

struct PlayedLevel : bench_support::GameScreen {
  PlayedLevel()
      : GameScreen("quobble-bench", [] {
          // The same customers, orders and bot choices every run, so runs draw the same frames.
          random::Seed(1);
          bot::PlayerBot::Start(bot::BotStyle::Careful);
        }) {
    // Into the level: the glass tapped, the first customer at the counter, drags under way.
    Steps(240);
    presentation->SaveScreenshot("/dev/null");  // the headless surface, and every text rasterised once
  }
};

PlayedLevel& Level() {
  static PlayedLevel level;
  return level;
}

// One frame of play without drawing: input, the bot, the level's components, routines, tweens,
// animators, layout.
void BM_LevelFrameHeadless(benchmark::State& state) {
  auto& level = Level();
  bench_support::TimeFrames(state, 1e6, "us", [&] { level.app->Step(kStep); });
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The same frame drawn by the software renderer at 1080 x 1920.
void BM_LevelFrameDrawn(benchmark::State& state) {
  auto& level = Level();
  bench_support::TimeFrames(state, 1e3, "ms", [&] {
    level.app->Step(kStep);
    level.Draw();
  });
  state.counters["draws"] = double(level.presentation->drawList().drawCount());
  if (auto* sdl = dynamic_cast<render::SdlRenderBackend*>(level.presentation->backend()))
    state.counters["copies_MiB"] = double(sdl->cachedCopyBytes()) / (1 << 20);
}
BENCHMARK(BM_LevelFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(1500);

// Where the drawing goes: the walk into a draw list, the drawing of it, and the clear alone.
void BM_LevelBuildDrawList(benchmark::State& state) {
  auto& level = Level();
  bench_support::TimeFrames(state, 1e6, "us", [&] { benchmark::DoNotOptimize(level.presentation->BuildDrawList().drawCount()); });
}
BENCHMARK(BM_LevelBuildDrawList)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_LevelSoftwareRender(benchmark::State& state) {
  auto& level = Level();
  const auto& list = level.presentation->BuildDrawList();
  bench_support::TimeFrames(state, 1e3, "ms", [&] { level.presentation->backend()->Render(list, Color::Black()); });
}
BENCHMARK(BM_LevelSoftwareRender)->Unit(benchmark::kMillisecond)->Iterations(800);

void BM_LevelSoftwareClearOnly(benchmark::State& state) {
  auto& level = Level();
  render::DrawList empty;
  bench_support::TimeFrames(state, 1e3, "ms", [&] { level.presentation->backend()->Render(empty, Color::Black()); });
}
BENCHMARK(BM_LevelSoftwareClearOnly)->Unit(benchmark::kMillisecond)->Iterations(800);

// The drawing's cost by command: each quad or triangle batch of the frame drawn on its own (over the
// clear, which is subtracted), the costliest listed with the object that asked for it.
void BM_LevelDrawBreakdown(benchmark::State& state) {
  auto& level = Level();
  const render::DrawList& frame = level.presentation->BuildDrawList();
  auto* backend = level.presentation->backend();
  auto timeOf = [&](const render::DrawList& list) {
    constexpr int kRuns = 20;
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) backend->Render(list, Color::Black());
    return std::chrono::duration<double>(Clock::now() - start).count() * 1e3 / kRuns;
  };
  struct Cost {
    double ms;
    std::uint64_t source;
    float width, height;
    bool triangles;
  };
  std::vector<Cost> costs;
  for (auto _ : state) {
    costs.clear();
    const double clear = timeOf(render::DrawList());
    for (const auto& command : frame.commands()) {
      if (command.op != render::DrawOp::Quad && command.op != render::DrawOp::Triangles) continue;
      render::DrawList one;
      const auto* v = &frame.vertices()[command.first];
      if (command.op == render::DrawOp::Quad)
        one.AddQuad(v, command.texture, command.color, command.sourceId);
      else
        one.AddTriangles(v, command.count, command.texture, command.color, command.sourceId);
      Vec2 lo = v[0].position, hi = v[0].position;
      for (std::uint32_t i = 1; i < (command.op == render::DrawOp::Quad ? 4u : command.count); ++i) {
        lo = {std::min(lo.x, v[i].position.x), std::min(lo.y, v[i].position.y)};
        hi = {std::max(hi.x, v[i].position.x), std::max(hi.y, v[i].position.y)};
      }
      costs.push_back({timeOf(one) - clear, command.sourceId, hi.x - lo.x, hi.y - lo.y,
                       command.op == render::DrawOp::Triangles || !(v[0].position.x == v[1].position.x)});
    }
  }
  std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
  double total = 0;
  for (const Cost& c : costs) total += c.ms;
  state.counters["sum_of_parts_ms"] = total;
  auto nameOf = [](std::uint64_t id) -> std::string {
    for (Transform* t : FindObjectsOfType<Transform>(true))
      if (t->gameObject()->instanceId() == id) return t->gameObject()->name();
    return "?";
  };
  for (size_t i = 0; i < costs.size() && i < 12; ++i)
    std::fprintf(stderr, "  %6.3f ms  %-28s %5.0f x %-5.0f %s\n", costs[i].ms, nameOf(costs[i].source).c_str(),
                 costs[i].width, costs[i].height, costs[i].triangles ? "geometry" : "copy");
}
BENCHMARK(BM_LevelDrawBreakdown)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
