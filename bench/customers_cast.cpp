// The sixteen real customers standing in a queue: their body and face controllers, face components
// and rigs stepped by the frame loop, with the queue cycling through idles, walks and rejections
// the way a level sends them. Reports the frame time of the whole cast, heap allocations per frame
// in the steady state, and the cost of building one customer from its prefab.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "level/characters/CharacterController.h"
#include "level/characters/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "scenes/characters/CustomerPrefabs.h"

#include "support/AllocationCounter.h"

namespace {
using namespace platform;

struct Cast {
  App app;
  std::vector<CharacterController*> customers;
  Cast() {
    log::SetStderrEnabled(false);
    SceneManager::EnsureActiveScene();
    RegisterLevelAnimationHooks();
    scenes::characters::RegisterCustomerPrefabs();
    int i = 0;
    for (const std::string& name : CharacterManager::CharacterNames()) {
      GameObject* go = Prefabs::Instantiate("Characters/" + name);
      go->transform()->SetPosition({(i % 4) * 1.5f, 0, (i / 4) * 1.2f});
      customers.push_back(go->GetComponent<CharacterController>());
      ++i;
    }
    app.Step(1.0f / 60.0f);
    for (size_t k = 0; k < customers.size(); ++k) customers[k]->SetInitialValues(static_cast<int>(k), static_cast<int>(k % 8));
    for (int f = 0; f < 240; ++f) app.Step(1.0f / 60.0f);  // past the first fades: the steady state
  }
};

void BM_CustomersFrame(benchmark::State& state) {
  Cast cast;
  long long before = bench_support::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    // Now and then one customer is refused an item: the reject, its face calls, the way back.
    if (frames % 90 == 0) cast.customers[static_cast<size_t>(frames / 90) % cast.customers.size()]->ItemRejected();
    cast.app.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_CustomersFrame)->Unit(benchmark::kMicrosecond);

// Building one customer (rig cached after the first): what a level load pays per customer.
void BM_CustomerInstantiate(benchmark::State& state) {
  Cast cast;
  int i = 0;
  const auto names = CharacterManager::CharacterNames();
  for (auto _ : state) {
    GameObject* go = Prefabs::Instantiate("Characters/" + names[static_cast<size_t>(i++) % names.size()]);
    state.PauseTiming();
    Destroy(go);
    cast.app.Step(1.0f / 60.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CustomerInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
