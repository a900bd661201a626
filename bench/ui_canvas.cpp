// Layout and drawing of a busy canvas: 300 pictures (half nine-sliced) and 50 texts on a 1080 x 1920
// screen, drawn by the headless software renderer.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Presentation.h"

namespace {

using namespace platform;
using namespace platform::ui;

struct BusyCanvas {
  BusyCanvas() {
    log::SetStderrEnabled(false);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
    presentation = std::make_unique<Presentation>(*app, PresentationOptions{});
    GameObject::Create("camera")->AddComponent<render::Camera>();
    auto* canvasObject = GameObject::CreateWith<RectTransform>("canvas");
    canvasObject->AddComponent<Canvas>();
    auto* gridObject = GameObject::CreateWith<RectTransform>("grid", canvasObject->transform());
    grid = RectTransform::Of(gridObject);
    grid->SetAnchors({0, 0}, {1, 1});
    grid->SetSizeDelta({-40, -40});
    layout = gridObject->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({60, 60});
    layout->SetSpacing({10, 10});
    auto panel = render::LoadSprite("UI/Popups/panel");
    panel->SetBorder({80, 80, 80, 96});
    auto food = render::LoadSprite("Foods/FastFood/burger");
    for (int i = 0; i < 300; ++i) {
      auto* go = GameObject::CreateWith<RectTransform>(fmt::format("image {}", i), grid);
      auto* image = go->AddComponent<Image>();
      image->SetSprite(i % 2 ? panel : food);
      if (i % 2) image->SetType(Image::Type::Sliced);
    }
    for (int i = 0; i < 50; ++i) {
      auto* go = GameObject::CreateWith<RectTransform>(fmt::format("text {}", i), canvasObject->transform());
      auto* rt = RectTransform::Of(go);
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetSizeDelta({300, 60});
      rt->SetAnchoredPosition({200.0f + (i % 3) * 340, 100.0f + i * 36});
      auto* text = go->AddComponent<Text>();
      text->SetText(fmt::format("Label number {}", i));
      text->SetFontSize(32);
    }
    app->Step(1.0f / 60);
    presentation->SaveScreenshot("/dev/null");  // rasterise the texts once, as a running game has
  }
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
  RectTransform* grid = nullptr;
  GridLayoutGroup* layout = nullptr;
};

BusyCanvas& Scene() {
  static BusyCanvas scene;
  return scene;
}

// The grid re-lays out its 300 cells (as after a change of spacing).
void BM_GridLayout300(benchmark::State& state) {
  auto& s = Scene();
  float spacing = 10;
  for (auto _ : state) {
    spacing = spacing == 10 ? 11 : 10;
    s.layout->SetSpacing({spacing, spacing});
    LayoutGroup::RebuildDirty();
  }
}
BENCHMARK(BM_GridLayout300)->Unit(benchmark::kMicrosecond);

// Walking the canvas into a draw list, nothing changed since the last frame.
void BM_BuildDrawList(benchmark::State& state) {
  auto& s = Scene();
  for (auto _ : state) benchmark::DoNotOptimize(s.presentation->BuildDrawList().drawCount());
  state.counters["draws"] = static_cast<double>(s.presentation->drawList().drawCount());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The software renderer drawing that list at 1080 x 1920.
void BM_SoftwareRender(benchmark::State& state) {
  auto& s = Scene();
  const auto& list = s.presentation->BuildDrawList();
  for (auto _ : state) s.presentation->backend()->Render(list, Color::Black());
}
BENCHMARK(BM_SoftwareRender)->Unit(benchmark::kMillisecond);

// The fixed part of a software frame: clearing 1080 x 1920.
void BM_SoftwareClearOnly(benchmark::State& state) {
  auto& s = Scene();
  render::DrawList empty;
  for (auto _ : state) s.presentation->backend()->Render(empty, Color::Black());
}
BENCHMARK(BM_SoftwareClearOnly)->Unit(benchmark::kMillisecond);

// A whole frame: layout pass, draw list and software drawing.
void BM_FrameLayoutAndDraw(benchmark::State& state) {
  auto& s = Scene();
  for (auto _ : state) {
    UpdateCanvases();
    const auto& list = s.presentation->BuildDrawList();
    s.presentation->backend()->Render(list, Color::Black());
  }
}
BENCHMARK(BM_FrameLayoutAndDraw)->Unit(benchmark::kMillisecond);

// The headless frame without a picture: only the layout check runs.
void BM_HeadlessFrameWithoutPicture(benchmark::State& state) {
  auto& s = Scene();
  for (auto _ : state) s.app->Step(1.0f / 60);
}
BENCHMARK(BM_HeadlessFrameWithoutPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
