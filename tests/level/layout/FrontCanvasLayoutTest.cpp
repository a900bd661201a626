// The front canvas out of the unsafe bands, on the simulated screens the level is played on: the top
// bar grows under a notch and keeps the bubble at its distance; on narrow screens the desk goes down
// into the slot area; the camera follows the desk so the counter moves with it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "level/layout/FrontCanvasLayout.h"
#include "level/package/PackageController.h"
#include "level/package/PackageManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Presentation.h"
#include "shared/SafeArea.h"

namespace {

using namespace platform;
using ui::RectTransform;

// The bag is 4.7 units in front of the camera. At a 60 degree view the visible height there is 2 *
// 4.7 * tan(30°), about 5.43 units, the factor that turns a shift on the canvas into a camera
// move.
constexpr float kBagZ = -5.3f;
constexpr float kCameraZ = -10;

RectTransform* Rect(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                    Vec2 size) {
  auto* rect = RectTransform::Of(GameObject::CreateWith<RectTransform>(name, parent));
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

class FrontCanvasLayoutTest : public ::testing::Test {
 protected:
  // Builds the canvas by hand in the given screen and runs one frame, after which the layout can
  // be checked. The starting positions have to be set before that, because the layout works from
  // the values it first records. The parameters top and bottom are unsafe bands in screen pixels.
  void Build(int width, int height, int top, int bottom, float bubbleY = -200) {
    log::SetStderrEnabled(false);
    app = std::make_unique<App>();
    // No scene is loaded here, so one has to be active before objects are created.
    SceneManager::EnsureActiveScene();
    PresentationOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    options.safeAreaTop = top;
    options.safeAreaBottom = bottom;
    presentation = std::make_unique<Presentation>(*app, options);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 0.5f, kCameraZ});
    camera = cameraObject->AddComponent<render::Camera>();
    canvas = ui::Canvas::CreateCameraPlane("Front Canvas", camera, 5);
    Transform* root = canvas->transform();
    topBar = Rect("Top Bar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 180});
    bubble = Rect("Bubble", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, bubbleY}, {506, 290});
    container = Rect("Bottom Container", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 560});
    // The desk's centre lies on the container's top edge, both at 560, and the tests expect the
    // two to move together.
    desk = Rect("Desk", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 560}, {1200, 22});
    slots = Rect("Slots", container, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The insets leave the slots 560 - 26 - 36 = 498 units of height.
    slots->SetOffsetMin({30, 26});
    slots->SetOffsetMax({-30, -36});
    glass = Rect("Glass Inner", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 8}, {1060, 556});

    GameObject* bag = GameObject::Create("Package");
    bag->transform()->SetPosition({0, -0.5f, kBagZ});
    auto* package = GameObject::Create("Package Manager")->AddComponent<PackageManager>();
    package->_package = bag->AddComponent<PackageController>();
    // Only its bag's position is read here; its level wiring stays off.
    package->SetEnabled(false);

    layout = canvas->gameObject()->AddComponent<FrontCanvasLayout>();
    layout->_topBarRect = topBar;
    layout->_orderBubbleRect = bubble;
    layout->_minMarginTopBarBuble = 40;
    layout->_bottomContainer = container;
    layout->_desk = desk;
    layout->_slots = slots;
    layout->_glassInner = glass;
    layout->_camera = camera;
    // Injection is done by hand, as there is no installer in this scene; the second dependency is
    // left null.
    layout->OnInject(package, nullptr);
    app->Step(1.0f / 60);
  }
  void TearDown() override {
    // The presentation refers to the app and goes first. The raw pointers below belong to the
    // scene and are not valid after this.
    presentation.reset();
    app.reset();
  }

  std::unique_ptr<App> app;
  std::unique_ptr<Presentation> presentation;
  render::Camera* camera = nullptr;
  ui::Canvas* canvas = nullptr;
  RectTransform *topBar = nullptr, *bubble = nullptr, *container = nullptr, *desk = nullptr, *slots = nullptr,
                *glass = nullptr;
  FrontCanvasLayout* layout = nullptr;
};

TEST_F(FrontCanvasLayoutTest, SafeAreaMeasuresTheBandsInScreenPixels) {
  Build(1080, 1920, 90, 60);
  EXPECT_FLOAT_EQ(SafeArea::topAreaHeight(), 90);
  EXPECT_FLOAT_EQ(SafeArea::bottomAreaHeight(), 60);
  EXPECT_FLOAT_EQ(SafeArea::safeArea().height, 1920 - 150);
}

// The bar grows by 67.5, three quarters of the 90 pixel notch, to 247.5. With the margin of 40 the
// bubble may start no higher than -287.5, so it is pushed down from -200. The scale factor of 1
// lets pixels and canvas units be compared directly.
TEST_F(FrontCanvasLayoutTest, ANinetyPixelNotchGrowsTheTopBarAndPushesTheBubbleDown) {
  Build(1080, 1920, 90, 0, -200);
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_FLOAT_EQ(topBar->sizeDelta().y, 180 + 67.5f);
  EXPECT_FLOAT_EQ(bubble->anchoredPosition().y, -(180 + 67.5f + 40));
}

// At -610 the bubble is already lower than the limit of -287.5; the margin is a minimum, not a
// fixed distance.
TEST_F(FrontCanvasLayoutTest, ABubbleAlreadyFarEnoughBelowTheBarStays) {
  Build(1080, 1920, 90, 0, -610);
  EXPECT_FLOAT_EQ(bubble->anchoredPosition().y, -610);
}

// An aspect of 1080 / 1920 = 0.5625 does not count as narrow, so the values given in Build come
// through unchanged.
TEST_F(FrontCanvasLayoutTest, WithoutBandsOnTheReferenceScreenNothingMoves) {
  Build(1080, 1920, 0, 0, -610);
  EXPECT_FLOAT_EQ(topBar->sizeDelta().y, 180);
  EXPECT_FLOAT_EQ(bubble->anchoredPosition().y, -610);
  EXPECT_FLOAT_EQ(desk->anchoredPosition().y, 560);
  EXPECT_FLOAT_EQ(container->offsetMax().y, 560);
  EXPECT_FLOAT_EQ(slots->offsetMin().y, 26);
  EXPECT_FLOAT_EQ(glass->anchoredPosition().y, 8);
  EXPECT_FLOAT_EQ(camera->transform()->position().y, 0.5f);
}

// The aspect is 0.5 here. The desk goes down by a fifth of the slot height, 0.2 * 498 = 99.6, to
// 460.4, and the container's top edge goes with it, so the slots lose height from above.
TEST_F(FrontCanvasLayoutTest, ANarrowScreenLowersTheDeskIntoTheSlotAreaAndRaisesTheCamera) {
  Build(1080, 2160, 0, 0);
  ASSERT_LT(camera->aspect(), FrontCanvasLayout::kNarrowAspect);
  const float slotsHeight = 560 - 26 - 36;
  const float extra = 0.2f * slotsHeight;
  EXPECT_NEAR(desk->anchoredPosition().y, 560 - extra, 1e-3f);
  EXPECT_NEAR(container->offsetMax().y, 560 - extra, 1e-3f);
  EXPECT_FLOAT_EQ(slots->offsetMin().y, 26);  // the slots' bottom edge stays
  EXPECT_FLOAT_EQ(glass->anchoredPosition().y, 8);
  const float depth = std::fabs(kCameraZ - kBagZ);
  const float viewHeight = 2 * depth * std::tan(30 * kDeg2Rad);
  // The desk's shift is in canvas units, so the screen height is converted to the same units
  // before the ratio is taken. The camera goes up because that makes the counter appear lower,
  // along with the desk.
  const float canvasHeight = 2160 / canvas->scaleFactor();
  EXPECT_NEAR(camera->transform()->position().y, 0.5f + viewHeight * extra / canvasHeight, 1e-4f);
}

// Unlike the notch at the top, the bottom band counts in full: 560, 26 and 8 each grow by 60. The
// camera goes down by 5.43 * 60 / 1920, about 0.17, to roughly 0.33, so the counter rises on the
// screen with the desk.
TEST_F(FrontCanvasLayoutTest, ABottomBandRaisesTheDeskSlotsAndGlassAndLowersTheCameraByTheSameShare) {
  Build(1080, 1920, 90, 60);
  EXPECT_FLOAT_EQ(desk->anchoredPosition().y, 620);
  EXPECT_FLOAT_EQ(container->offsetMax().y, 620);
  EXPECT_FLOAT_EQ(slots->offsetMin().y, 86);
  EXPECT_FLOAT_EQ(glass->anchoredPosition().y, 68);
  const float viewHeight = 2 * std::fabs(kCameraZ - kBagZ) * std::tan(30 * kDeg2Rad);
  EXPECT_NEAR(camera->transform()->position().y, 0.5f - viewHeight * 60 / 1920, 1e-4f);

  // Each level load lays the bottom out again from the values first recorded, never cumulatively.
  layout->BottomLayout();
  layout->BottomLayout();
  // Adding the band to the current position on each call would have brought the desk to 740 by
  // now.
  EXPECT_FLOAT_EQ(desk->anchoredPosition().y, 620);
  EXPECT_NEAR(camera->transform()->position().y, 0.5f - viewHeight * 60 / 1920, 1e-4f);
}

}  // namespace
