/*
 * Checks conversions between viewport, screen, world and canvas positions, then a rectangle test,
 * alpha changes and an audio fade. The canvas results are measured from its centre in units of
 * 1080 by 1920, whatever the real pixel count. Each conversion test first builds a canvas and,
 * where needed, a camera, and works out its expected numbers by hand. The audio tests advance time
 * in frames of 0.1 s and watch the source and the tween together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "frame/Extensions.h"
#include "frame/VeltUtils.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/AppFixture.h"

using namespace platform;
using testing_support::AppTest;
using testing_support::LogCapture;

namespace {

// The default tolerance of 0.05 units absorbs float error from the projection and is still far
// below one canvas unit.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 0.05f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class GeometryTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    // One test changes the screen size, which is global, so the default comes back here for
    // whatever runs next.
    device::Configure({});
  }
  ui::Canvas* MakeCanvas() {
    GameObject* object = GameObject::CreateWith<ui::RectTransform>("Canvas");
    auto* canvas = object->AddComponent<ui::Canvas>();
    // The canvas gets one frame before it is used, so its size is settled when positions are
    // computed.
    Step();
    return canvas;
  }
  render::Camera* MakeMainCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    // The tag makes this the main camera, the one used when a caller names none.
    object->SetTag("MainCamera");
    return object->AddComponent<render::Camera>();
  }
};

TEST_F(GeometryTest, CanvasPositionsAreInCanvasUnitsFromTheCentre) {
  ui::Canvas* canvas = MakeCanvas();
  ExpectNear(VeltUtils::ViewportToCanvasPosition(canvas, {0.5f, 0.5f, 7}), {0, 0, 0});
  // The offset from the middle is scaled by the canvas size: (0.75 - 0.5) * 1080 = 270 and (0.25 -
  // 0.5) * 1920 = -480. The depth of 7 in the line above is dropped from the result.
  ExpectNear(VeltUtils::ViewportToCanvasPosition(canvas, {0.75f, 0.25f, 0}), {270, -480, 0});
  ExpectNear(VeltUtils::ScreenToCanvasPosition(canvas, {810, 480, 0}), {270, -480, 0});

  // Half the pixels: the canvas keeps its units, so the same screen fraction lands on the same spot.
  device::Configure({.screen = device::ScreenSize{540, 960}});
  // 405 of 540 and 240 of 960 are again 0.75 and 0.25, so the result equals the one at full
  // resolution.
  ExpectNear(VeltUtils::ScreenToCanvasPosition(canvas, {405, 240, 0}), {270, -480, 0});
  ExpectNear(VeltUtils::ScreenToCanvasPosition(canvas, {0, 960, 0}), {-540, 960, 0});
}

TEST_F(GeometryTest, WorldPointsGoThroughTheGivenOrTheMainCamera) {
  ui::Canvas* canvas = MakeCanvas();
  render::Camera* main = MakeMainCamera();
  Step();
  // At distance 10 a 60 degree view is 2 * 10 * tan(30) high; the portrait screen is 9/16 as wide.
  const float halfHeight = 10 * std::tan(30 * kDeg2Rad);
  const float halfWidth = halfHeight * 1080.0f / 1920.0f;
  // Half of each half extent is a quarter of the view from the centre, about 1.62 and 2.89 world
  // units. On the canvas a quarter of 1080 by 1920 is 270 and 480.
  const Vec3 world{halfWidth / 2, halfHeight / 2, 10};
  ExpectNear(VeltUtils::WorldToCanvasPosition(canvas, world), {270, 480, 0});
  ExpectNear(VeltUtils::WorldToCanvasPosition(canvas, world, main), {270, 480, 0});

  auto* other = GameObject::Create("Other Camera")->AddComponent<render::Camera>();
  // The second camera is moved sideways and up by the point's own offset, so the point lies
  // straight ahead and must land in the centre. A result of 270, 480 would mean that the camera
  // argument was ignored.
  other->transform()->SetPosition({halfWidth / 2, halfHeight / 2, 0});
  ExpectNear(VeltUtils::WorldToCanvasPosition(canvas, world, other), {0, 0, 0});
}

TEST_F(GeometryTest, WithoutACameraTheCanvasCentreIsAnError) {
  ui::Canvas* canvas = MakeCanvas();
  LogCapture log;
  // The centre is also a valid answer, so the log line is what tells a missing camera from a real
  // hit.
  ExpectNear(VeltUtils::WorldToCanvasPosition(canvas, {1, 2, 3}), {0, 0, 0});
  EXPECT_TRUE(log.Contains("ERROR [VeltUtils] => WorldToCanvasPosition without a camera"));
}

TEST_F(GeometryTest, PointInsideRectIncludesTheEdges) {
  ui::Canvas* canvas = MakeCanvas();
  GameObject* object = GameObject::CreateWith<ui::RectTransform>("Bag", canvas->transform());
  auto* rect = ui::RectTransform::Of(object);
  rect->SetSizeDelta({200, 100});
  rect->SetAnchoredPosition({0, 0});
  Vec3 corners[4];
  rect->GetWorldCorners(corners);
  // The corners start at the bottom left and go round clockwise, so 0 and 2 are opposite ends.
  const Vec3 bottomLeft = corners[0], topRight = corners[2];
  // World and canvas units must be the same size here, otherwise the half-unit offsets below would
  // not be clearly outside.
  ASSERT_NEAR(topRight.x - bottomLeft.x, 200, 0.01f);
  ASSERT_NEAR(topRight.y - bottomLeft.y, 100, 0.01f);

  const Vec3 centre = (bottomLeft + topRight) * 0.5f;
  struct Case {
    Vec3 point;
    bool inside;
  };
  const Case cases[] = {
      {centre, true},
      {bottomLeft, true},
      {topRight, true},
      {{bottomLeft.x, topRight.y, 0}, true},
      {centre + Vec3{0, 0, 50}, true},  // depth does not matter
      {{bottomLeft.x - 0.5f, centre.y, 0}, false},
      {{topRight.x + 0.5f, centre.y, 0}, false},
      {{centre.x, topRight.y + 0.5f, 0}, false},
      {{centre.x, bottomLeft.y - 0.5f, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VeltUtils::IsPointInsideOfRect(c.point, rect), c.inside) << c.point.x << ", " << c.point.y;
  EXPECT_FALSE(VeltUtils::IsPointInsideOfRect(centre, nullptr));
}

TEST_F(GeometryTest, SetAlphaOfAPictureKeepsItsColour) {
  ui::Canvas* canvas = MakeCanvas();
  auto* image = GameObject::CreateWith<ui::RectTransform>("Picture", canvas->transform())->AddComponent<ui::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  Extensions::SetAlpha(image, 0.25f);
  EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
  Extensions::SetAlpha(nullptr, 0.5f);  // no picture, nothing to change
  // The cast sends the picture through its base class, so this helper is shown to work on a
  // general graphic.
  VeltUtils::SetAlpha(static_cast<ui::Graphic*>(image), 0.75f);
  EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.75f));
}

TEST_F(GeometryTest, AudioFadeOutLowersTheVolumeThenStops) {
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = "music";
  clip->length = 30;
  auto* source = GameObject::Create("Music")->AddComponent<audio::AudioSource>();
  source->SetClip(clip);
  source->SetVolume(0.8f);
  source->Play();
  ASSERT_TRUE(source->isPlaying());

  Tween fade = VeltUtils::AudioFadeOut(source, 1.0f);
  EXPECT_TRUE(fade.IsActive());
  // Five frames are half of the one-second fade, so the volume must lie strictly between its ends
  // and the source must still play.
  Step(5, 0.1f);
  EXPECT_GT(source->volume(), 0.0f);
  EXPECT_LT(source->volume(), 0.8f);
  EXPECT_TRUE(source->isPlaying());
  // This brings the time to 1.1 s, one frame past the end, so rounding in the sum of the steps
  // cannot leave the fade unfinished.
  Step(6, 0.1f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(fade.IsActive());

  EXPECT_FALSE(VeltUtils::AudioFadeOut(nullptr, 1.0f).IsActive());
}

TEST_F(GeometryTest, AFadeOfADestroyedPlayerEndsQuietly) {
  auto* source = GameObject::Create("Music")->AddComponent<audio::AudioSource>();
  Tween fade = VeltUtils::AudioFadeOut(source, 1.0f);
  Step(2, 0.1f);
  // The source goes 0.2 s into the fade. The tween has to end without it, and the test reads just
  // the tween from here on because source no longer points to a live object.
  Destroy(source->gameObject());
  Step(20, 0.1f);
  EXPECT_FALSE(fade.IsActive());
}

}  // namespace
