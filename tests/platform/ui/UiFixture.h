/*
 * Wraps a test in an App, a Presentation drawn from it and the ScreenOverlays drawn from that, and
 * offers helpers that add canvases, rects and images to the scene. SetUp must run before any
 * helper, since the helpers create game objects inside the running app. A test usually builds a
 * canvas, hangs rects or boxes under its transform, then calls Step so the app processes frames.
 * The raw pointers the helpers return are not owned by the test and must not be used after
 * TearDown.
 */
#pragma once
// A fresh engine with the headless presentation (1080 x 1920 screen) and helpers to build canvases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/ScreenOverlays.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Presentation.h"

namespace testing_support {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    app = std::make_unique<platform::App>();
    platform::SceneManager::EnsureActiveScene();
    presentation = std::make_unique<platform::Presentation>(*app, platform::PresentationOptions{});
    overlays = std::make_unique<platform::ScreenOverlays>(*presentation);
  }
  void TearDown() override {
    // Released in the reverse order of creation, because the overlays were built on the
    // presentation and the presentation on the app.
    overlays.reset();
    presentation.reset();
    app.reset();
  }

  // The default runs one frame at 60 per second; a count of zero or less runs none.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) app->Step(dt);
  }

  // An overlay canvas (screen pixels = canvas units at 1080 x 1920) that takes pointer hits.
  platform::ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0,
                                   platform::Transform* parent = nullptr) {
    auto* go = platform::GameObject::CreateWith<platform::ui::RectTransform>(name, parent);
    auto* canvas = go->AddComponent<platform::ui::Canvas>();
    canvas->SetSortingOrder(order);
    // Only a canvas without a parent gets a raycaster here; a nested one is left without its own.
    if (!parent) go->AddComponent<platform::ui::GraphicRaycaster>();
    return canvas;
  }

  static platform::ui::RectTransform* MakeRect(const std::string& name, platform::Transform* parent,
                                               platform::Vec2 anchorMin, platform::Vec2 anchorMax,
                                               platform::Vec2 position, platform::Vec2 size,
                                               platform::Vec2 pivot = {0.5f, 0.5f}) {
    auto* go = platform::GameObject::CreateWith<platform::ui::RectTransform>(name, parent);
    auto* rt = platform::ui::RectTransform::Of(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  // A plain coloured rectangle at a screen position (centre) and size, under parent.
  static platform::ui::Image* MakeBox(const std::string& name, platform::Transform* parent, platform::Vec2 centre,
                                      platform::Vec2 size, platform::Color color = platform::Color::White()) {
    // With both anchors on the same corner, the size is the box's full size and the default pivot
    // puts its middle at the position: {540, 960} is the centre of a 1080 x 1920 canvas.
    auto* rt = MakeRect(name, parent, {0, 0}, {0, 0}, centre, size);
    auto* image = rt->gameObject()->AddComponent<platform::ui::Image>();
    image->SetColor(color);
    return image;
  }

  std::unique_ptr<platform::App> app;
  std::unique_ptr<platform::Presentation> presentation;
  std::unique_ptr<platform::ScreenOverlays> overlays;  // the debug panel and the immediate-mode layer
};

}  // namespace testing_support
