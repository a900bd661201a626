// Frames of the first level's tutorial, the hand looping under the dimmer with its round opening,
// drawn by the software renderer headless: at the reference 1080 x 1920 and at a tall phone's
// 1170 x 2532. Each against its floor, measured in the same run on the same renderer: one opaque
// full-screen picture copied. Times are the thread's processor time, so they hold on a busy machine.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/PlayerBot.h"
#include "level/tutorial/TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/RenderBackend.h"
#include "platform/storage/Store.h"
#include "platform/window/Presentation.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/ThreadTime.h"

namespace {

using namespace platform;
constexpr float kStep = 1.0f / 60;

using bench_support::ThreadSeconds;

struct TutorialLevel {
  TutorialLevel(int width, int height) {
    log::SetStderrEnabled(false);
    random::Seed(1);
    char name[] = "/tmp/quobble-bench-tutorial-XXXXXX";
    data = ::mkdtemp(name);
    device::SetDataFolderOverride(data);
    OpenStore(data);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
    PresentationOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    presentation = std::make_unique<Presentation>(*app, options);
    scenes::RegisterGameScenes();
    // The idle player taps the glass and then leaves the tutorial's hand looping.
    bot::PlayerBot::Start(bot::BotStyle::Idle);
    SceneManager::LoadSceneNow(scenes::kGameSceneName);
    for (int i = 0; i < 60 * 20 && !Looping(); ++i) app->Step(kStep);
    for (int i = 0; i < 30; ++i) app->Step(kStep);  // the dimmer faded in
    presentation->SaveScreenshot("/dev/null");
    floorPicture = render::Texture::Solid(width, height, Color::Hex(0x808080), "floor");
    const Vec2 corners[4] = {{0, 0}, {0, float(height)}, {float(width), float(height)}, {float(width), 0}};
    floorList.AddQuad(corners, {0, 0}, {1, 1}, floorPicture, Color::White());
  }
  ~TutorialLevel() {
    presentation.reset();
    app.reset();
    CloseStore();
    device::SetDataFolderOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  static bool Looping() {
    auto* tutorial = FindObjectOfType<TutorialManager>(true);
    return tutorial && tutorial->stage() == TutorialManager::Stage::HandLoop;
  }

  std::filesystem::path data;
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
  std::shared_ptr<render::Texture> floorPicture;
  render::DrawList floorList;
};

// The list with every masked part (mask and content) left out.
render::DrawList WithoutMasks(const render::DrawList& list) {
  render::DrawList out;
  int depth = 0;
  for (const auto& c : list.commands()) {
    const auto* v = &list.vertices()[c.first];
    if (c.op == render::DrawOp::BeginMask) ++depth;
    if (c.op == render::DrawOp::EndMask) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    switch (c.op) {
      case render::DrawOp::Quad: out.AddQuad(v, c.texture, c.color, c.sourceId); break;
      case render::DrawOp::Triangles: out.AddTriangles(v, c.count, c.texture, c.color, c.sourceId); break;
      case render::DrawOp::PushClip: out.PushClip(c.clip); break;
      case render::DrawOp::PopClip: out.PopClip(); break;
      default: break;
    }
  }
  return out;
}

template <class Body>
void Percentiles(std::vector<double>& ms, benchmark::State& state, const std::string& prefix, Body body) {
  for (int i = 0; i < 20; ++i) body();  // warm caches
  ms.clear();
  for (int i = 0; i < 400; ++i) {
    const double start = ThreadSeconds();
    body();
    ms.push_back((ThreadSeconds() - start) * 1e3);
  }
  std::sort(ms.begin(), ms.end());
  state.counters[prefix + "median_ms"] = ms[ms.size() / 2];
  state.counters[prefix + "p99_ms"] = ms[ms.size() * 99 / 100];
}

void TutorialFrame(benchmark::State& state, int width, int height) {
  TutorialLevel level(width, height);
  if (!TutorialLevel::Looping()) {
    state.SkipWithError("the tutorial's hand never looped");
    return;
  }
  auto* backend = level.presentation->backend();
  std::vector<double> ms;
  for (auto _ : state) {
    Percentiles(ms, state, "", [&] {
      level.app->Step(kStep);
      backend->Render(level.presentation->BuildDrawList(), Color::Black());
    });
    const double frameP99 = state.counters["p99_ms"];
    // The drawing alone, of the frame as it stands, and of the same frame without the dimmer: the
    // difference is what the dimmer with its opening costs.
    const render::DrawList& frame = level.presentation->BuildDrawList();
    const render::DrawList undimmed = WithoutMasks(frame);
    Percentiles(ms, state, "drawn_", [&] { backend->Render(frame, Color::Black()); });
    Percentiles(ms, state, "undimmed_", [&] { backend->Render(undimmed, Color::Black()); });
    state.counters["dimmer_ms"] = double(state.counters["drawn_median_ms"]) - double(state.counters["undimmed_median_ms"]);
    Percentiles(ms, state, "floor_", [&] { backend->Render(level.floorList, Color::Black()); });
    state.counters["p99_over_floor"] = frameP99 / std::max(1e-6, double(state.counters["floor_median_ms"]));
  }
  state.counters["still_looping"] = TutorialLevel::Looping() ? 1 : 0;
}

void BM_TutorialFrame1080(benchmark::State& state) { TutorialFrame(state, 1080, 1920); }
BENCHMARK(BM_TutorialFrame1080)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TutorialFrame1170(benchmark::State& state) { TutorialFrame(state, 1170, 2532); }
BENCHMARK(BM_TutorialFrame1170)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
