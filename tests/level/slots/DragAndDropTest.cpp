// The food items on the level screen, driven by synthetic pointer drags over a headless level.
#include "level/flow/LevelSceneFixture.h"

namespace leveltest {
namespace {

using platform::haptics::HapticKind;
using Game::Audio::AudioType;

// Gives every test the list of unlocked foods. The tests order foods[0] and, where they need a
// refusal, drag foods[1], which their order then leaves out.
class DragAndDropTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    foods = UnlockedFoods();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests index foods[0]
    // and foods[1] without checking the size again.
    ASSERT_GE(foods.size(), 2u) << "the first episode starts with two foods unlocked";
  }

  // An order the test chooses, started on the order manager directly (no level flow around it).
  std::shared_ptr<Order> StartOrder(std::vector<std::pair<std::shared_ptr<FoodItem>, int>> lines, float duration = 60) {
    std::vector<std::shared_ptr<OrderItem>> items;
    for (auto& [food, count] : lines) items.push_back(std::make_shared<OrderItem>(food, count));
    auto order = std::make_shared<Order>(std::move(items), duration);
    scene().orderManager->StartOrder(order);
    // Lets one frame pass with the order running before the caller starts a drag.
    Step();
    return order;
  }

  std::vector<std::shared_ptr<FoodItem>> foods;
};

// The order wants two foods, so dropping one foods[0] leaves it running; that lets the test look
// at the refill and then drop the same food again.
TEST_F(DragAndDropTest, AWantedFoodOnTheBagCreditsTheOrderAndGrowsANewItem) {
  auto order = StartOrder({{foods[0], 2}, {foods[1], 1}});
  Slot* slot = SlotFor(foods[0]->id());
  // After the drop this pointer is only compared with the refill's address and not followed,
  // because the slot holds a different item by then.
  DraggableSlot* dragged = ItemOf(slot);
  // Copied before the drag, since the refill has to come to rest exactly where the first item lay.
  const Vec3 restingPlace = dragged->initialLocalPosition();
  std::vector<std::string> credited;
  scene().orderManager->OnOrderItemDropped.Add(
      [&](const std::shared_ptr<FoodItem>& food) { credited.push_back(food->id()); });
  int dropped = 0;
  scene().dropTarget->OnFoodItemDropped.Add([&](const std::shared_ptr<FoodItem>&) { ++dropped; });
  // Empties the record so that the count further down covers this drag alone.
  platform::haptics::Haptics::ClearRecord();

  DragFoodOntoBag(foods[0]->id());

  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(credited, std::vector<std::string>{foods[0]->id()});
  // The line started at 2 and one drop takes it to 1. The order still runs, as one foods[0] and
  // one foods[1] are outstanding.
  EXPECT_EQ(order->orderItems()[0]->count, 1);
  EXPECT_TRUE(scene().orderManager->orderRunning());
  EXPECT_TRUE(Game::Audio::AudioManager::instance->IsPlaying(AudioType::ItemPutIn));
  EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 1);
  EXPECT_EQ(slot->sortOrder(), slot->_defaultSortOrder) << "the slot's order returns to default at once";

  DraggableSlot* fresh = ItemOf(slot);
  ASSERT_NE(fresh, nullptr);
  // Fatal, because the growth checks below mean nothing if the slot still holds the old item.
  ASSERT_NE(fresh, dragged);
  EXPECT_LT(fresh->transform()->localScale().x, 1.0f) << "the refill grows in";
  EXPECT_EQ(fresh->foodItem(), foods[0]);
  Step(15);  // 0.25 s: past the 0.2 s grow-in
  EXPECT_FLOAT_EQ(fresh->transform()->localScale().x, 1.0f);
  EXPECT_NEAR(fresh->transform()->localPosition().x, restingPlace.x, 1e-3f);
  EXPECT_NEAR(fresh->transform()->localPosition().y, restingPlace.y, 1e-3f);

  // The fresh item works like the first: a second drop credits the same line again.
  DragFoodOntoBag(foods[0]->id());
  // 2 - 1 - 1 = 0: the refill is bound to the same order line as the item it replaced.
  EXPECT_EQ(order->orderItems()[0]->count, 0);
}

// Follows a refused item through three moments: the release, the middle of the glide and its end.
TEST_F(DragAndDropTest, AWrongFoodIsRefusedAndGlidesBackOverHalfASecond) {
  StartOrder({{foods[0], 2}});
  // The order asks for foods[0] only, so an item of foods[1] is unlocked and can be dragged but is
  // not wanted.
  Slot* slot = SlotFor(foods[1]->id());
  DraggableSlot* item = ItemOf(slot);
  const Vec3 restingPlace = item->initialLocalPosition();
  int rejected = 0, dropped = 0;
  scene().dropTarget->OnFoodItemRejected.Add([&] { ++rejected; });
  scene().dropTarget->OnFoodItemDropped.Add([&](const std::shared_ptr<FoodItem>&) { ++dropped; });
  CharacterController* front = scene().characterManager->characters().front().get();
  ASSERT_NE(front, nullptr);
  platform::haptics::Haptics::ClearRecord();

  const Vec2 from = ScreenCentre(RectTransform::Of(item->gameObject()));
  // Scripted here and stepped only until the script ends, so that the checks below see the item
  // right after the release, while it is still on its way back.
  platform::Input::ScriptDrag(from, BagCentre(), 8);
  StepUntil([] { return !platform::Input::scriptRunning(); }, 20);

  EXPECT_EQ(rejected, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(scene().levelManager->wrongItemsDropped(), 1);
  EXPECT_EQ(HapticCount(HapticKind::Warning), 1);
  EXPECT_EQ(ItemOf(slot), item) << "a refused item is not consumed";
  // isDragging() stays true for the whole glide, not just while the pointer is down; the item is
  // free again only when it has landed.
  EXPECT_TRUE(item->isDragging()) << "still gliding back";
  // The slot keeps its raised order, one above the default, until the glide is over, whereas an
  // accepted drop resets it at once.
  EXPECT_EQ(slot->sortOrder(), slot->_defaultSortOrder + 1);
  Step(2);
  // The animator may still be fading into the state, in which case Reject is the next state and
  // not yet the current one, so either counts.
  EXPECT_TRUE(front->bodyAnimator()->GetCurrentStateInfo().IsName("Reject") ||
              front->bodyAnimator()->GetNextStateInfo().IsName("Reject"))
      << "the customer at the counter shows the rejection";

  // With the two frames above this makes 14 frames, or 14 / 60 = 0.23 s.
  Step(12);  // ~0.25 s after the release: half-way back
  const float halfWay = (item->transform()->localPosition() - restingPlace).Length();
  EXPECT_GT(halfWay, 1e-3f);
  // 14 + 20 = 34 frames, about 0.57 s.
  Step(20);  // past 0.5 s
  EXPECT_FALSE(item->isDragging());
  EXPECT_NEAR((item->transform()->localPosition() - restingPlace).Length(), 0, 1e-4f);
  EXPECT_EQ(slot->sortOrder(), slot->_defaultSortOrder);
}

TEST_F(DragAndDropTest, ADropBetweenOrdersDoesNothingAtAll) {
  // No order runs: the level has not been started.
  ASSERT_FALSE(scene().orderManager->orderRunning());
  // One counter serves both events, since neither a rejection nor a drop may be raised.
  int events = 0;
  scene().dropTarget->OnFoodItemRejected.Add([&] { ++events; });
  scene().dropTarget->OnFoodItemDropped.Add([&](const std::shared_ptr<FoodItem>&) { ++events; });
  Slot* slot = SlotFor(foods[0]->id());
  DraggableSlot* item = ItemOf(slot);
  const Vec3 restingPlace = item->initialLocalPosition();
  platform::haptics::Haptics::ClearRecord();

  DragFoodOntoBag(foods[0]->id());
  // 40 frames are about 0.67 s, longer than the half-second glide, so the item is back at rest
  // when its position is checked.
  Step(40);

  EXPECT_EQ(events, 0);
  EXPECT_EQ(HapticCount(HapticKind::Warning), 0);
  EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 0);
  EXPECT_EQ(ItemOf(slot), item);
  EXPECT_NEAR((item->transform()->localPosition() - restingPlace).Length(), 0, 1e-4f);
}

// The first drag is refused only to set the item gliding; the second one, made during that glide,
// is what the test is about.
TEST_F(DragAndDropTest, ASecondDragOnAGlidingItemIsIgnored) {
  StartOrder({{foods[0], 1}});
  Slot* slot = SlotFor(foods[1]->id());
  DraggableSlot* item = ItemOf(slot);
  const Vec3 restingPlace = item->initialLocalPosition();
  platform::Input::ScriptDrag(ScreenCentre(RectTransform::Of(item->gameObject())), BagCentre(), 6);
  StepUntil([] { return !platform::Input::scriptRunning(); }, 20);
  // Without this the second drag could start on an item at rest and the test would check nothing.
  ASSERT_TRUE(item->isDragging());
  platform::haptics::Haptics::ClearRecord();
  int rejected = 0;
  // Subscribed after the first refusal, so the counter sees only what the second release causes.
  scene().dropTarget->OnFoodItemRejected.Add([&] { ++rejected; });

  // Catch it mid-glide and pull it back onto the bag.
  platform::Input::ScriptDrag(ScreenCentre(RectTransform::Of(item->gameObject())), BagCentre(), 6);
  StepUntil([] { return !platform::Input::scriptRunning(); }, 20);
  // 30 frames are the full half second, and the second script's frames come on top, so the glide
  // that began at the first release has ended.
  Step(30);

  EXPECT_EQ(rejected, 0) << "the second release is no drop";
  EXPECT_EQ(HapticCount(HapticKind::LightImpact), 0) << "no pick-up feedback";
  EXPECT_FALSE(item->isDragging());
  EXPECT_NEAR((item->transform()->localPosition() - restingPlace).Length(), 0, 1e-4f);
}

// On a 1080 x 2160 screen the canvas's scale factor is not 1: the item and the drop area reach
// the canvas's plane along different transform chains and must still meet there.
class NarrowScreenDragTest : public LevelSceneTest {
 protected:
  // Only the height is changed; the width keeps the default of the options.
  platform::PresentationOptions Screen() const override {
    platform::PresentationOptions options;
    options.screenHeight = 2160;
    return options;
  }
};

TEST_F(NarrowScreenDragTest, AWantedFoodOnTheBagIsTakenOnANarrowScreen) {
  auto foods = UnlockedFoods();
  // The test keeps its own pointer to the line, which the order shares, so it can read the count
  // straight from it: 2 before the drop, 1 after.
  auto line = std::make_shared<OrderItem>(foods[0], 2);
  scene().orderManager->StartOrder(std::make_shared<Order>(std::vector<std::shared_ptr<OrderItem>>{line}, 60));
  Step();
  DragFoodOntoBag(foods[0]->id());
  EXPECT_EQ(line->count, 1);
}

}  // namespace
}  // namespace leveltest
