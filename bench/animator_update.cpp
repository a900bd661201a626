// Animator update cost: N customers-like animators, each cross-fading between two looping states
// whose clips move five properties (scale, a child's position and rotation, a named float field,
// a child's activity) and fire an event per loop, with a loop-counting behaviour on one state.
// Reports the frame time of the animation phase and heap allocations per frame in the steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"

#include "support/AllocationCounter.h"

namespace {
using namespace platform;

class Face : public Component {
 public:
  float Offset = 1;
  int steps = 0;
  void Step() { ++steps; }
};

class CountLoops : public anim::StateMachineBehaviour {
 public:
  void OnStateUpdate(anim::Animator& a, const anim::AnimatorStateInfo& info) override {
    int n = static_cast<int>(info.normalizedTime);
    if (n != counter) a.SetInteger("counter", counter = n);
  }
  int counter = 0;
};

const char* kController = R"({
  "parameters": [{"name": "counter", "type": "int"}, {"name": "walk", "type": "trigger"}],
  "clips": {
    "Idle": {"loop": true, "length": 1.2, "tracks": [
      {"binding": "Transform.localScale.y", "interpolation": "smooth", "keys": [[0, 1], [0.6, 1.04], [1.2, 1]]},
      {"binding": "Body:Transform.localPosition.y", "keys": [[0, 0], [0.6, 0.05], [1.2, 0]]},
      {"binding": "Body:Transform.localEulerAngles.z", "keys": [[0, -2], [0.6, 2], [1.2, -2]]},
      {"binding": "Body/Face:Face.Offset", "interpolation": "constant", "keys": [[0, 1.0], [0.4, 1.16], [0.8, 1.31]]},
      {"binding": "Body/Hat:GameObject.active", "keys": [[0, true], [1.0, false]]}],
      "events": [{"time": 0.3, "function": "Step"}]},
    "Walk": {"loop": true, "length": 0.8, "tracks": [
      {"binding": "Transform.localScale.y", "keys": [[0, 1], [0.4, 0.97], [0.8, 1]]},
      {"binding": "Body:Transform.localPosition.y", "keys": [[0, 0], [0.2, 0.1], [0.4, 0], [0.6, 0.1], [0.8, 0]]},
      {"binding": "Body:Transform.localEulerAngles.z", "keys": [[0, 4], [0.4, -4], [0.8, 4]]},
      {"binding": "Body/Face:Face.Offset", "interpolation": "constant", "keys": [[0, 1.16]]},
      {"binding": "Body/Hat:GameObject.active", "keys": [[0, true]]}],
      "events": [{"time": 0.2, "function": "Step"}, {"time": 0.6, "function": "Step"}]}
  },
  "states": [
    {"name": "Idle", "clip": "Idle", "behaviours": ["CountLoops"], "transitions": [
      {"to": "Walk", "duration": 0.25, "conditions": [{"parameter": "counter", "mode": "greater", "threshold": 1}]}]},
    {"name": "Walk", "clip": "Walk", "transitions": [{"to": "Idle", "duration": 0.25, "hasExitTime": true, "exitTime": 2}]}
  ]
})";

struct Crowd {
  App app;
  std::vector<anim::Animator*> animators;
  explicit Crowd(int count) {
    log::SetStderrEnabled(false);
    SceneManager::EnsureActiveScene();
    anim::PropertyBindings::RegisterFloatField<Face>("Face", "Offset", &Face::Offset);
    anim::AnimationEvents::Register<Face>("Step", &Face::Step);
    anim::StateMachineBehaviours::Register<CountLoops>("CountLoops");
    std::vector<std::string> errors;
    auto controller = anim::ParseController(json::Json::parse(kController), "bench", nullptr, errors);
    for (int i = 0; i < count; ++i) {
      auto* root = GameObject::Create("Customer" + std::to_string(i));
      auto* body = GameObject::Create("Body", root->transform());
      GameObject::Create("Face", body->transform())->AddComponent<Face>();
      GameObject::Create("Hat", body->transform());
      root->AddComponent<Face>();  // the event's receiver on the animator's object
      auto* a = root->AddComponent<anim::Animator>(controller);
      // Spread the phases so that fades and events do not all fall on the same frames.
      a->Step(0.013f * static_cast<float>(i % 97));
      animators.push_back(a);
    }
    for (int f = 0; f < 240; ++f) app.Step(1.0f / 60.0f);  // past the first fades: the steady state
  }
};

void BM_AnimatorFrame(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  long long before = bench_support::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    crowd.app.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames));
  state.counters["ns_per_animator"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(frames),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorFrame)->Arg(16)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One animator's step alone, without the rest of the frame.
void BM_AnimatorStep(benchmark::State& state) {
  Crowd crowd(1);
  anim::Animator* a = crowd.animators.front();
  for (auto _ : state) a->Step(1.0f / 60.0f);
}
BENCHMARK(BM_AnimatorStep)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
