/*
 * Checks the camera's conversions between screen and world, the choice of the main camera, and the
 * order and bounds of world sprites. The tests build objects in the scene of the UI fixture, whose
 * screen is 1080 by 1920 pixels, and read the result from the camera or from the draw list that
 * the presentation builds.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::render;
using testing_support::UiTest;

namespace {

class CameraTest : public UiTest {
 protected:
  // The camera gets no tag, so Camera::main() doesn't return it until a test tags its object.
  Camera* MakeCamera(Vec3 position, Vec3 euler, float fov) {
    auto* go = GameObject::Create("camera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    auto* camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(fov);
    return camera;
  }
};

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
  struct Case {
    Vec3 position, euler;
    float fov;
    Vec3 screen;  // pixels and distance
  };
  // The first case is the screen's centre at distance 10 from a camera at z = -10, which is the
  // world origin. The others add a corner, a tilted camera and one that looks backwards.
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}, 60, {540, 960, 10}},
      {{0, 0, -10}, {0, 0, 0}, 60, {0, 0, 3}},
      {{1, 2, 3}, {15, -30, 5}, 45, {100, 1800, 7.5f}},
      {{-5, 0, 8}, {0, 180, 0}, 90, {1080, 960, 0.5f}},
  };
  for (const Case& c : cases) {
    Camera* camera = MakeCamera(c.position, c.euler, c.fov);
    Vec3 world = camera->ScreenToWorldPoint(c.screen);
    Vec3 back = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2);
    EXPECT_NEAR(back.z, c.screen.z, 1e-4);
    Vec3 viewport = camera->WorldToViewportPoint(world);
    // Viewport coordinates are screen pixels divided by the screen size, so pixel 540 of 1080
    // becomes 0.5.
    EXPECT_NEAR(viewport.x, c.screen.x / 1080, 1e-4);
    EXPECT_NEAR(viewport.y, c.screen.y / 1920, 1e-4);
    Destroy(camera->gameObject());
  }
}

TEST_F(CameraTest, ProjectionFollowsFieldOfViewAndAspect) {
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 90);
  // At distance 10 a 90-degree view is 20 units high; the width follows the 1080:1920 aspect.
  Vec3 top = camera->ScreenToWorldPoint({540, 1920, 10});
  // Half the height is 10 * tan(45°) = 10, and half the width is 10 * 1080 / 1920 = 5.625.
  Vec3 right = camera->ScreenToWorldPoint({1080, 960, 10});
  EXPECT_NEAR(top.y, 10, 1e-3);
  EXPECT_NEAR(right.x, 10 * 1080.0f / 1920.0f, 1e-3);
  EXPECT_NEAR(camera->FrustumHeightAtDistance(10), 20, 1e-3);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 540, 1e-3);
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndInactiveCamerasDrawNothing) {
  Camera* other = MakeCamera({0, 0, -10}, {}, 60);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera({0, 0, -10}, {}, 60);
  main->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), main);
  // The untagged camera is destroyed, and a step run, before any draws are counted, so that the
  // count concerns the main camera.
  Destroy(other->gameObject());
  Step();

  auto* spriteObject = GameObject::Create("sprite");
  auto* sprite = spriteObject->AddComponent<SpriteRenderer>();
  sprite->SetSprite(Sprite::Create(Texture::Solid(100, 100, Color::White())));
  EXPECT_EQ(presentation->BuildDrawList().drawCount(), 1u);
  // The tag stays on the object, yet an inactive camera is neither found as main nor used for
  // drawing.
  main->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(presentation->BuildDrawList().drawCount(), 0u);
}

TEST_F(CameraTest, WorldSpritesDrawBackToFrontAndReportBounds) {
  MakeCamera({0, 0, -10}, {}, 60)->gameObject()->SetTag("MainCamera");
  auto texture = Texture::Solid(200, 100, Color::White());
  auto add = [&](const char* name, Vec3 position, int order) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(std::make_shared<Sprite>(texture, Rect{0, 0, 200, 100}, Vec2{0.5f, 0}, 100.0f));
    r->SetSortingOrder(order);
    return r;
  };
  // From the camera at z = -10 the distances are 8, 15 and 18. By distance alone the last would be
  // drawn first, but its higher sorting order puts it on top. Near is added before far, so
  // creation order can't explain the result.
  SpriteRenderer* near = add("near", {0, 0, -2}, 0);
  SpriteRenderer* far = add("far", {0, 0, 5}, 0);
  SpriteRenderer* front = add("front by order", {0, 0, 8}, 1);
  const auto& list = presentation->BuildDrawList();
  ASSERT_EQ(list.drawCount(), 3u);
  EXPECT_EQ(list.commands()[0].sourceId, far->gameObject()->instanceId());
  EXPECT_EQ(list.commands()[1].sourceId, near->gameObject()->instanceId());
  EXPECT_EQ(list.commands()[2].sourceId, front->gameObject()->instanceId());

  // At 100 pixels per unit the sprite is 2 by 1 units. Doubling x makes it 4 wide, and the centred
  // pivot spreads that from -2 to 2.
  near->transform()->SetLocalScale({2, 1, 1});
  Bounds b = near->bounds();
  EXPECT_NEAR(b.min().x, -2, 1e-4);
  EXPECT_NEAR(b.max().x, 2, 1e-4);
  EXPECT_NEAR(b.min().y, 0, 1e-4) << "the pivot sits at the bottom edge";
  EXPECT_NEAR(b.max().y, 1, 1e-4);
}

}  // namespace
