// The running order: crediting, the countdown, pause, the bubble and the cash register.
#include "level/flow/LevelSceneFixture.h"

#include <algorithm>

#include "scenes/level/LevelTemplates.h"

namespace leveltest {
namespace {

using Game::Audio::AudioType;
using platform::Color;

// Runs orders in a loaded level scene and checks what the player would see and hear of them. The
// fixture starts an order on the scene's order manager, drops foods on the drop target and steps
// frames to let time pass. Two listeners added in SetUp record what the manager reports, the
// progress an order ended with and the foods it credited, and the tests compare these records with
// the sounds, the bubble and the cash register. The scene must be set up before the listeners are
// added, and an order must be started before a drop can count.
class OrdersTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    // The entries keep pointing at the level's own food objects, so comparing a credited food with
    // foods[i] tests that it is the same object.
    foods = *scene().levelManager->levelData()->foodItems();
    // The tests use foods[0] and foods[1]. With a single food the modulo in Start would put both
    // lines on it and Drop(1) would read past the end.
    ASSERT_GE(foods.size(), 2u);
    scene().orderManager->OnOrderEnded.Add([this](float p) { ended.push_back(p); });
    scene().orderManager->OnOrderItemDropped.Add([this](const std::shared_ptr<FoodItem>& f) { credited.push_back(f); });
  }

  // Line i asks for counts[i] of foods[i], starting over at the first food when there are more
  // lines than foods: {2, 1} is two of foods[0] and one of foods[1]. The order is returned so that
  // a test can read or set its elapsed time while it runs.
  std::shared_ptr<Order> Start(std::vector<int> counts, float duration = 60) {
    std::vector<std::shared_ptr<OrderItem>> items;
    for (size_t i = 0; i < counts.size(); ++i) items.push_back(std::make_shared<OrderItem>(foods[i % foods.size()], counts[i]));
    auto order = std::make_shared<Order>(std::move(items), duration);
    scene().orderManager->StartOrder(order);
    return order;
  }
  bool Drop(size_t food) { return scene().dropTarget->TryToDrop(foods[food]); }
  bool Playing(AudioType type) { return Game::Audio::AudioManager::instance->IsPlaying(type); }
  // The next state counts too, so a register still blending into the ring is not missed.
  bool RegisterRang() {
    auto* animator = scene().cashRegister->GetComponent<platform::anim::Animator>();
    return animator->GetCurrentStateInfo().IsName("Ring") || animator->GetNextStateInfo().IsName("Ring");
  }

  FoodList foods;
  std::vector<float> ended;
  std::vector<std::shared_ptr<FoodItem>> credited;
};

TEST_F(OrdersTest, EveryLineIsCreditedOncePerDropUntilTheOrderIsComplete) {
  auto order = Start({2, 1});
  Step();
  EXPECT_TRUE(scene().bubble->gameObject()->activeSelf());
  EXPECT_TRUE(scene().dropTarget->gameObject()->activeSelf());

  EXPECT_TRUE(Drop(0));
  EXPECT_TRUE(Playing(AudioType::ItemPutIn));
  EXPECT_TRUE(Drop(0));
  EXPECT_FALSE(Drop(0)) << "the line is complete";
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(Drop(1));

  ASSERT_EQ(credited.size(), 3u);
  EXPECT_EQ(credited[0], foods[0]);
  EXPECT_EQ(credited[2], foods[1]);
  // One entry only: the refused drop ended nothing, and 3 of 3 items give a progress of 1.
  EXPECT_EQ(ended, std::vector<float>{1.0f});
  EXPECT_FALSE(Playing(AudioType::TimeProgress));
  EXPECT_TRUE(Playing(AudioType::ItemPutInLast));
  EXPECT_FALSE(Playing(AudioType::TimesOver));
  EXPECT_FALSE(scene().bubble->gameObject()->activeSelf());
  EXPECT_FALSE(scene().dropTarget->gameObject()->activeSelf());
  Step(2);
  EXPECT_TRUE(RegisterRang());
  EXPECT_FALSE(Drop(1)) << "no order runs";
}

TEST_F(OrdersTest, TwoLinesOfOneFoodCreditOnlyTheFirstThatStillWantsIt) {
  std::vector<std::shared_ptr<OrderItem>> items{std::make_shared<OrderItem>(foods[0], 1),
                                                std::make_shared<OrderItem>(foods[0], 1)};
  // The vector is copied, not moved, so the test can still read the counts through the same item
  // pointers the order holds.
  auto order = std::make_shared<Order>(items, 60);
  scene().orderManager->StartOrder(order);
  ASSERT_TRUE(Drop(0));
  EXPECT_EQ(items[0]->count, 0);
  EXPECT_EQ(items[1]->count, 1);
  EXPECT_EQ(credited.size(), 1u);
}

struct TimeOutCase {
  std::vector<int> counts;
  int delivered;  // items of the first line delivered before the time runs out
  // Items delivered divided by items asked for, over all lines: 1 of 2 + 2 gives 0.25.
  float progress;
  bool registerRings;
};

class OrderTimeOutTest : public OrdersTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(OrderTimeOutTest, TimeRunningOutEndsTheOrderWithTheDeliveredFraction) {
  const auto& c = GetParam();
  Start(c.counts, 0.5f);
  // These drops come before any frame is stepped, so the half second cannot run out first.
  for (int i = 0; i < c.delivered; ++i) ASSERT_TRUE(Drop(0));
  // The limit keeps an order that never ends from hanging the test.
  ASSERT_TRUE(StepUntil([&] { return !ended.empty(); }, 120));
  EXPECT_FLOAT_EQ(ended.front(), c.progress);
  EXPECT_TRUE(Playing(AudioType::TimesOver));
  EXPECT_FALSE(Playing(AudioType::TimeProgress));
  Step(2);
  EXPECT_EQ(RegisterRang(), c.registerRings);
  // This sound goes with the ringing register, not with the last item: in the first case three
  // items are still owed and it plays.
  EXPECT_EQ(Playing(AudioType::ItemPutInLast), c.registerRings);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderTimeOutTest,
                         ::testing::Values(TimeOutCase{{2, 2}, 1, 0.25f, true},  // 1 - 3/4
                                           TimeOutCase{{1, 1}, 0, 0.0f, false}));

TEST_F(OrdersTest, TheCountdownEndsOnTheFirstFrameAfterTheDuration) {
  // Frames of 1/8 s, a duration of 4/8 s: exact in binary. The start adds one frame (1/8), frames
  // 1 to 4 bring 2/8 .. 5/8; 4/8 is not past the duration, 5/8 is, and frame 5 ends the order.
  Step(1, 0.125f);
  auto order = Start({3}, 0.5f);
  int frames = 0;
  while (ended.empty() && frames < 20) {
    Step(1, 0.125f);
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  // The time had run to 5/8, yet the ended order reads exactly its duration of 4/8.
  EXPECT_FLOAT_EQ(order->elapsedTime, order->durationSecs);
}

// A filled order's countdown stops with it: neither in the pause before the next order nor while the
// next one runs does it sound the time over or end the order that runs then.
TEST_F(OrdersTest, AFilledOrdersCountdownStopsAndTheNextOrderRunsOnItsOwnTime) {
  bool timeOverSounded = false;
  auto stepWatching = [&](float seconds) {
    // Every frame is looked at and the result kept, since a short sound could start and finish
    // between two later checks.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Step();
      timeOverSounded = timeOverSounded || Playing(AudioType::TimesOver);
    }
  };
  auto first = Start({1}, 0.5f);
  stepWatching(0.1f);
  ASSERT_TRUE(Drop(0)) << "the only item fills the order";
  ASSERT_EQ(ended, std::vector<float>{1.0f});
  const float elapsedWhenFilled = first->elapsedTime;

  stepWatching(1.0f);  // the next customer walks up: past the first order's half second
  EXPECT_FLOAT_EQ(first->elapsedTime, elapsedWhenFilled) << "the first order's time stood still";
  EXPECT_FALSE(timeOverSounded);
  EXPECT_EQ(ended.size(), 1u);

  auto second = Start({2}, 5.0f);
  stepWatching(1.0f);  // again past the first order's duration, well inside the second's
  EXPECT_TRUE(scene().orderManager->orderRunning());
  EXPECT_EQ(scene().orderManager->currentOrder(), second);
  EXPECT_EQ(ended.size(), 1u) << "the second order is not ended by the first one's time";
  EXPECT_FALSE(timeOverSounded) << "no time-over sound for an order that was filled";
  // Sixty frames plus the one added at the start make about 1.017 s, well within the tolerance.
  EXPECT_NEAR(second->elapsedTime, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(first->elapsedTime, elapsedWhenFilled);
}

// The start counts as the first frame: 0 is not past a duration of 0, so the order lives on until
// the next frame finds the added time past it.
TEST_F(OrdersTest, AZeroDurationEndsOnTheSecondFrame) {
  Start({1}, 0);
  EXPECT_TRUE(ended.empty());
  Step();
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(OrdersTest, PausingFreezesTheTimeAndTheBarUntilResumed) {
  auto order = Start({2}, 10);
  Step(30);
  scene().orderManager->PauseCountdown();
  EXPECT_FALSE(Playing(AudioType::TimeProgress));
  const float frozen = order->elapsedTime;
  auto* fill = scene().bubble->_countdownInner->rectTransform();
  Step();  // the bubble draws the time of the frame before
  const float frozenOffset = fill->offsetMax().x;
  // Two seconds of frames: long enough for a countdown or a bar that still moved to show it.
  Step(120);
  EXPECT_FLOAT_EQ(order->elapsedTime, frozen);
  EXPECT_FLOAT_EQ(fill->offsetMax().x, frozenOffset);
  EXPECT_TRUE(ended.empty());
  scene().orderManager->ResumeCountdown();
  EXPECT_TRUE(Playing(AudioType::TimeProgress));
  Step(6);
  // Six frames of 1/60 s and nothing more: the paused time is not made up on resuming.
  EXPECT_NEAR(order->elapsedTime, frozen + 0.1f, 1e-4f);
  // The right edge moves further into the negative as the bar shrinks, so a smaller x is a shorter
  // bar.
  EXPECT_LT(fill->offsetMax().x, frozenOffset);
}

TEST_F(OrdersTest, ResumingWithNoOrderRunningStartsNoTick) {
  // Paused orders that then ended, by the last item or by the time: a resume after that (the
  // tutorial cleared at a level load) has no countdown to tick for.
  for (const bool byTime : {false, true}) {
    SCOPED_TRACE(byTime ? "timed out" : "completed");
    // Both passes share this list. An entry left from the first would make StepUntil return before
    // the second order had timed out.
    ended.clear();
    Start({1}, byTime ? 0.3f : 60);
    scene().orderManager->PauseCountdown();
    if (byTime) {
      // A paused countdown cannot run out, so it is resumed to reach the end and paused again
      // afterwards. The last resume then meets a paused countdown with no order, as in the other
      // pass.
      scene().orderManager->ResumeCountdown();
      ASSERT_TRUE(StepUntil([&] { return !ended.empty(); }, 60));
      scene().orderManager->PauseCountdown();
    } else {
      // A drop is credited during a pause too, so the order can be completed while its time stands
      // still.
      ASSERT_TRUE(Drop(0));
    }
    ASSERT_FALSE(scene().orderManager->orderRunning());
    scene().orderManager->ResumeCountdown();
    Step(3);
    EXPECT_FALSE(Playing(AudioType::TimeProgress));
  }
}

TEST_F(OrdersTest, TheBarShrinksFromTheRightAsTimeRunsOut) {
  OrderBubble* bubble = scene().bubble.get();
  auto order = Start({1}, 10);
  auto* fill = bubble->_countdownInner->rectTransform();
  // With a width of 0 the expected offset below would be 0 as well, and an unmoved bar would pass.
  EXPECT_GT(bubble->countdownInnerWidth, 0);
  // A quarter of the ten seconds is gone, so the right edge moves in by a quarter of the width.
  // The bubble draws this value before the frame's own time is added, which is why the tolerance
  // can be so small.
  order->elapsedTime = 2.5f;
  Step();
  EXPECT_NEAR(fill->offsetMax().x, -0.25f * bubble->countdownInnerWidth, 1e-3f);
  EXPECT_FLOAT_EQ(fill->offsetMax().y, 0);
}

TEST_F(OrdersTest, ACompleteLineShowsItsFoodAtHalfOpacityWithoutACount) {
  Start({2, 1});
  Step();
  auto& cells = scene().bubble->gridItems;
  ASSERT_EQ(cells.size(), 2u);
  // The cell is fetched once and read after each drop without a step between: a drop must update
  // the existing cell at once, not build a new one.
  OrderGridItem* cell = cells[0].get();
  EXPECT_EQ(cell->textmesh->text(), "x2");
  EXPECT_FLOAT_EQ(cell->image->color().a, 1);
  Drop(0);
  EXPECT_EQ(cell->textmesh->text(), "x1");
  Drop(0);
  // At zero the count is hidden instead of reading "x0".
  EXPECT_FALSE(cell->textmesh->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(cell->image->color().a, 0.5f);
  EXPECT_TRUE(cells[1]->textmesh->gameObject()->activeSelf()) << "the other line keeps its count";
}

// A line asking for a locked food carries the lock in the bubble (its slot shows only a dark shape);
// the order itself still asks for it.
TEST_F(OrdersTest, ALockedFoodIsMarkedInTheBubbleAndStillAskedFor) {
  // The game's own cell.
  scenes::level::RegisterLevelTemplates();
  // The template has to be set before the order starts, as the cells are made from it.
  scene().bubble->_gridItemPrefab = VisualTemplate(scenes::level::kOrderCellTemplate);
  auto locked = std::find_if(foods.begin(), foods.end(), [](const auto& f) { return f && !f->unlocked; });
  auto open = std::find_if(foods.begin(), foods.end(), [](const auto& f) { return f && f->unlocked; });
  ASSERT_NE(locked, foods.end());
  ASSERT_NE(open, foods.end());
  auto order = std::make_shared<Order>(
      std::vector<std::shared_ptr<OrderItem>>{std::make_shared<OrderItem>(*open, 1), std::make_shared<OrderItem>(*locked, 2)},
      60);
  scene().orderManager->StartOrder(order);
  Step();
  auto& cells = scene().bubble->gridItems;
  ASSERT_EQ(cells.size(), 2u);
  auto lockOf = [](OrderGridItem* cell) { return cell->transform()->Find(OrderGridItem::kLockName); };
  ASSERT_NE(lockOf(cells[1].get()), nullptr);
  EXPECT_FALSE(lockOf(cells[0].get())->gameObject()->activeSelf());
  EXPECT_TRUE(lockOf(cells[1].get())->gameObject()->activeSelf());
  EXPECT_EQ(cells[1]->textmesh->text(), "x2");
  // 1 open + 2 locked: the lock changes the picture, not the number of items owed.
  EXPECT_EQ(order->remainingItemCount(), 3);
}

TEST_F(OrdersTest, TheBubbleWidthFitsTheNumberOfLines) {
  OrderBubble* bubble = scene().bubble.get();
  auto* rect = RectTransform::Of(bubble->gameObject());
  const std::pair<int, float> cases[] = {{1, 506}, {2, 506}, {3, 640}, {4, 720}};
  for (auto [lines, width] : cases) {
    // The width is spoiled before each case. One and two lines both give 506, so a Resize that did
    // nothing would otherwise pass on the value left by the case before.
    rect->SetSizeDelta({999, rect->sizeDelta().y});
    bubble->Resize(lines);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, width) << lines << " lines";
  }
  rect->SetSizeDelta({999, 300});
  bubble->Resize(5);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 999) << "five lines leave the width as it was";
}

TEST_F(OrdersTest, TheBarColourBlendsBetweenTheStops) {
  const OrderBubble* bubble = scene().bubble.get();
  // Compares red, green and blue only; alpha is not looked at.
  auto near = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f && std::fabs(a.b - b.b) < 1e-5f;
  };
  const Color red(1, 0.17175f, 0), orange(1, 0.59479f, 0), yellow(0.98101f, 1, 0), green(0, 1, 0.18025f);
  // The argument is the share of time remaining, so 1 is a fresh order. The stops lie at 1, 0.6,
  // 0.27 and 0, and values outside that range take the colour of the nearer end.
  EXPECT_TRUE(near(bubble->GetColorForProgress(1), green));
  EXPECT_TRUE(near(bubble->GetColorForProgress(1.5f), green));
  EXPECT_TRUE(near(bubble->GetColorForProgress(0.6f), yellow));
  EXPECT_TRUE(near(bubble->GetColorForProgress(0.27f), orange));
  EXPECT_TRUE(near(bubble->GetColorForProgress(0), red));
  EXPECT_TRUE(near(bubble->GetColorForProgress(-0.2f), red));
  // Remaining 0.8: each channel half-way between yellow and green.
  EXPECT_TRUE(near(bubble->GetColorForProgress(0.8f), Color::Lerp(yellow, green, 0.5f)));
  // 0.135 is half of 0.27, so the colour lies half-way between the stops at 0 and 0.27.
  EXPECT_TRUE(near(bubble->GetColorForProgress(0.135f), Color::Lerp(red, orange, 0.5f)));
}

}  // namespace
}  // namespace leveltest
