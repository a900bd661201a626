// One frame of the engine core with 2,000 objects: 500 run a routine, 500 a looping tween.
// Also reports heap allocations per frame in the steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include "support/AllocationCounter.h"

namespace {
using namespace platform;

class Spinner : public Component {
 public:
  void Update() override { angle += 1.0f; }
  float angle = 0;
};

// The loop has no exit, so a started pulse keeps costing time for the whole measurement. The scale
// climbs by 0.01 per pass until it exceeds 1.1, then restarts at 1, which keeps it bounded however
// many frames run.
Routine Pulse(Transform* t) {
  float s = 1;
  while (true) {
    co_await WaitSeconds(0.05f);
    s = s > 1.1f ? 1.0f : s + 0.01f;
    t->SetLocalScale({s, s, s});
    co_await NextFrame();
  }
}

class Host : public Component {};

struct Scene2000 {
  App app;
  Scene2000() {
    log::SetStderrEnabled(false);
    SceneManager::EnsureActiveScene();
    for (int i = 0; i < 2000; ++i) {
      auto* go = GameObject::Create("o" + std::to_string(i));
      go->AddComponent<Spinner>();
      // Indices 0 to 499 get the routine and 500 to 999 the tween; the remaining 1,000 carry just
      // the per-frame Update.
      if (i < 500) {
        go->AddComponent<Host>()->StartRoutine(Pulse(go->transform()));
      } else if (i < 1000) {
        // A single one-second move would end after about 60 frames; looping keeps the tween load
        // constant.
        Tweens::LocalMoveY(go->transform(), 5.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
      }
    }
    for (int i = 0; i < 10; ++i) app.Step(1.0f / 60.0f);
  }
};

void BM_FrameStep2000Objects(benchmark::State& state) {
  Scene2000 scene;
  // Read after the scene is built and its ten warm-up frames have run, so set-up allocations stay
  // out of the average.
  long long before = bench_support::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.app.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameStep2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
