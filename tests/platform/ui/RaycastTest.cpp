/*
 * Asks which graphics lie under a screen point and in what order, front-most first. Tests stack
 * overlapping boxes on one or more canvases, probe points chosen to fall inside some boxes and
 * outside others, then change one property and probe again. The hits are compared by object name,
 * so the boxes in a test need distinct names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

class RaycastTest : public UiTest {
 protected:
  // Relies on the front-most hit coming first in the list. The word "none" stands for an empty
  // result, so no box may carry that name.
  std::string TopHit(Vec2 p) {
    std::vector<RaycastResult> hits;
    RaycastAll(p, hits);
    return hits.empty() ? std::string("none") : hits.front().gameObject->name();
  }
  std::vector<std::string> AllHits(Vec2 p) {
    std::vector<RaycastResult> hits;
    RaycastAll(p, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    return names;
  }
};

TEST_F(RaycastTest, FrontMostFirstAcrossCanvasesSiblingsAndNestedLayers) {
  Canvas* low = MakeCanvas("low", 0);
  Canvas* high = MakeCanvas("high", 5);
  // The boxes overlap in steps along y = 500: the low box covers x 300 to 700, the first high box
  // 400 to 600, the second 500 to 600 and the slot 470 to 530. So x = 560 misses the slot, 480
  // misses the second high box, and 460 misses both.
  MakeBox("low box", low->transform(), {500, 500}, {400, 400});
  Image* under = MakeBox("high first", high->transform(), {500, 500}, {200, 200});
  MakeBox("high second", high->transform(), {550, 500}, {100, 100});
  // A slot-like nested canvas: part of its parent until it overrides sorting.
  RectTransform* slotRect = MakeRect("slot", low->transform(), {0, 0}, {0, 0}, {500, 500}, {60, 60});
  auto* slotCanvas = slotRect->gameObject()->AddComponent<Canvas>();
  MakeBox("slot item", slotRect, {30, 30}, {60, 60});

  EXPECT_EQ(AllHits({560, 500}), (std::vector<std::string>{"high second", "high first", "low box"}));
  EXPECT_EQ(TopHit({480, 500}), "high first");
  slotCanvas->SetOverrideSorting(true);
  slotCanvas->SetSortingOrder(9);
  EXPECT_EQ(TopHit({480, 500}), "slot item") << "the dragged slot lifts itself above the others";
  // An order of -1 puts the slot below its parent canvas, which has order 0, so even the low box
  // it was drawn over now comes first.
  slotCanvas->SetSortingOrder(-1);
  EXPECT_EQ(AllHits({480, 500}), (std::vector<std::string>{"high first", "low box", "slot item"}));
  under->SetRaycastTarget(false);
  EXPECT_EQ(TopHit({460, 500}), "low box") << "a graphic that is no raycast target lets the hit through";
  EXPECT_EQ(TopHit({900, 1500}), "none");
}

TEST_F(RaycastTest, SwitchedOffRaycasterGroupsAndMasksFilterHits) {
  Canvas* base = MakeCanvas("base", 0);
  Canvas* tutorial = MakeCanvas("tutorial", 10);
  MakeBox("button", base->transform(), {300, 300}, {200, 200});
  MakeBox("catcher", tutorial->transform(), {540, 960}, {1080, 1920}, Color::Clear());
  EXPECT_EQ(TopHit({300, 300}), "catcher") << "a full-screen catcher takes every touch";
  // Switching off the raycaster takes the whole canvas out of hit testing without hiding it. It
  // stays off for the rest of the test, since the catcher would otherwise answer the later probes.
  tutorial->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(TopHit({300, 300}), "button");

  RectTransform* groupRect = MakeRect("group", base->transform(), {0, 0}, {0, 0}, {800, 800}, {200, 200});
  auto* group = groupRect->gameObject()->AddComponent<CanvasGroup>();
  MakeBox("grouped", groupRect, {100, 100}, {200, 200});
  EXPECT_EQ(TopHit({800, 800}), "grouped");
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(TopHit({800, 800}), "none");
  group->SetBlocksRaycasts(true);
  group->SetAlpha(0);
  EXPECT_EQ(TopHit({800, 800}), "grouped") << "a transparent group still blocks";

  RectTransform* viewport = MakeRect("viewport", base->transform(), {0, 0}, {0, 0}, {300, 1200}, {200, 100});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // The content is 600 wide and centred in the 200 wide viewport, so it reaches from x = 0 to 600
  // while the mask lets through 200 to 400. The point at 550 is inside the content and outside the
  // mask.
  MakeBox("wide content", viewport, {100, 50}, {600, 100});
  EXPECT_EQ(TopHit({300, 1200}), "wide content");
  EXPECT_EQ(TopHit({550, 1200}), "none") << "clipped away by the mask";
}

TEST_F(RaycastTest, InactiveObjectsAndDisabledGraphicsAreNotHit) {
  Canvas* canvas = MakeCanvas();
  Image* box = MakeBox("box", canvas->transform(), {200, 200}, {100, 100});
  EXPECT_EQ(TopHit({200, 200}), "box");
  box->SetEnabled(false);
  EXPECT_EQ(TopHit({200, 200}), "none");
  // Enabled again before the object is deactivated, so the last check can fail for the inactive
  // object alone.
  box->SetEnabled(true);
  box->gameObject()->SetActive(false);
  EXPECT_EQ(TopHit({200, 200}), "none");
}

TEST_F(RaycastTest, RotatedRectanglesAreHitInsideTheirShape) {
  Canvas* canvas = MakeCanvas();
  Image* box = MakeBox("diamond", canvas->transform(), {500, 500}, {100, 100});
  // Turned by 45 degrees, the square reaches 50 * sqrt(2), about 70.7, from its centre along the
  // axes. A point 65 above the centre is now inside, though the upright box ended at 50. The point
  // (45, 45) off the centre was inside before and is now outside, about 63.6 away where the edge
  // is at 50.
  box->transform()->SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(TopHit({500, 565}), "diamond") << "a corner now points up";
  EXPECT_EQ(TopHit({545, 545}), "none") << "the old corner is outside";
}

}  // namespace
