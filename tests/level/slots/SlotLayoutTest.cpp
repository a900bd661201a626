// The row of slots: always eight, bound to the first foods; a compact grid on narrow screens.
#include <fmt/format.h>

#include "level/flow/LevelSceneFixture.h"

namespace leveltest {
namespace {

struct ScreenCase {
  int width, height;
  bool narrow;  // the grid's compact form: its cells scaled by narrowCellScale, its narrow spacing
};

// Each case's size reaches the scene through the Screen() override, so the choice of the narrow
// form is made from screen dimensions; the test never sets the form itself.
class SlotGridTest : public LevelSceneTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  platform::PresentationOptions Screen() const override {
    platform::PresentationOptions options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    return options;
  }
};

TEST_P(SlotGridTest, NarrowScreensShrinkTheCellsAndSetTheSpacing) {
  const SlotGrid& desk = scenes::level::DeskSlotGrid();
  // The expected values are read from DeskSlotGrid(), so retuning its numbers does not break this
  // test. What it pins is which form is chosen, and that the narrow cell is scaled while the
  // narrow spacing is taken as it is.
  const Vec2 cell = GetParam().narrow ? desk.cellSize * desk.narrowCellScale : desk.cellSize;
  const Vec2 spacing = GetParam().narrow ? desk.narrowSpacing : desk.spacing;
  auto* grid = scene().slotManager->gridLayout.get();
  EXPECT_FLOAT_EQ(grid->cellSize().x, cell.x);
  EXPECT_FLOAT_EQ(grid->cellSize().y, cell.y);
  EXPECT_FLOAT_EQ(grid->spacing().x, spacing.x);
  EXPECT_FLOAT_EQ(grid->spacing().y, spacing.y);
}

// The last two heights differ by one pixel and bracket the switch between width/height ratios
// 0.51209 and 0.51233. A threshold moved out of that gap fails one of them.
INSTANTIATE_TEST_SUITE_P(Screens, SlotGridTest,
                         ::testing::Values(ScreenCase{1080, 1920, false},   // 0.5625: as authored
                                           ScreenCase{1080, 2160, true},    // 0.5: compact
                                           ScreenCase{1080, 2108, false},   // 0.51233: just above
                                           ScreenCase{1080, 2109, true}));  // 0.51209: just below

class SlotRowTest : public LevelSceneTest {};

TEST_F(SlotRowTest, ThreeFoodsStillMakeEightSlotsAndTheRestStayEmpty) {
  FoodList all = *scene().levelManager->levelData()->foodItems();
  ASSERT_GE(all.size(), 3u);
  FoodList three(all.begin(), all.begin() + 3);
  // The loaded scene has already filled its slots, so this is a second fill. Slots of the first
  // one still hanging under the manager after the frame would break the count of eight.
  scene().slotManager->Initialize(three);
  Step();

  // Collected in child order, so the loop below ties each slot's place among its siblings to its
  // name, its index and its food.
  std::vector<Slot*> slots;
  for (platform::Transform* child : scene().slotManager->transform()->children())
    if (auto* slot = child->gameObject()->GetComponent<Slot>()) slots.push_back(slot);
  ASSERT_EQ(slots.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    Slot* slot = slots[static_cast<size_t>(i)];
    EXPECT_EQ(slot->gameObject()->name(), fmt::format("Slot {}", i));
    EXPECT_EQ(slot->index, i);
    if (i < 3) {
      EXPECT_EQ(slot->foodItem(), three[static_cast<size_t>(i)]);
      EXPECT_FALSE(slot->emptyImg->activeSelf());
    } else {
      EXPECT_EQ(slot->foodItem(), nullptr);
      EXPECT_FALSE(ItemOf(slot)->enabled()) << "an empty slot's item takes no drags";
      EXPECT_TRUE(slot->emptyImg->activeSelf()) << "an empty slot shows an empty well, not a blank card";
    }
  }
}

TEST_F(SlotRowTest, LockedFoodsShowTheLockAndCannotBeDragged) {
  int locked = 0;
  for (Slot* slot : platform::FindObjectsOfType<Slot>(true)) {
    if (!slot->foodItem()) continue;
    SCOPED_TRACE(slot->foodItem()->id());
    const bool isLocked = !slot->foodItem()->unlocked;
    // Adds 0 or 1. The total is checked after the loop, because with no locked food the loop would
    // pass without testing the lock at all.
    locked += isLocked;
    EXPECT_EQ(slot->lockImg->activeSelf(), isLocked);
    EXPECT_EQ(ItemOf(slot)->enabled(), !isLocked);
    EXPECT_EQ(slot->sortOrder(), slot->_initialSortOrder) << "loaded, not started";
  }
  EXPECT_GT(locked, 0) << "the first level has foods still to unlock";

  // Play moves every slot that holds a food from _initialSortOrder, checked above, to
  // _defaultSortOrder.
  scene().levelManager->PlayTapped();
  for (Slot* slot : platform::FindObjectsOfType<Slot>(true))
    if (slot->foodItem()) {
      EXPECT_EQ(slot->sortOrder(), slot->_defaultSortOrder);
    }
}

}  // namespace
}  // namespace leveltest
