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
