#pragma once
// A fresh engine with the headless presentation, a private data folder with its own store, and the
// run-wide statics of the frame cleared before and after each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frame/VeltSceneManager.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/device/DataFolder.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Presentation.h"
#include "support/AppFixture.h"
#include "wiring/ContainerManager.h"
#include "wiring/GameInstaller.h"
#include "support/GameBoot.h"
#include "support/TempDataFolder.h"

namespace frametest {

using testing_support::TempDataFolder;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    ClearStatics();
    platform::Input::Reset();
    app = std::make_unique<platform::App>();
    platform::SceneManager::EnsureActiveScene();
    presentation = std::make_unique<platform::Presentation>(*app, platform::PresentationOptions{});
  }
  void TearDown() override {
    presentation.reset();
    app.reset();
    ClearStatics();
    platform::Input::Reset();
  }

  static void ClearStatics() { testing_support::ClearGameStatics(); }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) app->Step(dt);
  }
  // Steps until the condition holds; false when it did not within maxFrames.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      app->Step(dt);
    }
    return condition();
  }

  static std::string ActiveSceneName() {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
  }

  // The centre of a rectangle on the screen (overlay canvases: world space is screen pixels).
  static platform::Vec2 ScreenCentre(platform::ui::RectTransform* rect) {
    platform::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  std::unique_ptr<platform::App> app;
  std::unique_ptr<platform::Presentation> presentation;
};

}  // namespace frametest
