// The first level's tutorial on a real level screen, played by input with a fixed frame time: what
// it blocks, what it pauses, what it counts, and what it leaves behind.
#include "level/flow/LevelSceneFixture.h"

#include "wiring/ContainerManager.h"
#include "platform/ui/CanvasGroup.h"

namespace leveltest {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class TutorialTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    WithTutorial() = true;
    LevelSceneTest::SetUp();
  }
  void TearDown() override {
    LevelSceneTest::TearDown();
    WithTutorial() = false;
  }

  LevelManager& level() { return *scene().levelManager; }
  OrderManager& orders() { return *scene().orderManager; }
  TutorialManager* tutorial() { return scene().tutorial.get(); }

  void Start() {
    level().PlayTapped();
    startedAt = platform::Time::timeAsDouble();
  }
  // Seconds of game time since the level was started.
  float Since() const { return static_cast<float>(platform::Time::timeAsDouble() - startedAt); }
  void StepTo(float seconds) {
    while (Since() < seconds - kDt / 2) Step(1, kDt);
  }
  void Drag(const std::string& foodId) { DragFoodOntoBag(foodId); }

  // Makes the first order want three of one unlocked food and nothing else, and returns that food
  // and another unlocked one (which the order then does not want).
  std::pair<std::shared_ptr<FoodItem>, std::shared_ptr<FoodItem>> ShapeFirstOrder() {
    std::shared_ptr<FoodItem> wanted, other;
    const auto& order = level().orders().front();
    for (const auto& line : order->orderItems())
      if (!wanted && line->foodItem->unlocked) wanted = line->foodItem;
    for (const auto& food : UnlockedFoods())
      if (wanted && food->id() != wanted->id()) other = food;
    for (const auto& line : order->orderItems()) line->count = line->foodItem == wanted ? 3 : 0;
    return {wanted, other};
  }

  double startedAt = 0;
};

TEST_F(TutorialTest, PausesTheCountdownAndCountsTwoAcceptedItems) {
  ASSERT_NE(tutorial(), nullptr);
  auto [wanted, other] = ShapeFirstOrder();
  ASSERT_NE(wanted, nullptr);
  ASSERT_NE(other, nullptr);
  OrderBubble* bubble = scene().bubble.get();
  platform::Transform* bubbleParent = bubble->transform()->parent();
  const int bubbleIndex = bubble->transform()->GetSiblingIndex();

  Start();
  const auto order = orders().currentOrder();
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::Waiting);
  EXPECT_TRUE(tutorial()->inputBlocked());

  // Touches in the first two seconds do not reach the slots.
  StepTo(0.4f);
  Drag(wanted->id());
  StepTo(1.3f);
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::Intro);
  Drag(wanted->id());
  EXPECT_LT(Since(), 2.0f);
  EXPECT_EQ(level().orderItemsDropped(), 0);
  EXPECT_EQ(order->orderItems().front()->count + order->remainingItemCount(), 6);

  // The countdown stood still from one second on; the bubble is lifted above the dimmer with the
  // clock on its corner.
  EXPECT_NEAR(order->elapsedTime, 1.0f, 2 * kDt);
  EXPECT_EQ(bubble->transform()->parent(), tutorial()->transform());
  EXPECT_NE(bubble->transform()->Find("Tutorial Clock"), nullptr);

  StepTo(2.1f);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  EXPECT_FALSE(tutorial()->inputBlocked());
  EXPECT_FLOAT_EQ(tutorial()->_dimmer->alpha(), 1.0f);
  EXPECT_TRUE(tutorial()->_handPosition->gameObject()->activeInHierarchy());

  // A wrong food is refused and does not count.
  Drag(other->id());
  EXPECT_EQ(level().wrongItemsDropped(), 1);
  EXPECT_EQ(tutorial()->itemsDelivered(), 0);
  Drag(wanted->id());
  EXPECT_EQ(tutorial()->itemsDelivered(), 1);
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  StepTo(Since() + 1.0f);
  EXPECT_NEAR(order->elapsedTime, 1.0f, 2 * kDt);

  Drag(wanted->id());
  EXPECT_EQ(level().orderItemsDropped(), 2);
  EXPECT_EQ(tutorial()->stage(), TutorialManager::Stage::FadingOut);
  // Back in its place and order, without the clock; the countdown runs again.
  EXPECT_EQ(bubble->transform()->parent(), bubbleParent);
  EXPECT_EQ(bubble->transform()->GetSiblingIndex(), bubbleIndex);
  const float resumedAt = order->elapsedTime;
  StepTo(Since() + 0.3f);
  EXPECT_NEAR(order->elapsedTime, resumedAt + 0.3f, 3 * kDt);
  EXPECT_EQ(bubble->transform()->Find("Tutorial Clock"), nullptr);

  StepTo(Since() + 0.5f);
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(platform::FindObjectOfType<TutorialManager>(true), nullptr);
  EXPECT_TRUE(orders().orderRunning());
}

TEST_F(TutorialTest, TheHandLoopsFromTheSlotToTheBagEvery1Point8Seconds) {
  ShapeFirstOrder();
  Start();
  StepTo(2.0f + 2 * kDt);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  const Vec2 slot = tutorial()->SlotPosition(), bag = tutorial()->BagPosition();
  ASSERT_GT((bag - slot).Length(), 100.0f);
  platform::ui::RectTransform* hand = tutorial()->_handPosition.get();
  platform::ui::RectTransform* circle = tutorial()->_dimmerMaskCircle.get();
  const float loopStart = Since() - 2 * kDt;
  struct Key {
    float at;
    Vec2 hand, circle;
    bool pressing;
  };
  const Key keys[] = {{0.6f, slot, slot, true}, {1.45f, bag, bag, true}, {1.7f, bag, bag, false},
                      {1.8f + 0.6f, slot, slot, true}};
  for (const auto& k : keys) {
    StepTo(loopStart + k.at);
    SCOPED_TRACE(k.at);
    EXPECT_LT((hand->anchoredPosition() - k.hand).Length(), 2.0f);
    EXPECT_LT((circle->anchoredPosition() - k.circle).Length(), 2.0f);
    EXPECT_EQ(tutorial()->handPressing(), k.pressing);
  }
}

// Where the hand must go, taken from the scene's own objects rather than from the tutorial: the
// on-screen rectangle of each slot and the bag picture's world box, seen through the main camera.
class TutorialHandTest : public TutorialTest {
 protected:
  struct ScreenBox {
    Vec2 min, max;
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  };
  ScreenBox OnScreen(RectTransform* rect) const {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    ScreenBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Vec3& corner : corners) {
      const Vec3 p = Built().camera->WorldToScreenPoint(corner);
      box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
      box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
  }
  Vec2 OnScreen(platform::Transform* t) const {
    const Vec3 p = Built().camera->WorldToScreenPoint(t->position());
    return {p.x, p.y};
  }
  Vec2 BagPictureCentre() const {
    auto* renderer = Built().package->GetComponentInChildren<platform::render::SpriteRenderer>();
    const Vec3 p = Built().camera->WorldToScreenPoint(renderer->bounds().center);
    return {p.x, p.y};
  }
  // The slot whose rectangle lies under a screen point, or nullptr.
  Slot* SlotUnder(Vec2 point) const {
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (OnScreen(RectTransform::Of(slot->gameObject())).Contains(point)) return slot;
    return nullptr;
  }
  // Makes the first order want three of the first slot's food and nothing else.
  std::shared_ptr<FoodItem> WantOnlyTheFirstSlotsFood() {
    std::shared_ptr<FoodItem> food;
    for (Slot* slot : platform::FindObjectsOfType<Slot>())
      if (slot->index == 0) food = slot->foodItem();
    if (!food || !food->unlocked) return nullptr;
    const auto& lines = level().orders().front()->orderItems();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == 0) lines[i]->foodItem = food;
      lines[i]->count = i == 0 ? 3 : 0;
    }
    return food;
  }
  static bool Wants(const Order& order, const std::shared_ptr<FoodItem>& food) {
    for (const auto& line : order.orderItems())
      if (line->count > 0 && line->foodItem && food && line->foodItem->id() == food->id()) return true;
    return false;
  }
};

TEST_F(TutorialHandTest, TheHandPressesTheSlotOfAWantedFoodAndLetsGoOverTheBag) {
  ASSERT_NE(WantOnlyTheFirstSlotsFood(), nullptr) << "the first slot holds an unlocked food";
  Start();
  StepTo(2.0f + 2 * kDt);
  ASSERT_EQ(tutorial()->stage(), TutorialManager::Stage::HandLoop);
  const auto order = orders().currentOrder();
  platform::Transform* hand = tutorial()->_handPosition->transform();
  platform::Transform* opening = tutorial()->_dimmerMaskCircle->transform();
  const Vec2 bag = BagPictureCentre();
  const float loopStart = Since() - 2 * kDt;

  // Pressing: the finger tip and the opening on the middle of a slot whose food the order wants.
  StepTo(loopStart + 0.6f);
  ASSERT_TRUE(tutorial()->handPressing());
  const Vec2 pressed = OnScreen(hand);
  Slot* slot = SlotUnder(pressed);
  ASSERT_NE(slot, nullptr) << "the hand presses no slot at " << pressed.x << ", " << pressed.y;
  EXPECT_TRUE(Wants(*order, slot->foodItem())) << "the hand presses a slot of a food the order does not want";
  const Vec2 slotCentre = OnScreen(RectTransform::Of(slot->gameObject())).centre();
  EXPECT_LT((pressed - slotCentre).Length(), 3.0f);
  EXPECT_LT((OnScreen(opening) - slotCentre).Length(), 3.0f);
  ASSERT_GT((bag - slotCentre).Length(), 100.0f);

  // Let go over the middle of the bag picture, the opening with it.
  StepTo(loopStart + 1.45f);
  EXPECT_LT((OnScreen(hand) - bag).Length(), 3.0f);
  EXPECT_LT((OnScreen(opening) - bag).Length(), 3.0f);

  // The next loop presses the same slot again.
  StepTo(loopStart + 1.8f + 0.6f);
  EXPECT_LT((OnScreen(hand) - slotCentre).Length(), 3.0f);
}

TEST_F(TutorialTest, NoTutorialObjectWhenNoneIsDue) {
  // Level 1 passed: the reloaded screen has no tutorial due.
  ContainerManager::MainContainer->Resolve<GameDataManager>()->LevelPassed();
  platform::SceneManager::LoadSceneNow(kSceneName);
  Step(2, kDt);
  EXPECT_EQ(scene().tutorial.get(), nullptr);
  EXPECT_EQ(platform::FindObjectOfType<TutorialManager>(true), nullptr);
  level().PlayTapped();
  Step(200, kDt);
  EXPECT_GT(orders().currentOrder()->elapsedTime, 3.0f);
}

}  // namespace
}  // namespace leveltest
