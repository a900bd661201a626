// The life of a level: start, orders served one after the other, the level end with its stars.
#include "level/flow/LevelSceneFixture.h"

namespace leveltest {
namespace {

// With the thresholds 0.27, 0.55 and 0.9 the result is the number of thresholds the progress is
// not below: 5/8 = 0.625 passes the first two and misses the third, so 2 stars. The exact cases
// use the same float literals as the table, so they are equal bit for bit and pin the comparison
// as inclusive, while 0.2699 pins the side just below.
TEST(StarCount, TheLastThresholdReachedGivesTheStars) {
  const std::array<float, 3> t{0.27f, 0.55f, 0.9f};
  const std::pair<float, int> cases[] = {
      {5.0f / 8.0f, 2},  // five of eight items
      {0.27f, 1},        // exactly on a threshold earns it
      {0.55f, 2},
      {0.9f, 3},
      {1.0f, 3},
      {0.2699f, 0},
      {0.0f, 0},
  };
  for (auto [progress, stars] : cases) EXPECT_EQ(LevelManager::StarCountFor(progress, t), stars) << progress;
}

class LevelFlowTest : public LevelSceneTest {
 protected:
  LevelManager& level() { return *scene().levelManager; }
  OrderManager& orders() { return *scene().orderManager; }

  // Delivers every unlocked item the running order still wants, through the drop area.
  int DeliverWantedItems() {
    // Goes through the drop target directly, without pointer input, so it needs no frames to pass.
    // Returns how many drops were accepted, and 0 between orders.
    int delivered = 0;
    auto order = orders().currentOrder();
    if (!order || !orders().orderRunning()) return 0;
    for (const auto& line : order->orderItems()) {
      // The loop does not lower the count itself; it relies on an accepted drop to do so. The
      // running check is repeated before each drop because a delivery can complete the order, and
      // the rest of its lines must then be left alone. Locked food is skipped, so such an order
      // has to end by time.
      while (line->count > 0 && line->foodItem->unlocked && orders().orderRunning())
        delivered += scene().dropTarget->TryToDrop(line->foodItem);
    }
    return delivered;
  }

  // Plays until the level has ended; careful delivers what it can, otherwise nothing is delivered.
  bool PlayToTheEnd(bool careful) {
    int ended = 0;
    // The end is counted from here on, so call this before frames are stepped that could already
    // end the level.
    level().OnLevelEnded.Add([&] { ++ended; });
    // At 0.05 s a frame the limit is 20000 * 0.05 = 1000 simulated seconds, so a level that hangs
    // makes the test fail instead of running forever.
    for (int frame = 0; frame < 20000 && !ended; ++frame) {
      if (careful) DeliverWantedItems();
      Step(1, 0.05f);
    }
    // Comparing with 1 rejects both a timeout, which leaves 0, and an end that was raised twice
    // within the last frame.
    return ended == 1;
  }
};

TEST_F(LevelFlowTest, TappingPlayTwiceStartsTheLevelOnce) {
  int started = 0, orderStarts = 0;
  level().OnLevelStarted.Add([&] { ++started; });
  orders().OnOrderStarted.Add([&] { ++orderStarts; });
  ASSERT_FALSE(level().startedLevel());
  level().PlayTapped();
  // Taken between the two taps, so that the check below compares the order the first tap started
  // with the front of the level's list.
  auto first = orders().currentOrder();
  level().PlayTapped();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(orderStarts, 1);
  EXPECT_EQ(first, level().orders().front());
  EXPECT_TRUE(scene().bubble->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, AWantedFoodDraggedOntoTheBagRaisesTheStarProgress) {
  std::vector<float> progress;
  level().OnStarProgressChanged.Add([&](float p) { progress.push_back(p); });
  // Counted before play starts, since deliveries reduce what the orders still ask for. This is the
  // denominator of the progress: with 8 items, one drop must give 1/8 = 0.125.
  int items = 0;
  for (const auto& order : level().orders()) items += order->totalItemCount();
  level().PlayTapped();
  Step();
  std::shared_ptr<FoodItem> wanted;
  // There is no break, so the last unlocked line of the order is the one that gets dragged.
  for (const auto& line : orders().currentOrder()->orderItems())
    if (line->foodItem->unlocked) wanted = line->foodItem;
  ASSERT_NE(wanted, nullptr) << "the first order of the first level wants an unlocked food";

  DragFoodOntoBag(wanted->id());

  // Exactly one event is expected: a drop handled twice would leave two entries here.
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_FLOAT_EQ(progress[0], 1.0f / static_cast<float>(items)) << "one of the level's " << items << " items";
  EXPECT_EQ(level().orderItemsDropped(), 1);
  EXPECT_FLOAT_EQ(level().earnedMoney(), wanted->price);
}

TEST_F(LevelFlowTest, ServingEveryCustomerEndsTheLevelAndCreditsTheMoneyBeforeThePopup) {
  testing_support::LogCapture log;
  GameDataManager* data = platform::FindObjectOfType<GameDataManager>(true);
  const float moneyBefore = data->moneyAmount();
  const int levelBefore = data->episodeProgress()->currentLevel();
  // Read before play, because the list holds the orders still left while the level runs, as the
  // failure message below uses it.
  const int customers = static_cast<int>(level().orders().size());
  int entered = 0, exited = 0;
  scene().characterManager->OnCharacterEntered.Add([&] { ++entered; });
  scene().characterManager->OnCharacterExited.Add([&] { ++exited; });
  float lastProgress = 0;
  bool monotonic = true;
  level().OnStarProgressChanged.Add([&](float p) {
    // Strictly greater, so a repeated value counts as a failure too; the first event must already
    // lie above 0.
    monotonic = monotonic && p > lastProgress;
    lastProgress = p;
  });
  // An impossible amount as the start value: if the success line is not logged, the comparison at
  // the end fails instead of passing by chance.
  float moneyAtPopup = -1;
  // The money is computed from the orders and the foods' prices before play, never read back from the
  // level: a level that paid only its last item, or any wrong sum, shows here.
  const UnlockedItems expected = UnlockedItemsOf(level().orders());
  ASSERT_GT(expected.count, 1) << "a level of several items, so that a sum differs from its last term";
  int items = 0;
  for (const auto& order : level().orders()) items += order->totalItemCount();
  log.lines.clear();
  // The sink runs while the popup line is being logged, in the middle of a frame. Reading the
  // money after the run could not tell whether it was credited before or after the popup.
  const int sink = platform::log::AddSink([&](platform::log::Level, std::string_view line) {
    if (line.find("show Success") != std::string_view::npos) moneyAtPopup = data->moneyAmount();
  });

  level().PlayTapped();
  const bool ended = PlayToTheEnd(true);
  // Removed before the first assertion that can leave the test, because the sink's lambda refers
  // to local variables that are gone once the test returns.
  platform::log::RemoveSink(sink);
  ASSERT_TRUE(ended) << level().orders().size() << " orders left, " << scene().characterManager->characters().size()
                     << " customers, order running " << orders().orderRunning() << "\n" << [&] {
                          std::string all;
                          for (auto& l : log.lines) all += l + "\n";
                          return all;
                        }();

  EXPECT_EQ(entered, customers - 1) << "every customer but the first walks up to the counter";
  EXPECT_EQ(exited, customers);
  EXPECT_TRUE(monotonic);
  // Locked items stay in the denominator, so the share can end below 1: 5 unlocked items out of 8
  // give 0.625.
  EXPECT_FLOAT_EQ(lastProgress, static_cast<float>(expected.count) / static_cast<float>(items));
  const float p = static_cast<float>(expected.count) / static_cast<float>(items);
  // The stars are the thresholds the delivered share reaches, counted here from the level's own three.
  int stars = 0;
  // Each comparison adds 0 or 1. A share of 0.625 against 0.27, 0.55 and 0.9 would add 1 + 1 + 0 =
  // 2, the same inclusive rule that StarCountFor follows.
  for (float threshold : level().levelData()->starTresholds()) stars += p >= threshold;
  ASSERT_GT(stars, 0) << "a careful player wins the first level";
  EXPECT_TRUE(log.Contains("level ended with " + std::to_string(stars) + " stars"));
  EXPECT_EQ(level().orderItemsDropped(), expected.count) << "every unlocked item delivered";
  // A tolerance rather than float equality, since adding the prices in another order can round
  // differently.
  EXPECT_NEAR(data->moneyAmount(), moneyBefore + expected.price, 1e-3) << "the prices of the delivered items";
  EXPECT_FLOAT_EQ(moneyAtPopup, data->moneyAmount()) << "credited before the success popup";
  EXPECT_EQ(data->episodeProgress()->currentLevel(), levelBefore + 1);
  EXPECT_FALSE(scene().package->gameObject()->activeSelf()) << "the bag went with the last customer";
}

TEST_F(LevelFlowTest, ALevelWithNothingDeliveredFailsAndKeepsTheLevelAndTheMoney) {
  testing_support::LogCapture log;
  GameDataManager* data = platform::FindObjectOfType<GameDataManager>(true);
  const float moneyBefore = data->moneyAmount();
  const int levelBefore = data->episodeProgress()->currentLevel();

  level().PlayTapped();
  // With nothing delivered, the orders have to run out by the passing of simulated time alone.
  ASSERT_TRUE(PlayToTheEnd(false));

  EXPECT_TRUE(log.Contains("level ended with 0 stars"));
  EXPECT_TRUE(log.Contains("show Fail"));
  EXPECT_FALSE(log.Contains("show Success"));
  EXPECT_FLOAT_EQ(data->moneyAmount(), moneyBefore);
  EXPECT_EQ(data->episodeProgress()->currentLevel(), levelBefore);
}

TEST_F(LevelFlowTest, RefusedItemsAreCountedAsWrong) {
  level().PlayTapped();
  std::shared_ptr<FoodItem> unwanted;
  for (const auto& food : *level().levelData()->foodItems()) {
    bool wanted = false;
    // The foods are compared by pointer, so this relies on the order lines and the level data
    // sharing the same FoodItem objects.
    for (const auto& line : orders().currentOrder()->orderItems()) wanted = wanted || line->foodItem == food;
    if (!wanted) unwanted = food;
  }
  ASSERT_NE(unwanted, nullptr);
  EXPECT_FALSE(scene().dropTarget->TryToDrop(unwanted));
  // The same food again: refusals are counted per attempt, not per different food, hence 2 below.
  EXPECT_FALSE(scene().dropTarget->TryToDrop(unwanted));
  EXPECT_EQ(level().wrongItemsDropped(), 2);
  EXPECT_EQ(level().orderItemsDropped(), 0);
}

}  // namespace
}  // namespace leveltest
