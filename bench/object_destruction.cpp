// Destroying objects while the object list keeps its creation order: a scene of 2,000 root objects
// unloaded at once, and 100 objects scattered through 2,000 destroyed in one frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {
using namespace platform;

class Marker : public Component {};

void BuildRoots(int count) {
  for (int i = 0; i < count; ++i) GameObject::Create("o" + std::to_string(i))->AddComponent<Marker>();
}

void BM_UnloadSceneOf2000Roots(benchmark::State& state) {
  log::SetStderrEnabled(false);
  App app;
  SceneManager::Register("Big", [](Scene&) { BuildRoots(2000); });
  SceneManager::Register("Empty", [](Scene&) {});
  for (auto _ : state) {
    state.PauseTiming();
    SceneManager::LoadSceneNow("Big");
    state.ResumeTiming();
    SceneManager::LoadSceneNow("Empty");  // unloads the 2,000 roots one by one
  }
}
BENCHMARK(BM_UnloadSceneOf2000Roots)->Unit(benchmark::kMicrosecond);

void BM_Destroy100ScatteredOf2000InOneFrame(benchmark::State& state) {
  log::SetStderrEnabled(false);
  App app;
  SceneManager::EnsureActiveScene();
  std::vector<GameObject*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    doomed.clear();
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = GameObject::Create("o" + std::to_string(i));
      if (i % 20 == 0) doomed.push_back(go);
    }
    state.ResumeTiming();
    for (GameObject* go : doomed) Destroy(go);
    World::Current().ProcessDestroyQueue();
    state.PauseTiming();
    World::Current().DestroyAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Destroy100ScatteredOf2000InOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
