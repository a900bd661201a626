/*
 * Checks how a canvas derives its scale, where it lies in the world, and when a nested canvas
 * counts as a layer of its own. The first test calls the scale function directly, and the others
 * build objects through the shared fixture. Those change the screen, camera, sorting, enabled
 * state or local scale, then read corners, flags or draw counts back. Whether a Step or
 * BuildDrawList stands between a change and the reading is part of what is checked, because some
 * results must hold at once and others after an update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

class CanvasTest : public UiTest {};

// The factor is (width / 1080)^(1 - match) * (height / 1920)^match. Match 0 therefore follows the
// width, 1 the height, and 0.5 gives the geometric mean of both ratios. For 1080 x 2160 the ratios
// are 1 and 1.125, so the three matches give 1, 1.125 and sqrt(1.125).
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
  // No Step follows this call, so the scale, the rect and the corners below must be right as soon
  // as they are read. Half the reference on both axes gives a factor of 0.5: 1080 x 1920 canvas
  // units then cover 540 x 960 pixels.
  presentation->SetScreen(540, 960);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(rt->rect().size(), Vec2(1080, 1920)) << "canvas units stay at the reference";
  Vec3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 0, 1e-3);
  EXPECT_NEAR(c[2].x, 540, 1e-3);
  EXPECT_NEAR(c[2].y, 960, 1e-3);

  // This screen has another shape than the reference, so the canvas can't keep its 1080 x 1920
  // units. Size times factor must still give the screen's pixels on both axes, whatever the match
  // setting is.
  presentation->SetScreen(1080, 2160);
  Step();
  float s = canvas->scaleFactor();
  EXPECT_NEAR(rt->rect().height * s, 2160, 1e-2);
  EXPECT_NEAR(rt->rect().width * s, 1080, 1e-2);
}

TEST_F(CanvasTest, CameraPlaneCanvasLiesWhereScreenPointsMeetThePlane) {
  auto* camGo = GameObject::Create("camera");
  camGo->transform()->SetPosition({1, 2, -10});
  // The camera is turned and moved off the origin, so a canvas that ignored either its rotation or
  // its position would miss the expected corners.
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
  // Listed in the order GetWorldCorners fills its array: bottom-left, top-left, top-right,
  // bottom-right. The z of 7 passed to ScreenToWorldPoint has to equal the plane distance set
  // above, or the two sets of points would lie on different planes.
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
  // The nested canvas asks for order 7 from the start, yet that number alone doesn't make it a
  // layer. It takes the override flag, and even then the scale factor stays that of the root.
  Canvas* nested = MakeCanvas("nested", 7, root->transform());
  EXPECT_TRUE(root->isLayer());
  EXPECT_FALSE(nested->isLayer());
  EXPECT_EQ(nested->rootCanvas(), root);
  nested->SetOverrideSorting(true);
  EXPECT_TRUE(nested->isLayer());
  EXPECT_FLOAT_EQ(nested->scaleFactor(), root->scaleFactor());
}

// Switching a camera-plane canvas off and on: a canvas inside it stands in as a root meanwhile (it is
// placed on the screen by itself), and belongs to the outer one again, where it was, once that is back.
TEST_F(CanvasTest, ACanvasInsideOneSwitchedOffAndOnIsBackWhereItWas) {
  auto* camGo = GameObject::Create("camera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* camera = camGo->AddComponent<render::Camera>();
  camera->SetFieldOfView(60);
  Canvas* outer = Canvas::CreateCameraPlane("outer", camera, 5);
  // Anchored to the bottom centre with its pivot on its own bottom edge. On the 1080 wide canvas
  // the 600 x 200 layer spans x 240 to 840 and y 300 to 500. The box centred at (300, 100) inside
  // it thus lies at screen (540, 400).
  RectTransform* layerRect = MakeRect("layer", outer->transform(), {0.5f, 0}, {0.5f, 0}, {0, 300}, {600, 200}, {0.5f, 0});
  Canvas* layer = layerRect->gameObject()->AddComponent<Canvas>();
  layer->SetOverrideSorting(true);
  layer->SetSortingOrder(7);
  Image* box = MakeBox("box", layerRect, {300, 100}, {200, 100});

  // Averages two opposite corners to find the box's centre in the world, then projects it through
  // the camera. Comparing screen positions keeps the check independent of the canvas's own units.
  auto screenCentre = [&] {
    Vec3 c[4];
    box->rectTransform()->GetWorldCorners(c);
    const Vec3 s = camera->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    return Vec2{s.x, s.y};
  };
  presentation->BuildDrawList();
  const Vec2 before = screenCentre();
  ASSERT_NEAR(before.x, 540, 0.5f);
  ASSERT_NEAR(before.y, 400, 0.5f) << "300 up for the layer, 100 up for the box's centre";
  // Kept from before the switch, because standing in as a root may place and scale the layer's
  // rect differently. The same value has to return along with the anchored position.
  const Vec3 scale = layerRect->localScale();

  outer->SetEnabled(false);
  presentation->BuildDrawList();
  Step();
  EXPECT_TRUE(layer->isRootCanvas()) << "with the outer canvas off, the layer is placed by itself";

  outer->SetEnabled(true);
  // Read straight after SetEnabled, with no Step or drawing in between. Giving the layer back must
  // therefore happen inside the enabling itself, not in a later update.
  EXPECT_FALSE(layer->isRootCanvas());
  EXPECT_EQ(layerRect->pivot(), Vec2(0.5f, 0));
  EXPECT_NEAR(layerRect->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(layerRect->anchoredPosition().y, 300, 1e-3) << "given back at once, before the next drawing";
  EXPECT_EQ(layerRect->localScale(), scale);
  EXPECT_EQ(layerRect->rect().size(), Vec2(600, 200));
  presentation->BuildDrawList();
  Step();
  const Vec2 after = screenCentre();
  EXPECT_NEAR(after.x, before.x, 0.5f);
  EXPECT_NEAR(after.y, before.y, 0.5f);
}

// A subtree scaled to nothing on either axis (a popup before it grows) draws nothing;
// scaled back, it draws again.
TEST_F(CanvasTest, ASubtreeAtScaleZeroDrawsNothing) {
  Canvas* canvas = MakeCanvas();
  MakeBox("backdrop", canvas->transform(), {540, 960}, {1080, 1920});
  Image* panel = MakeBox("panel", canvas->transform(), {540, 960}, {600, 600});
  MakeBox("button", panel->transform(), {300, 300}, {200, 100});
  // The starting count shows that the backdrop, the panel and the button make one draw apiece, so
  // the numbers in the table can be read as visible boxes.
  ASSERT_EQ(presentation->BuildDrawList().drawCount(), 3u);
  struct Case {
    Vec3 scale;
    size_t draws;
  };
  // A zero in x or y removes the panel and its button and leaves the backdrop, hence 1. A zero in
  // z flattens nothing on the screen, and 0.01 is small but not zero, so both keep all 3. The last
  // case returns to full scale after the others and shows that nothing stays hidden.
  const Case cases[] = {{{0, 0, 0}, 1}, {{0, 1, 1}, 1}, {{1, 0, 1}, 1}, {{1, 1, 0}, 3}, {{0.01f, 0.01f, 1}, 3}, {{1, 1, 1}, 3}};
  for (const Case& c : cases) {
    panel->transform()->SetLocalScale(c.scale);
    EXPECT_EQ(presentation->BuildDrawList().drawCount(), c.draws) << c.scale.x << "," << c.scale.y << "," << c.scale.z;
  }
}

}  // namespace
