/*
 * Checks the bounds, the spread and the repeatability of the random draws. The generator's state
 * is shared by the free functions, so tests that count or compare draws seed it first; the others
 * assert only what must hold for any draw.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

namespace random = platform::random;

TEST(Random, IntegerDrawsNeverReachTheUpperBound) {
  random::SeedForTests(1);
  std::map<int, int> counts;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) ++counts[random::IntRange(-1, 2)];
  // Three distinct keys with -1 lowest and 1 highest leave only 0 for the middle one.
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts.begin()->first, -1);
  EXPECT_EQ(counts.rbegin()->first, 1);
  for (const auto& [value, count] : counts) {
    // 10000 expected; eight standard deviations is about 650.
    EXPECT_NEAR(count, draws / 3, 650) << value;
  }
}

TEST(Random, EmptyOrReversedIntegerRangeGivesTheLowerBound) {
  struct Case {
    int minimum;
    int maximum;
  };
  for (const Case& c : std::vector<Case>{{5, 5}, {5, 2}, {-1, -3}, {INT_MAX, INT_MIN}}) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random::IntRange(c.minimum, c.maximum), c.minimum);
  }
  EXPECT_EQ(random::IntRange(7, 8), 7);
  for (int i = 0; i < 200; ++i) {
    // The width of this range, 4294967295, doesn't fit in an int.
    int value = random::IntRange(INT_MIN, INT_MAX);
    EXPECT_LT(value, INT_MAX);
  }
}

TEST(Random, FloatDrawsReachBothBoundsAndNoFurther) {
  struct Case {
    float minimum;
    float maximum;
  };
  const std::vector<Case> cases = {{0.0f, 1.0f}, {0.1f, 0.3f}, {-5.5f, 2.25f}, {3.0f, 3.0f}, {2.0f, -2.0f},
                                   {0.0f, 1e30f}, {-1e-30f, 1e-30f}};
  for (const auto& c : cases) {
    // Step 0 and step kFloatSteps must give the bounds exactly, also when reversed: {2, -2} starts
    // at 2 and ends at -2.
    EXPECT_EQ(random::FloatFromStep(c.minimum, c.maximum, 0), c.minimum);
    EXPECT_EQ(random::FloatFromStep(c.minimum, c.maximum, random::kFloatSteps), c.maximum);
    const float low = std::min(c.minimum, c.maximum);
    const float high = std::max(c.minimum, c.maximum);
    for (std::uint32_t step : {1u, 2u, random::kFloatSteps / 2, random::kFloatSteps - 1}) {
      float value = random::FloatFromStep(c.minimum, c.maximum, step);
      EXPECT_GE(value, low);
      EXPECT_LE(value, high);
    }
  }
  for (int i = 0; i < 1000; ++i) {
    float value = random::FloatRange(0.25f, 0.75f);
    ASSERT_GE(value, 0.25f);
    ASSERT_LE(value, 0.75f);
  }
}

TEST(Random, FloatDrawsAreUniform) {
  random::SeedForTests(2);
  std::vector<int> buckets(4);
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) {
    float value = random::Value01();
    // A draw of exactly 1 would give index 4, so it is put in the last bucket.
    ++buckets[std::min(3, static_cast<int>(value * 4))];
  }
  // The standard deviation is about 87, so 700 is some eight of them.
  for (int count : buckets) EXPECT_NEAR(count, draws / 4, 700);
}

TEST(Random, TestSeedRepeatsTheSequence) {
  auto draw = [] {
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
      // Alternating the two kinds of draw checks that they repeat together. A double holds both
      // results exactly.
      values.push_back(random::IntRange(0, 1000));
      values.push_back(random::FloatRange(0, 1));
    }
    return values;
  };
  random::SeedForTests(42);
  auto first = draw();
  random::SeedForTests(42);
  EXPECT_EQ(draw(), first);
  random::SeedForTests(43);
  EXPECT_NE(draw(), first);
}

}  // namespace
