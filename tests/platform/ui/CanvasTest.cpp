#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

class CanvasTest : public UiTest {};

TEST(CanvasScale, MatchesTheReferenceByWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1},
      {{540, 960}, 0.5f, 0.5f},
      {{2160, 3840}, 0.5f, 2},
      {{1080, 2160}, 0, 1},
      {{1080, 2160}, 1, 1.125f},
      {{1080, 2160}, 0.5f, std::sqrt(1.125f)},
      {{1440, 1920}, 0.5f, std::sqrt(1440.0f / 1080.0f)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-4)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenAndFollowsItsSize) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = canvas->rectTransform();
  EXPECT_EQ(rt->rect().size(), Vec2(1080, 1920));
  presentation->SetScreen(540, 960);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(rt->rect().size(), Vec2(1080, 1920)) << "canvas units stay at the reference";
  Vec3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 0, 1e-3);
  EXPECT_NEAR(c[2].x, 540, 1e-3);
  EXPECT_NEAR(c[2].y, 960, 1e-3);

  presentation->SetScreen(1080, 2160);
  Step();
  float s = canvas->scaleFactor();
  EXPECT_NEAR(rt->rect().height * s, 2160, 1e-2);
  EXPECT_NEAR(rt->rect().width * s, 1080, 1e-2);
}

TEST_F(CanvasTest, CameraPlaneCanvasLiesWhereScreenPointsMeetThePlane) {
  auto* camGo = GameObject::Create("camera");
  camGo->transform()->SetPosition({1, 2, -10});
  camGo->transform()->SetEulerAngles({10, -20, 0});
  auto* camera = camGo->AddComponent<render::Camera>();
  camera->SetFieldOfView(50);
  auto* go = GameObject::CreateWith<RectTransform>("plane");
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(7);

  Vec3 c[4];
  canvas->rectTransform()->GetWorldCorners(c);
  const Vec2 screenCorners[4] = {{0, 0}, {0, 1920}, {1080, 1920}, {1080, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 expected = camera->ScreenToWorldPoint({screenCorners[i].x, screenCorners[i].y, 7});
    EXPECT_NEAR((c[i] - expected).Length(), 0, 1e-3) << "corner " << i;
  }
  // The camera moves; the canvas follows at the next update.
  camGo->transform()->SetPosition({-4, 0, -3});
  Step();
  canvas->rectTransform()->GetWorldCorners(c);
  Vec3 expected = camera->ScreenToWorldPoint({0, 0, 7});
  EXPECT_NEAR((c[0] - expected).Length(), 0, 1e-3);
}

TEST_F(CanvasTest, NestedCanvasIsALayerOnlyWhenItOverridesSorting) {
  Canvas* root = MakeCanvas("root", 3);
  Canvas* nested = MakeCanvas("nested", 7, root->transform());
  EXPECT_TRUE(root->isLayer());
  EXPECT_FALSE(nested->isLayer());
  EXPECT_EQ(nested->rootCanvas(), root);
  nested->SetOverrideSorting(true);
  EXPECT_TRUE(nested->isLayer());
  EXPECT_FLOAT_EQ(nested->scaleFactor(), root->scaleFactor());
}

// A subtree scaled to nothing on either axis (a popup before it grows) draws nothing;
// scaled back, it draws again.
TEST_F(CanvasTest, ASubtreeAtScaleZeroDrawsNothing) {
  Canvas* canvas = MakeCanvas();
  MakeBox("backdrop", canvas->transform(), {540, 960}, {1080, 1920});
  Image* panel = MakeBox("panel", canvas->transform(), {540, 960}, {600, 600});
  MakeBox("button", panel->transform(), {300, 300}, {200, 100});
  ASSERT_EQ(presentation->BuildDrawList().drawCount(), 3u);
  struct Case {
    Vec3 scale;
    size_t draws;
  };
  const Case cases[] = {{{0, 0, 0}, 1}, {{0, 1, 1}, 1}, {{1, 0, 1}, 1}, {{1, 1, 0}, 3}, {{0.01f, 0.01f, 1}, 3}, {{1, 1, 1}, 3}};
  for (const Case& c : cases) {
    panel->transform()->SetLocalScale(c.scale);
    EXPECT_EQ(presentation->BuildDrawList().drawCount(), c.draws) << c.scale.x << "," << c.scale.y << "," << c.scale.z;
  }
}

}  // namespace
