// Pointer event dispatch over a busy canvas: 350 raycast targets in nested groups.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Presentation.h"

namespace {

using namespace platform;
using namespace platform::ui;

// Implementing all four handler interfaces on one component lets a single object receive the whole
// gesture, and every callback bumps the same counter.
class Draggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                  public IPointerClickHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { ++events; }
  void OnDrag(PointerEventData& d) override {
    ++events;
    // Makes the read of the position count as used, so the compiler cannot drop it.
    benchmark::DoNotOptimize(d.position);
  }
  void OnEndDrag(PointerEventData&) override { ++events; }
  void OnPointerClick(PointerEventData&) override { ++events; }
  // Never reset: it runs on for the life of the shared scene, across repeated runs of a benchmark.
  long events = 0;
};

struct Busy {
  Busy() {
    log::SetStderrEnabled(false);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
    presentation = std::make_unique<Presentation>(*app, PresentationOptions{});
    auto* canvasObject = GameObject::CreateWith<RectTransform>("canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    for (int g = 0; g < 35; ++g) {
      auto* group = GameObject::CreateWith<RectTransform>(fmt::format("group {}", g), canvasObject->transform());
      auto* grt = RectTransform::Of(group);
      grt->SetAnchors({0, 0}, {0, 0});
      grt->SetSizeDelta({300, 150});
      // Groups fill three columns, 360 apart, in rows of 160: group 34 is in column 1, row 11, at
      // x 520, y 1860.
      grt->SetAnchoredPosition({160.0f + (g % 3) * 360, 100.0f + (g / 3) * 160});
      for (int i = 0; i < 10; ++i) {
        auto* go = GameObject::CreateWith<RectTransform>(fmt::format("item {}", i), group->transform());
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta({28, 28});
        // Ten items at a pitch of 30 run from -135 to 135; being 28 wide, they leave gaps of 2 and
        // never overlap.
        rt->SetAnchoredPosition({-135.0f + i * 30, 0});
        go->AddComponent<Image>();
        // Only the first item of the first group handles events; the other 349 are plain images.
        if (g == 0 && i == 0) target = go->AddComponent<Draggable>();
      }
    }
    // One frame runs before the corners are read, so the point is taken from a canvas that has
    // been stepped.
    app->Step(1.0f / 60);
    Vec3 c[4];
    RectTransform::Of(target->gameObject())->GetWorldCorners(c);
    // The midpoint of two opposite corners is the item's centre.
    targetPoint = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // Declared before the presentation, which is built on it, so it is destroyed after it.
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
  Draggable* target = nullptr;
  Vec2 targetPoint;
};

Busy& Scene() {
  // Built on the first call, outside any timed loop, then shared: a benchmark must leave the
  // pointer released for the next.
  static Busy scene;
  return scene;
}

void BM_RaycastAll350(benchmark::State& state) {
  auto& s = Scene();
  // Kept outside the loop so its storage can be reused between raycasts.
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    RaycastAll(s.targetPoint, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RaycastAll350)->Unit(benchmark::kMicrosecond);

// One frame of a drag in progress: input, one raycast, enter/exit, one drag event.
void BM_DragFrameDispatch(benchmark::State& state) {
  auto& s = Scene();
  Input::SimulatePointerDown(s.targetPoint);
  // The press is handled here, before timing starts.
  s.app->Step(1.0f / 60);
  float dx = 20;
  for (auto _ : state) {
    // Flips between -20 and 20, so every iteration really moves the pointer.
    dx = -dx;
    Input::SimulatePointerMove({s.targetPoint.x + dx, s.targetPoint.y});
    // Input and dispatch are called directly instead of through Step, which keeps the rest of the
    // frame out of the timing.
    Input::BeginFrame();
    s.presentation->eventSystem().Process();
  }
  // Ends the drag and steps once so the release is processed before another benchmark uses the
  // scene.
  Input::SimulatePointerUp(s.targetPoint);
  s.app->Step(1.0f / 60);
  state.counters["events"] = static_cast<double>(s.target->events);
}
BENCHMARK(BM_DragFrameDispatch)->Unit(benchmark::kMicrosecond);

// A frame with no pointer activity costs nothing in the event system.
void BM_IdleDispatch(benchmark::State& state) {
  auto& s = Scene();
  for (auto _ : state) {
    Input::BeginFrame();
    s.presentation->eventSystem().Process();
  }
}
BENCHMARK(BM_IdleDispatch)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
