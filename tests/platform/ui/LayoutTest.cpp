/*
 * Builds rows and grids of child rectangles, lets a layout pass run, and compares the children's
 * places in screen pixels with positions worked out by hand. A pass normally happens during Step,
 * so tests change settings first and read corners afterwards; the last test forces the pass
 * without a frame. The canvas units equal pixels here, so the expected numbers follow directly
 * from sizes, spacing and padding.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

class LayoutTest : public UiTest {
 protected:
  // Bottom-left corners of the children in screen pixels.
  static std::vector<Vec2> Corners(RectTransform* parent) {
    // The result follows sibling order, so the expected lists have to name the children in the
    // order they were created.
    std::vector<Vec2> out;
    for (Transform* t : parent->children()) {
      Vec3 c[4];
      RectTransform::Of(t->gameObject())->GetWorldCorners(c);
      out.push_back({c[0].x, c[0].y});
    }
    return out;
  }
  static void ExpectCorners(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const char* what) {
    // A failed ASSERT leaves this helper at once, which keeps the loop from indexing past the end
    // of the shorter list.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " child " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << " child " << i;
    }
  }
};

// The start corner and axis decide the order in which cells are filled, while the alignment
// decides where the whole block sits within the padding. In the first case the inner width is 390:
// three cells take 320 and a fourth would need 430, so the row breaks after three. The top row's
// lower edge is 300 - 5 - 100 = 195, and the next is 120 lower, at 75. The last case fills from
// the lower right, yet its 320 x 220 block still hangs from the upper left, so the first cell is
// at (225, 75).
TEST_F(LayoutTest, GridPlacesCellsByCornerAxisConstraintAndAlignment) {
  struct Case {
    const char* what;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    TextAnchor alignment;
    std::vector<Vec2> corners;
  };
  // A 400 x 300 grid at (0, 0), cells 100 x 100, spacing 10 x 20, padding 5 on every side, 5 children.
  const Case cases[] = {
      {"flexible rows from the upper left",
       GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, GridLayoutGroup::Constraint::Flexible, 1,
       TextAnchor::UpperLeft, {{5, 195}, {115, 195}, {225, 195}, {5, 75}, {115, 75}}},
      {"two columns, centred",
       GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount, 2, TextAnchor::MiddleCenter,
       // 3 rows need 340 of 300: the block overflows evenly at top and bottom.
       {{95, 220}, {205, 220}, {95, 100}, {205, 100}, {95, -20}}},
      {"columns first from the lower right",
       GridLayoutGroup::Corner::LowerRight, GridLayoutGroup::Axis::Vertical,
       GridLayoutGroup::Constraint::FixedRowCount, 2, TextAnchor::UpperLeft,
       {{225, 75}, {225, 195}, {115, 75}, {115, 195}, {5, 75}}},
  };
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    RectTransform* rt = MakeRect(c.what, canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 300}, {0, 0});
    auto* grid = rt->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 20});
    grid->SetPadding({5, 5, 5, 5});
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetConstraint(c.constraint, c.count);
    grid->SetChildAlignment(c.alignment);
    // Created at 30 x 30 in the middle, so both the position and the 100 x 100 size checked below
    // have to come from the grid.
    for (int i = 0; i < 5; ++i) MakeRect("cell", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30});
    Step();
    ExpectCorners(Corners(rt), c.corners, c.what);
    for (Transform* t : rt->children()) EXPECT_EQ(RectTransform::Of(t->gameObject())->rect().size(), Vec2(100, 100));
  }
}

TEST_F(LayoutTest, HorizontalRowUsesPreferredWidthsAndFitsContent) {
  Canvas* canvas = MakeCanvas();
  // The pivot is at the left edge, so the fitted width grows to the right and x = 100 stays fixed.
  // The starting width of 10 is far too small and must be replaced by the fit.
  RectTransform* row = MakeRect("row", canvas->transform(), {0, 0}, {0, 0}, {100, 500}, {10, 200}, {0, 0.5f});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetSpacing(20);
  // Left is 10 and right is 30. Unequal values show up in the first card's place (100 + 10 = 110)
  // and in the total width.
  group->SetPadding({10, 30, 0, 0});
  group->SetChildControlWidth(true);
  group->SetChildAlignment(TextAnchor::MiddleLeft);
  group->SetFitWidthToContent(true);
  std::vector<LayoutElement*> elements;
  for (int i = 0; i < 3; ++i) {
    // The card's own width of 50 gives way to the preferred 100, because the group controls the
    // width. Its height of 80 stays, and centring it in the row's 400 to 600 span puts the lower
    // edge at 460.
    RectTransform* card = MakeRect("card", row, {0, 0}, {0, 0}, {0, 0}, {50, 80});
    elements.push_back(card->gameObject()->AddComponent<LayoutElement>());
    elements.back()->SetPreferredWidth(100);
  }
  Step();
  EXPECT_FLOAT_EQ(row->rect().width, 10 + 100 * 3 + 20 * 2 + 30);
  ExpectCorners(Corners(row), {{110, 460}, {230, 460}, {350, 460}}, "evenly spaced, vertically centred");

  // One card grows (as the centred card of a carousel does); the row follows in the next pass only.
  elements[1]->SetPreferredWidth(120);
  // Changing a preferred width merely queues the row. The count shows the work is waiting, and
  // after the Step it must be back at zero, or the row would be laid out again without need.
  EXPECT_GT(LayoutGroup::pendingCount(), 0u);
  Step();
  EXPECT_EQ(LayoutGroup::pendingCount(), 0u);
  // The first two cards keep their left edges and the third moves by the 20 that the second one
  // gained, from 350 to 370. The row widens from 380 to 400.
  ExpectCorners(Corners(row), {{110, 460}, {230, 460}, {370, 460}}, "after the widening");
  EXPECT_FLOAT_EQ(row->rect().width, 400);

  // Inactive children and children that ignore layout take no place.
  row->GetChild(0)->gameObject()->SetActive(false);
  elements[2]->SetIgnoreLayout(true);
  Step();
  EXPECT_FLOAT_EQ(row->rect().width, 10 + 120 + 30);
  Vec3 c[4];
  // With the first card inactive, the second takes its place right after the left padding.
  RectTransform::Of(row->GetChild(1)->gameObject())->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 110, 1e-3);
}

TEST_F(LayoutTest, ForcedRebuildLaysOutAtOnce) {
  Canvas* canvas = MakeCanvas();
  RectTransform* row = MakeRect("row", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {1000, 100}, {0, 0});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetSpacing(10);
  MakeRect("a", row, {0, 0}, {0, 0}, {0, 0}, {40, 40});
  MakeRect("b", row, {0, 0}, {0, 0}, {0, 0}, {40, 40});
  // The group neither controls widths nor has an alignment set, so the children keep 40 x 40 and
  // hang from the top left. That gives y = 100 - 40 = 60 and x = 0, then 40 + 10 = 50.
  ForceRebuildLayoutImmediate(row);
  ExpectCorners(Corners(row), {{0, 60}, {50, 60}}, "laid out without a frame");
}

}  // namespace
