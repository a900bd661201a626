/*
 * Pins the results of small value helpers: range checks, lookups, iteration, vector and colour
 * copies, flooring, and a colour type that is stored as JSON. The tests share no fixture or state,
 * so each builds its own inputs and can run alone. The last two follow a colour from its fields
 * through a cached value, and out to JSON text and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Extensions.h"
#include "frame/JsonColor.h"
#include "frame/VeltUtils.h"
#include "platform/json/Json.h"

namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

TEST(ValuesTest, BetweenInclusiveIncludesBothEnds) {
  EXPECT_TRUE(Extensions::isBetweenInclusive(1, 1, 3));
  EXPECT_TRUE(Extensions::isBetweenInclusive(3, 1, 3));
  EXPECT_FALSE(Extensions::isBetweenInclusive(4, 1, 3));
  EXPECT_FALSE(Extensions::isBetweenInclusive(0.999f, 1.0f, 3.0f));
  EXPECT_FALSE(Extensions::isBetweenInclusive(2, 3, 1)) << "an empty range holds nothing";
  // NaN compares false with everything, so the helper has to ask whether the value lies inside;
  // asking whether it lies outside and negating would let NaN through.
  EXPECT_FALSE(Extensions::isBetweenInclusive(std::nanf(""), 0.0f, 1.0f));
  EXPECT_TRUE(Extensions::isBetweenInclusive(std::string("b"), std::string("a"), std::string("b")));
}

TEST(ValuesTest, CollectionLookups) {
  const std::vector<std::string> ids = {"burger", "fries", "burger"};
  EXPECT_EQ(Extensions::IndexOf(ids, "burger"), 0);
  EXPECT_EQ(Extensions::IndexOf(ids, "fries"), 1);
  EXPECT_EQ(Extensions::IndexOf(ids, "cola"), -1);
  EXPECT_EQ(Extensions::IndexOf(std::vector<int>{}, 3), -1);

  const std::map<std::string, int> prices = {{"burger", 5}};
  EXPECT_EQ(Extensions::GetValueOrDefault(prices, "burger", 1), 5);
  EXPECT_EQ(Extensions::GetValueOrDefault(prices, "cola", 1), 1);
  const std::unordered_map<int, std::string> names = {{1, "one"}};
  // The map is const, so a missing key has to be answered without inserting it.
  EXPECT_EQ(Extensions::GetValueOrDefault(names, 2, "none"), "none");
}

TEST(ValuesTest, ForEachVisitsInOrderAndSkipsAnAbsentAction) {
  std::vector<int> seen;
  Extensions::ForEach(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));

  // Calling an empty std::function throws and calling a null function pointer is undefined, so
  // both kinds have to be tested before the first element is visited.
  std::function<void(int)> absent;
  Extensions::ForEach(std::vector<int>{1}, absent);
  void (*absentPointer)(int) = nullptr;
  Extensions::ForEach(std::vector<int>{1}, absentPointer);

  std::vector<int> values = {1, 2};
  // The lambda takes int&, so a container passed by name must hand out its own elements, not
  // copies.
  Extensions::ForEach(values, [](int& v) { v *= 10; });
  EXPECT_EQ(values, (std::vector<int>{10, 20}));
}

TEST(ValuesTest, VectorAndColourCopiesReplaceOneComponent) {
  EXPECT_EQ(Extensions::CopyWithX(Vec3(1, 2, 3), 9), Vec3(9, 2, 3));
  EXPECT_EQ(Extensions::CopyWithY(Vec3(1, 2, 3), 9), Vec3(1, 9, 3));
  EXPECT_EQ(Extensions::CopyWithX(Vec2(1, 2), 9), Vec2(9, 2));
  EXPECT_EQ(Extensions::CopyWithY(Vec2(1, 2), 9), Vec2(1, 9));
  EXPECT_EQ(Extensions::withAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(VeltUtils::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0), Color(0.1f, 0.2f, 0.3f, 0));
  EXPECT_EQ(VeltUtils::ToVector2(Vec3(4, 5, 6)), Vec2(4, 5));
  EXPECT_EQ(VeltUtils::Vector3One, Vec3(1, 1, 1));
}

TEST(ValuesTest, FloorToIntRoundsDownAndSaturates) {
  // -2.1 tells flooring from truncation, which would give -2. A plain cast of 1e20f, infinity or
  // NaN to int is undefined in C++, so those need results of their own.
  const std::pair<float, int> cases[] = {
      {2.7f, 2},
      {-2.1f, -3},
      {-0.0f, 0},
      {5.0f, 5},
      {1e20f, std::numeric_limits<int>::max()},
      {-1e20f, std::numeric_limits<int>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
      {std::nanf(""), 0},
  };
  for (auto [x, expected] : cases) EXPECT_EQ(VeltUtils::FloorToInt(x), expected) << x;
}

TEST(JsonColorTest, WritesItsFourFieldsUnderTheirKeysAndNotTheCache) {
  JsonColor color = VeltUtils::ToJson(Color(1, 0.5f, 0.25f, 0.75f));
  // Fills the cache before writing, so a cached colour that leaked into the JSON would show up in
  // the text.
  color.GetValue();
  EXPECT_EQ(platform::json::ToText(color), R"({"r_val":1.0,"g_val":0.5,"b_val":0.25,"a_val":0.75})");

  JsonColor read;
  auto report = platform::json::FromText(R"({"r_val":0.2,"g_val":0.4,"b_val":0.6,"a_val":1})", read);
  EXPECT_TRUE(report.Clean()) << report.Describe();
  EXPECT_EQ(VeltUtils::ToColor(read), Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(JsonColorTest, TheFirstNonTransparentValueIsCached) {
  JsonColor color;
  color.R = 1;
  color.A = 1;
  EXPECT_EQ(color.GetValue(), Color(1, 0, 0, 1));
  color.G = 1;
  EXPECT_EQ(color.GetValue(), Color(1, 0, 0, 1)) << "a built colour is kept";

  JsonColor clear;
  EXPECT_EQ(clear.GetValue(), Color::Clear());
  // Alpha is still 0 and the first call kept nothing, so the new blue shows, unlike the green
  // above.
  clear.B = 1;
  EXPECT_EQ(clear.GetValue(), Color(0, 0, 1, 0)) << "transparent black is rebuilt on every call";
}

}  // namespace
