/*
 * Checks how LevelData turns an episode record into a level: the number of orders, the unlocked
 * and locked items in them, the foods on their lines and the star thresholds. A test reads JSON
 * through the fixture to get an episode and builds a level from it. The random generator is shared
 * and consumed in sequence, so a test that depends on particular draws seeds it just before making
 * them. Some tests replay the draws by hand, some run two levels from one seed, and others check
 * bounds over many seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "data/DataTestSupport.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "platform/random/Random.h"

namespace {

using datatest::Foods;

class LevelDataTest : public ::testing::Test {
 protected:
  // A saved episode record (the format of the game data) with a food list of `foodCount` foods.
  std::shared_ptr<EpisodeProgressData> Progress(const std::string& recordJson, int foodCount = 7) {
    // The parser fills a whole GameData, so the record is wrapped in a one-element list and back()
    // is the episode just read. A record that does not read cleanly fails here, not later as an
    // odd level.
    auto report = platform::json::FromText(R"({"episodeProgresses":[)" + recordJson + "]}", holder_);
    EXPECT_TRUE(report.Clean()) << report.Describe();
    auto progress = holder_.episodeProgresses().back();
    // The foods are attached separately from the record. Their number matters against minUnlocked:
    // seven foods with minUnlocked 7 leave none locked.
    progress->UseFoodItems(Foods(foodCount));
    return progress;
  }

  // Counts lines, not items: a locked line with a count of 3 adds 1.
  static int LockedLines(const Order& order) {
    return static_cast<int>(std::count_if(order.orderItems().begin(), order.orderItems().end(),
                                          [](const auto& line) { return line->foodItem->locked(); }));
  }

  // Declared before holder_, so the folder is set up first and removed last.
  datatest::TempDataFolder data_;
  GameData holder_;
};

TEST_F(LevelDataTest, PlannedTotalRoundsHalvesToEven) {
  struct Case {
    float ratio;
    int orders, total;
  };
  // Ties decide most rows: 1.5 x 3 = 4.5 gives 4, and 3.5 x 1 gives 4 while 2.5 x 1 gives 2. The
  // product has to be a float one: 2.3f lies slightly below 2.3, yet 2.3f x 5 rounds to exactly
  // 11.5 as a float and so to 12, where a double product would stay below 11.5 and give 11.
  const Case cases[] = {{1.5f, 3, 4}, {1.0f, 3, 3}, {2.5f, 1, 2}, {3.5f, 1, 4}, {1.125f, 4, 4},
                        {1.8f, 4, 7}, {2.5f, 5, 12}, {1.1f, 5, 6}, {2.3f, 5, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratio << " x " << c.orders);
    EXPECT_EQ(LevelData::PlannedTotal(c.ratio, c.orders), c.total);
  }
}

// The records leave out episodeIndex and currentLevel, so their defaults stand for the first
// level. The second tuning asks for six to nine customers, which would never give three orders if
// the tuning were applied.
TEST_F(LevelDataTest, TheVeryFirstLevelIsAlwaysTwoOneOne) {
  const char* tunings[] = {
      R"({"id":"a"})",
      R"({"id":"a","numCustomerInterval":[6,9],"itemCustomerRatioInterval":[3,4],"maxLockedOrderItem":5})",
      R"({"id":"a","numLevels":4,"offerFrequency":1,"maxLockedOrderItem":0})",  // an offer follows level 1
  };
  for (const char* tuning : tunings) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << tuning << " seed " << seed);
      platform::random::SeedForTests(seed);
      // The offered f3 and f4 give the level locked foods to pick from, so finding no locked line
      // shows that the first level passes them over.
      auto progress = Progress(std::string(R"({"config":)") + tuning + R"(,"offeredFoods":["f3","f4"]})");
      LevelData level(progress);
      auto orders = level.CreateOrders();
      ASSERT_EQ(orders.size(), 3u);
      std::vector<int> totals;
      for (const auto& order : orders) {
        totals.push_back(order->totalItemCount());
        EXPECT_EQ(LockedLines(*order), 0);
      }
      EXPECT_EQ(totals, (std::vector<int>{2, 1, 1}));
    }
  }
}

// The draws of the item counts, replayed by hand in the order the generator makes them.
TEST_F(LevelDataTest, ItemCountsFollowTheDrawsInOrder) {
  struct Case {
    const char* record;
    bool anyLocked, offerAfter;
  };
  // The third record unlocks nine foods where only seven exist, so nothing is locked and even the
  // coming offer cannot force a locked item. The first two differ in the level number: an offer
  // follows level 3 but not level 5.
  const Case cases[] = {
      {R"({"config":{"id":"a","maxLockedOrderItem":2},"episodeIndex":1,"currentLevel":5})", true, false},
      {R"({"config":{"id":"a","maxLockedOrderItem":2},"episodeIndex":1,"currentLevel":3})", true, true},
      {R"({"config":{"id":"a","maxLockedOrderItem":3,"minUnlocked":9},"episodeIndex":1,"currentLevel":3})", false,
       true},
      {R"({"config":{"id":"a","numCustomerInterval":[2,6],"itemCustomerRatioInterval":[0.5,3]},"currentLevel":2})",
       true, false},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE(testing::Message() << c.record << " seed " << seed);
      auto progress = Progress(c.record);
      // The expected locked count below depends on this flag, so a wrong case table stops here.
      ASSERT_EQ(progress->hasOfferAfterLevel(), c.offerAfter);
      const auto& config = progress->config();
      const auto customers = config.numCustomerInterval();
      const auto ratios = config.itemCustomerRatioInterval();

      platform::random::SeedForTests(seed);
      // The upper bound of IntRange is exclusive, hence the + 1 to make the last customer count
      // reachable.
      const int n = platform::random::IntRange(customers[0], customers[1] + 1);
      const float r = platform::random::FloatRange(ratios[0], ratios[1]);
      const int c0 = platform::random::IntRange(0, config.maxLockedOrderItem() + 1);
      const int total = static_cast<int>(std::nearbyint(r * static_cast<float>(n)));
      // A wish of 0 is raised to 1 when an offer follows, so that the level can preview a food.
      // Without locked foods the drawn wish is discarded, but the draw itself still happens.
      const int locked = !c.anyLocked ? 0 : (c.offerAfter && c0 == 0) ? 1 : c0;
      // Each order takes one unlocked item first, and locked items use up the plan next. With n =
      // 3, total = 7 and locked = 2 there are 2 extra, so 5 unlocked items. With total = 3 the
      // difference is negative, extra stays 0, and the level ends up with 5 items, above its plan.
      const int extra = std::max(0, total - n - locked);

      // The same seed again lets the level repeat the three draws above. A draw added in the
      // constructor, or a changed order of draws, would break the match.
      platform::random::SeedForTests(seed);
      LevelData level(progress);
      const int orders = level.CalculateNumberOfOrders();
      ASSERT_EQ(orders, n);
      const auto [unlockedCounts, lockedCounts] = level.CalculateOrderItemCounts(orders);
      ASSERT_EQ(unlockedCounts.size(), static_cast<std::size_t>(n));
      int unlockedSum = 0, lockedSum = 0;
      for (int i = 0; i < n; ++i) {
        EXPECT_GE(unlockedCounts[i], 1) << "every order gets an unlocked item";
        unlockedSum += unlockedCounts[i];
        lockedSum += lockedCounts[i];
      }
      EXPECT_EQ(lockedSum, locked);
      // The extra items are checked as a sum because the replay does not follow the later draws
      // that spread them over the orders.
      EXPECT_EQ(unlockedSum, n + extra);
    }
  }
}

TEST_F(LevelDataTest, GeneratedLevelsKeepTheirInvariants) {
  const char* records[] = {
      R"({"config":{"id":"a"},"episodeIndex":1,"currentLevel":5,"offeredFoods":["f2","f3"]})",
      R"({"config":{"id":"a"},"episodeIndex":1,"currentLevel":3,"offeredFoods":["f2"]})",
      R"({"config":{"id":"a","maxLockedOrderItem":6,"itemCustomerRatioInterval":[3,5]},"episodeIndex":2,
          "currentLevel":6,"offeredFoods":["f2","f3","f4","f5","f6"]})",
      R"({"config":{"id":"a","maxLockedOrderItem":4,"orderDuration":7.5},"currentLevel":2,"offeredFoods":["f4"]})",
  };
  for (const char* record : records) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      auto progress = Progress(record);
      platform::random::SeedForTests(seed);
      // CreateOrders starts with the same draws as these two calls, so a second level on the same
      // seed must arrive at the same counts. This gives the expected size of each order without
      // repeating the formula.
      LevelData counts(progress);
      const int n = counts.CalculateNumberOfOrders();
      const auto [unlockedCounts, lockedCounts] = counts.CalculateOrderItemCounts(n);

      platform::random::SeedForTests(seed);
      LevelData level(progress);
      const auto orders = level.CreateOrders();
      ASSERT_EQ(orders.size(), static_cast<std::size_t>(n));
      const auto customers = progress->config().numCustomerInterval();
      EXPECT_GE(n, customers[0]);
      EXPECT_LE(n, customers[1]);

      // Locked lines may show foods already offered, plus the previewed one if an offer follows
      // the level.
      std::set<std::string> lockedPool(progress->offeredFoodIds().begin(), progress->offeredFoodIds().end());
      if (progress->hasOfferAfterLevel()) lockedPool.insert("f4");  // the third locked food with two unlocked
      for (std::size_t i = 0; i < orders.size(); ++i) {
        const Order& order = *orders[i];
        EXPECT_FLOAT_EQ(order.durationSecs, progress->config().orderDuration());
        EXPECT_EQ(order.elapsedTime, 0);
        EXPECT_EQ(order.remainingItemCount(), order.totalItemCount());
        // This holds because each record here offers at least one locked food. With an empty pool
        // the locked items would be dropped and the order would fall short.
        EXPECT_EQ(order.totalItemCount(), unlockedCounts[i] + lockedCounts[i]) << "order " << i;
        bool seenUnlocked = false;
        std::set<std::string> ids;
        int unlockedLines = 0, lockedLines = 0;
        for (const auto& line : order.orderItems()) {
          EXPECT_GE(line->count, 1);
          EXPECT_TRUE(ids.insert(line->foodItem->id()).second) << "one line per food";
          if (line->foodItem->locked()) {
            EXPECT_FALSE(seenUnlocked) << "locked lines come first";
            EXPECT_TRUE(lockedPool.count(line->foodItem->id())) << line->foodItem->id();
            ++lockedLines;
          } else {
            seenUnlocked = true;
            ++unlockedLines;
          }
        }
        // Picking new foods stops at four lines; only locked lines go beyond.
        EXPECT_LE(unlockedLines, std::max(0, 4 - lockedLines));
        // Several locked items can land on the same food and share a line, so there may be fewer
        // lines than items.
        EXPECT_LE(lockedLines, lockedCounts[i]);
      }
    }
  }
}

TEST_F(LevelDataTest, WithEveryFoodUnlockedNoOrderHasALockedLine) {
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    platform::random::SeedForTests(seed);
    // All seven foods are unlocked, so neither a wish of up to 5 nor the already offered f5 can
    // produce a locked line.
    auto progress = Progress(R"({"config":{"id":"a","maxLockedOrderItem":5,"minUnlocked":7},"episodeIndex":1,
                                 "currentLevel":3,"offeredFoods":["f5"]})");
    LevelData level(progress);
    for (const auto& order : level.CreateOrders()) EXPECT_EQ(LockedLines(*order), 0);
  }
}

TEST_F(LevelDataTest, ALevelBeforeAnOfferPreviewsTheThirdLockedFood) {
  // maxLockedOrderItem 0 makes the locked wish 0; the coming offer still brings one locked item.
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    platform::random::SeedForTests(seed);
    // No food has been offered yet, so the preview is the sole source of locked items. With f0 and
    // f1 unlocked, the third locked food is f4.
    auto progress = Progress(R"({"config":{"id":"a","maxLockedOrderItem":0},"episodeIndex":1,"currentLevel":3})");
    ASSERT_TRUE(progress->hasOfferAfterLevel());
    LevelData level(progress);
    int lockedItems = 0;
    for (const auto& order : level.CreateOrders()) {
      for (const auto& line : order->orderItems()) {
        if (!line->foodItem->locked()) continue;
        lockedItems += line->count;
        EXPECT_EQ(line->foodItem->id(), "f4");
      }
    }
    EXPECT_EQ(lockedItems, 1);
  }
}

TEST_F(LevelDataTest, FurtherItemsRaiseExistingLinesOnceAnOrderHasFour) {
  auto progress = Progress(R"({"config":{"id":"a","minUnlocked":7},"episodeIndex":1,"currentLevel":5})");
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    platform::random::SeedForTests(seed);
    LevelData level(progress);
    // The first argument is the number of unlocked items, the second the number of locked ones.
    // Seven foods are available, but after four lines the rest of the 30 items go onto lines that
    // exist, so the total is kept.
    auto lines = level.ChooseRandomItems(30, 0);
    int total = 0;
    for (const auto& line : lines) total += line->count;
    EXPECT_EQ(total, 30);
    EXPECT_LE(lines.size(), 4u);
  }
  // Five locked lines: unlocked items can only raise them.
  auto crowded = Progress(R"({"config":{"id":"a","minUnlocked":2},"episodeIndex":1,"currentLevel":5,
                              "offeredFoods":["f2","f3","f4","f5","f6"]})");
  platform::random::SeedForTests(3);
  LevelData level(crowded);
  // Sixty locked items over a pool of five foods make it practically certain that each food gets a
  // line, and the fixed seed keeps the result repeatable. Five lines are already past the limit of
  // four, so the 5 unlocked items open none.
  auto lines = level.ChooseRandomItems(5, 60);
  int unlockedLines = 0;
  for (const auto& line : lines) unlockedLines += line->foodItem->unlocked;
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(unlockedLines, 0);
}

TEST_F(LevelDataTest, AnEmptyLockedPoolDropsTheLockedItems) {
  // No offered foods and no offer after level 5 leave nothing to pick locked items from. The 3
  // requested ones are not replaced by unlocked items, so the total is 2 and not 5.
  auto progress = Progress(R"({"config":{"id":"a"},"episodeIndex":1,"currentLevel":5})");
  LevelData level(progress);
  auto lines = level.ChooseRandomItems(2, 3);
  int total = 0;
  for (const auto& line : lines) {
    EXPECT_FALSE(line->foodItem->locked());
    total += line->count;
  }
  EXPECT_EQ(total, 2);
}

TEST_F(LevelDataTest, StarThresholdsAreDrawnOnceWithinTheirRanges) {
  // The middle interval has no width, so its draw must give exactly 0.5, which a float can hold
  // without rounding.
  auto progress = Progress(R"({"config":{"id":"a","starTresholdIntervals":[[0.2,0.3],[0.5,0.5],[0.8,0.9]]},
                               "episodeIndex":1,"currentLevel":2})");
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    platform::random::SeedForTests(seed);
    LevelData level(progress);
    const auto first = level.starTresholds();
    platform::random::FloatRange(0, 1);  // other draws in between change nothing
    EXPECT_EQ(level.starTresholds(), first);
    EXPECT_GE(first[0], 0.2f);
    EXPECT_LE(first[0], 0.3f);
    EXPECT_EQ(first[1], 0.5f);
    EXPECT_GE(first[2], 0.8f);
    EXPECT_LE(first[2], 0.9f);
  }
}

TEST_F(LevelDataTest, LevelNumbersComeFromTheEpisode) {
  // The total adds the levels of earlier episodes to the current one: 30 + 4 = 34.
  auto progress = Progress(R"({"config":{"id":"a"},"episodeIndex":2,"currentLevel":4,"numOfPrevLevels":30})");
  LevelData level(progress);
  EXPECT_EQ(level.level(), 4);
  EXPECT_EQ(level.totalLevelCount(), 34);
  EXPECT_EQ(level.foodItems(), progress->foodItems());
}

TEST(Order, CountsItsLines) {
  auto foods = Foods(2);
  Order order({std::make_shared<OrderItem>((*foods)[0], 2), std::make_shared<OrderItem>((*foods)[1], 3)}, 6);
  EXPECT_EQ(order.totalItemCount(), 5);
  // Serving lowers the count on the shared line itself, so the remaining count is summed from the
  // lines (2 + 1 = 3), while the total of 5 must be kept from construction.
  order.orderItems()[1]->count -= 2;
  EXPECT_EQ(order.remainingItemCount(), 3);
  EXPECT_EQ(order.totalItemCount(), 5);
  order.elapsedTime = 9;
  EXPECT_FLOAT_EQ(order.elapsedPercent(), 1.5f) << "not clamped";
}

}  // namespace
