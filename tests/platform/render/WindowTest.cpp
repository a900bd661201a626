#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/core/App.h"
#include "platform/core/Math.h"
#include "platform/log/Log.h"
#include "platform/scenes/SceneManager.h"
#include "platform/window/Presentation.h"

namespace {

using namespace platform;

// With SDL's dummy video driver a window exists without a display, drawn by the software renderer.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetStderrEnabled(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    app = std::make_unique<App>();
    SceneManager::EnsureActiveScene();
  }
  void TearDown() override {
    presentation.reset();
    app.reset();
  }
  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
};

TEST_F(WindowTest, WiderWindowLetterboxesTheScreenAndMapsPointsBack) {
  PresentationOptions options;
  options.headless = false;
  options.windowWidth = 600;
  options.windowHeight = 900;
  presentation = std::make_unique<Presentation>(*app, options);
  ASSERT_FALSE(presentation->headless());
  render::RenderBackend* backend = presentation->backend();
  ASSERT_NE(backend, nullptr);
  // 1080 x 1920 into 600 x 900: the height decides, with bars left and right.
  EXPECT_NEAR(backend->outputScale(), 900.0f / 1920.0f, 1e-4);
  Rect viewport = backend->viewport();
  EXPECT_NEAR(viewport.x, 46, 1);
  EXPECT_NEAR(viewport.y, 0, 1e-3);
  EXPECT_NEAR(viewport.height, 900, 1e-3);

  app->Step(1.0f / 60);
  Vec2 centre = presentation->window()->WindowPointToScreen({viewport.x + viewport.width / 2, 450});
  EXPECT_NEAR(centre.x, 540, 1);
  EXPECT_NEAR(centre.y, 960, 1);
  Vec2 topLeft = presentation->window()->WindowPointToScreen({viewport.x, 0});
  EXPECT_NEAR(topLeft.x, 0, 1);
  EXPECT_NEAR(topLeft.y, 1920, 1) << "window y runs down, screen y up";

  SDL_Surface* shot = backend->CaptureScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_NEAR(shot->w, 507, 1) << "the picture is the phone's screen, without the bars";
  EXPECT_EQ(shot->h, 900);
  SDL_FreeSurface(shot);
}

}  // namespace
