/*
 * Checks random choice, weighted choice, shuffling and removal from lists. Statistical tests draw
 * thousands of times, turn the counts into shares and compare them with the expected share. Exact
 * tests avoid chance: they pass the draw in directly or seed the generator twice and replay the
 * same numbers. Empty input has its own tests, since some helpers log an error and return a
 * default while others return an empty optional.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "frame/Extensions.h"
#include "frame/VeltUtils.h"
#include "platform/random/Random.h"
#include "support/AppFixture.h"

namespace {

using testing_support::LogCapture;

// The generator is seeded so every run sees the same draws; the tolerances below are still wide
// enough (several standard deviations) that any fair seed would pass.
class RandomSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests cause error lines on purpose, so they are kept off the console. LogCapture is
    // what reads them where they matter.
    platform::log::SetStderrEnabled(false);
    platform::random::SeedForTests(20240611);
  }
};

// T has to be named by the caller, because a lambda cannot be matched to a std::function parameter
// to deduce it. A value that was never drawn has no entry at all, so the size of the map tells
// whether each outcome came up.
template <class T>
std::map<T, double> Frequencies(int draws, const std::function<T()>& draw) {
  std::map<T, double> counts;
  for (int i = 0; i < draws; ++i) counts[draw()] += 1;
  for (auto& [value, count] : counts) count /= draws;
  return counts;
}

TEST_F(RandomSelectionTest, WeightedChoiceFollowsTheWeights) {
  const std::vector<std::string> items = {"a", "b", "c"};
  const std::vector<float> weights = {1, 1, 2};
  auto share = Frequencies<std::string>(40000, [&] { return Extensions::WeightedRandomChoice(items, weights); });
  // The weights sum to 4, so the shares are 1/4, 1/4 and 2/4. With 40000 draws the standard
  // deviation is about 0.002, so 0.015 is roughly seven of them.
  EXPECT_NEAR(share["a"], 0.25, 0.015);
  EXPECT_NEAR(share["b"], 0.25, 0.015);
  EXPECT_NEAR(share["c"], 0.50, 0.015);
}

TEST_F(RandomSelectionTest, ZeroWeightFirstItemNeedsADrawOfExactlyZero) {
  const std::array<int, 2> items = {10, 20};
  const std::array<float, 2> weights = {0, 5};
  int first = 0;
  // The comparison adds 1 for each time the zero-weight item was picked. Over 100000 draws the
  // odds of meeting an exact 0 even once are under one percent.
  for (int i = 0; i < 100000; ++i) first += Extensions::WeightedRandomChoice(items, weights) == 10;
  // A draw of exactly 0 is one step in about sixteen million.
  EXPECT_LE(first, 1);
}

TEST(WeightedIndexForDraw, TiesGoToTheEarlierItem) {
  struct Case {
    std::vector<float> weights;
    float draw;
    std::size_t expected;
  };
  // The choice is the first item whose running sum reaches the draw. For 1, 1, 2 the sums are 1,
  // 2, 4, so a draw of 2.0 stops at index 1 and 3.9 at index 2. If no sum reaches the draw, the
  // answer falls back to index 0.
  const Case cases[] = {
      {{0, 5}, 0.0f, 0},       // a draw of 0 picks the first item even with weight 0
      {{0, 5}, 1e-6f, 1},
      {{0, 5}, 5.0f, 1},       // the top of the range is the last item
      {{1, 1, 2}, 1.0f, 0},    // exactly on a running sum: the item that completed it
      {{1, 1, 2}, 1.0001f, 1},
      {{1, 1, 2}, 2.0f, 1},
      {{1, 1, 2}, 3.9f, 2},
      {{1, 0, 0, 1}, 1.0f, 0}, // zero weights in the middle are never chosen by a tie
      {{1, 0, 0, 1}, 1.5f, 3},
      {{1, 1}, 2.5f, 0},       // past the total (rounding): the first item
      {{0, 0}, 0.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Extensions::WeightedIndexForDraw(c.weights, c.draw), c.expected)
        << "draw " << c.draw << " over " << c.weights.size() << " weights";
  }
}

TEST_F(RandomSelectionTest, UniformChoiceCoversEveryIndexAndNothingElse) {
  const std::vector<int> items = {0, 1, 2, 3, 4};
  auto share = Frequencies<int>(25000, [&] { return Extensions::RandomChoice(items); });
  // The size is checked first: an index that never came up would be missing from the map and the
  // loop would not notice.
  ASSERT_EQ(share.size(), items.size());
  for (auto& [value, fraction] : share) EXPECT_NEAR(fraction, 0.2, 0.02) << value;

  const std::array<int, 1> one = {7};
  EXPECT_EQ(Extensions::RandomChoice(one), 7);
}

TEST_F(RandomSelectionTest, ChoiceFromNothingIsAnErrorWithADefault) {
  LogCapture log;
  // The result is a default-built element, an empty string or 0, which a caller cannot tell from a
  // real pick. The log line is the only sign.
  EXPECT_EQ(Extensions::RandomChoice(std::vector<std::string>{}), "");
  EXPECT_EQ(Extensions::WeightedRandomChoice(std::vector<int>{}, std::vector<float>{}), 0);
  EXPECT_TRUE(log.Contains("ERROR [Extensions] => RandomChoice of an empty sequence"));
  EXPECT_TRUE(log.Contains("ERROR [Extensions] => WeightedRandomChoice of an empty sequence"));
}

TEST_F(RandomSelectionTest, ShuffleMakesEveryPermutationEquallyLikely) {
  std::map<std::vector<int>, double> share;
  const int shuffles = 60000;
  for (int i = 0; i < shuffles; ++i) {
    std::vector<int> list = {0, 1, 2};
    Extensions::Shuffle(list);
    share[list] += 1.0 / shuffles;
  }
  // The naive shuffle (every position swapping with any position) is off by about 0.02 here.
  ASSERT_EQ(share.size(), 6u);
  // Three items have 6 orders. The tolerance of 0.008 is about five standard deviations at 60000
  // shuffles, yet less than half the bias of the naive method, so it separates the two.
  for (auto& [permutation, fraction] : share) EXPECT_NEAR(fraction, 1.0 / 6, 0.008);
}

TEST_F(RandomSelectionTest, ShuffleWalksForwardDrawingFromTheRestOfTheList) {
  std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> expected = list;
  platform::random::SeedForTests(99);
  Extensions::Shuffle(std::span<int>(list));
  // Seeding again with the same number replays the draws Shuffle used, so the loop below must give
  // the same list. The upper bound of IntRange is exclusive, which keeps the index inside the
  // list, and an item may be swapped with itself.
  platform::random::SeedForTests(99);
  for (int i = 0; i < static_cast<int>(expected.size()); ++i)
    std::swap(expected[i], expected[platform::random::IntRange(i, static_cast<int>(expected.size()))]);
  EXPECT_EQ(list, expected);

  std::vector<int> single = {42};
  Extensions::Shuffle(single);
  EXPECT_EQ(single, std::vector<int>{42});
  std::vector<int> empty;
  Extensions::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(RandomSelectionTest, RandomElementOfAnEmptyListIsNothing) {
  std::vector<std::string> empty;
  EXPECT_FALSE(VeltUtils::RandomElement(empty).has_value());
  EXPECT_FALSE(VeltUtils::RandomElementRemove(empty).has_value());
  EXPECT_TRUE(empty.empty());
}

TEST_F(RandomSelectionTest, RandomElementRemoveTakesEachElementOnceAndKeepsTheOrderOfTheRest) {
  std::vector<int> list = {1, 2, 3, 4, 5};
  std::vector<int> taken;
  // The loop ends when the emptied list gives back an empty optional, so it also checks that each
  // call shrinks the list.
  while (auto element = VeltUtils::RandomElementRemove(list)) {
    taken.push_back(*element);
    // The list starts sorted, so staying sorted proves that the gap is closed in order. Filling it
    // with the last element would be quicker but would fail here.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_EQ(std::count(list.begin(), list.end(), *element), 0);
  }
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5}));

  const std::vector<int> kept = {3, 6, 9};
  // Dereferencing without a check is fine because kept is never empty, and being const it cannot
  // lose elements between draws.
  auto share = Frequencies<int>(9000, [&] { return *VeltUtils::RandomElement(kept); });
  ASSERT_EQ(share.size(), 3u);
  for (auto& [value, fraction] : share) EXPECT_NEAR(fraction, 1.0 / 3, 0.03) << value;
}

}  // namespace
