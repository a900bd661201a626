/*
 * Checks how anchors, pivot, anchored position and size delta turn into world corners, and how
 * these values change when a rectangle is moved, resized or given a new parent. Most tests place a
 * parent with its pivot at the bottom-left corner, so expected corners can be added up from its
 * position and size. The overlay canvas maps one unit to one pixel, which lets world and screen
 * numbers be compared directly. The last test goes the other way, from screen points back to
 * rectangles, on an overlay and on a camera plane.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransformUtility.h"
#include "platform/window/Presentation.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

class RectTransformTest : public UiTest {};

// Corner 0 is the bottom-left and corner 2 the top-right. The top-left is checked as well, so
// corners in the wrong order or a sheared rectangle would be noticed. It suits upright rectangles
// alone, since it takes a minimum and a maximum.
void ExpectCorners(RectTransform* rt, Vec2 min, Vec2 max, const char* what) {
  Vec3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, min.x, 1e-3) << what;
  EXPECT_NEAR(c[0].y, min.y, 1e-3) << what;
  EXPECT_NEAR(c[2].x, max.x, 1e-3) << what;
  EXPECT_NEAR(c[2].y, max.y, 1e-3) << what;
  EXPECT_NEAR(c[1].x, min.x, 1e-3) << what << " (top-left)";
  EXPECT_NEAR(c[1].y, max.y, 1e-3) << what << " (top-left)";
}

// Anchors, pivot, anchored position and size delta inside a 400 x 200 parent whose bottom-left corner
// sits at screen (100, 300).
TEST_F(RectTransformTest, AnchorsAndOffsetsGiveWorldCorners) {
  // Size is a size delta: it is added to the span between the anchors, which is zero for point
  // anchors. In "stretched with insets" the span is 400 x 200, so a delta of (-20, -40) gives 380
  // x 160, centred in the parent, from (110, 320) to (490, 480). In the last case the width is 400
  // - 30 = 370 and the left pivot sits 15 in from the parent's edge, giving x from 115 to 485.
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 min, max;
  };
  const Case cases[] = {
      {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375}, {350, 425}},
      {"bottom-left, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 320}, {140, 360}},
      {"top-right, pivot top-right, moved in", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 50}, {440, 445}, {490, 495}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 320}, {490, 480}},
      {"top band 60 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 440}, {500, 500}},
      {"stretched width, pivot left, shifted", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {15, 0}, {-30, 10}, {115, 395}, {485, 405}},
  };
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("parent", canvas->transform(), {0, 0}, {0, 0}, {100, 300}, {400, 200}, {0, 0});
  for (const Case& c : cases) {
    // The children stay in place side by side, since a rectangle's corners don't depend on its
    // siblings.
    RectTransform* rt = MakeRect(c.what, parent, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
    ExpectCorners(rt, c.min, c.max, c.what);
  }
}

TEST_F(RectTransformTest, OffsetsMoveEdgesAndKeepTheOtherEdge) {
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {0, 0});
  RectTransform* rt = MakeRect("child", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // With stretched anchors, the minimum offset is measured from the parent's bottom-left and the
  // maximum from its top-right. Moving in from the right and the top therefore takes negative
  // numbers: 400 - 30 = 370 and 200 - 40 = 160.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
  ExpectCorners(rt, {10, 20}, {370, 160}, "inset on all sides");
  // Moving one edge changes both the size and the anchored position underneath. The second check
  // shows that those two changes cancel out at the opposite edge.
  rt->SetOffsetMax({0, 0});
  ExpectCorners(rt, {10, 20}, {400, 200}, "the minimum edge stays when the maximum moves");
}

TEST_F(RectTransformTest, AnchoredPositionSurvivesParentResizeAndLocalMovesUpdateIt) {
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {0, 0});
  RectTransform* rt = MakeRect("child", parent, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1});
  // The anchored position is the stored value and the local position follows from it. The parent's
  // top-right corner moves to (600, 300), so the child's top-right pivot goes to (590, 290).
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(-10, -10));
  ExpectCorners(rt, {570, 270}, {590, 290}, "follows the parent's top-right corner");

  // A tween or a world move goes through the transform; the anchored position follows it.
  rt->SetLocalPosition(rt->localPosition() + Vec3{-50, 0, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(-60, -10));
  // The pivot is the child's top-right corner, so the 20 x 20 rectangle reaches down and left from
  // the given point.
  rt->SetPosition({300, 100, 0});
  ExpectCorners(rt, {280, 80}, {300, 100}, "a world move places the pivot");
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlace) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("a", canvas->transform(), {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
  RectTransform* b = MakeRect("b", canvas->transform(), {0, 0}, {0, 0}, {600, 900}, {300, 300}, {0, 0});
  RectTransform* child = MakeRect("child", a, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  // The true asks for the world place to be kept, so the anchored position has to be worked out
  // anew against the new parent.
  child->SetParent(b, true);
  ExpectCorners(child, {175, 175}, {225, 225}, "same place under the new parent");
  // The child's centre stays at (200, 200), while the centre of "b", where its anchors now point,
  // is at (600 + 150, 900 + 150) = (750, 1050).
  EXPECT_EQ(child->anchoredPosition(), Vec2(200 - 750, 200 - 1050));
}

TEST_F(RectTransformTest, InsetFromParentEdgeAnchorsToThatEdge) {
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {0, 0});
  // Starts with centred anchors, which would carry the child along with the parent's middle on a
  // resize. The checks after the resize thus show that the anchors moved to the chosen edges.
  RectTransform* rt = MakeRect("child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 100);
  // This call must leave the horizontal placement from the line before untouched. The lower edge
  // is 200 - 30 - 50 = 120, and in the parent of height 400 it becomes 320.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 50);
  ExpectCorners(rt, {20, 120}, {120, 170}, "20 from the left, 30 from the top");
  parent->SetSizeDelta({800, 400});
  ExpectCorners(rt, {20, 320}, {120, 370}, "still 30 from the top of a taller parent");
}

TEST_F(RectTransformTest, ScreenPointsMeetRectanglesOnOverlayAndCameraCanvases) {
  Canvas* canvas = MakeCanvas();
  RectTransform* box = MakeRect("box", canvas->transform(), {0, 0}, {0, 0}, {500, 500}, {100, 100});
  Vec2 local;
  // An overlay canvas has no camera, hence the null argument. The local point is measured from the
  // pivot, here the centre at (500, 500), so (520, 470) becomes (20, -30).
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(box, {520, 470}, nullptr, local));
  EXPECT_NEAR(local.x, 20, 1e-3);
  EXPECT_NEAR(local.y, -30, 1e-3);
  // The box covers 450 to 550 on both axes. The two probes differ just in x, one pixel to either
  // side of the right edge.
  EXPECT_TRUE(RectangleContainsScreenPoint(box, {549, 451}, nullptr));
  EXPECT_FALSE(RectangleContainsScreenPoint(box, {551, 451}, nullptr));

  auto* camGo = GameObject::Create("camera");
  camGo->transform()->SetPosition({3, 2, -10});
  auto* camera = camGo->AddComponent<render::Camera>();
  auto* planeGo = GameObject::CreateWith<RectTransform>("plane canvas");
  auto* plane = planeGo->AddComponent<Canvas>();
  plane->SetRenderMode(RenderMode::ScreenSpaceCamera);
  // On the camera plane, the same camera has to be passed to the utility calls below, since it
  // links screen points to the tilted or shifted plane in the world.
  plane->SetWorldCamera(camera);
  plane->SetPlaneDistance(5);
  RectTransform* onPlane = MakeRect("on plane", planeGo->transform(), {0, 0}, {0, 0}, {300, 400}, {100, 100});
  EXPECT_TRUE(RectangleContainsScreenPoint(onPlane, {340, 440}, camera));
  Rect screenRect = ScreenRectOf(onPlane, camera);
  // The rectangle is centred at (300, 400), so its lower-left corner is at (250, 350). The
  // tolerance is wider than above because the corners pass through the camera's projection.
  EXPECT_NEAR(screenRect.x, 250, 0.05);
  EXPECT_NEAR(screenRect.y, 350, 0.05);
  EXPECT_NEAR(screenRect.width, 100, 0.05);
}

}  // namespace
