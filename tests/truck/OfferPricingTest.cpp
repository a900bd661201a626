// The offer choice and price table, on food lists made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/FoodItem.h"
#include "truck/OfferManager.h"

namespace {

// Checks how OfferManager turns a food list, the player's money and a factor into at most three
// offers, and how it draws that factor. The tests build small lists of locked and unlocked foods,
// hand them to PriceOffers and compare ids, prices and the free flag in order. Others call
// DrawPriceFactor alone, many times over because its result is random. The tests share no state of
// their own, so their order does not matter.
FoodList Foods(const std::vector<std::pair<std::string, bool>>& idsAndUnlocked) {
  FoodList foods;
  for (const auto& [id, unlocked] : idsAndUnlocked) {
    auto food = std::make_shared<FoodItem>(id, id, Picture(), Picture(), VisualTemplate(), VisualTemplate());
    food->unlocked = unlocked;
    foods.push_back(food);
  }
  return foods;
}

struct Expected {
  std::string id;
  int price;
  bool rewarded;
};

struct PricingCase {
  const char* name;
  int lockedCount;
  float money;
  float factor;
  std::vector<Expected> offers;
};

// The last offer is free, and the others split money x factor by weights 1..n-1, cut to whole
// numbers. With 100 and 0.75 the total is 75, and weights 1 and 2 out of 3 give 25 and 50. With 10
// and 0.65 the total is 6.5, so 2.17 and 4.33 become 2 and 4.
TEST(OfferPricing, PricesByNumberOfCandidates) {
  const std::vector<PricingCase> cases = {
      {"three, first offer", 3, 100, 0.75f, {{"c", 25, false}, {"d", 50, false}, {"e", 0, true}}},
      {"two, dear", 2, 100, 1.2f, {{"c", 120, false}, {"d", 0, true}}},
      {"one", 1, 100, 0.7f, {{"c", 0, true}}},
      {"truncated", 3, 10, 0.65f, {{"c", 2, false}, {"d", 4, false}, {"e", 0, true}}},
      {"no money", 3, 0, 0.8f, {{"c", 0, false}, {"d", 0, false}, {"e", 0, true}}},
      {"none locked", 0, 100, 0.7f, {}},
  };
  for (const PricingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Two unlocked foods first, then the locked ones (up to five), then an unlocked one among them.
    std::vector<std::pair<std::string, bool>> list = {{"a", true}, {"b", true}};
    const char* lockedIds[] = {"c", "d", "e", "f", "g"};
    // lockedCount must not exceed the five ids above, or the index runs past the array. The
    // unlocked food goes in right after "c", so a choice made by list position rather than by lock
    // state would show up.
    for (int i = 0; i < c.lockedCount; ++i) {
      list.push_back({lockedIds[i], false});
      if (i == 0) list.push_back({"unlocked-between", true});
    }
    const std::vector<OfferItem> offers = OfferManager::PriceOffers(Foods(list), c.money, c.factor);
    // A wrong count ends the test here, which keeps the index into c.offers in range below.
    ASSERT_EQ(offers.size(), c.offers.size());
    for (size_t i = 0; i < offers.size(); ++i) {
      EXPECT_EQ(offers[i].foodItem->id(), c.offers[i].id) << i;
      EXPECT_EQ(offers[i].price, c.offers[i].price) << i;
      EXPECT_EQ(offers[i].isRewarded, c.offers[i].rewarded) << i;
    }
  }
}

TEST(OfferPricing, OnlyTheFirstThreeLockedFoodsInCatalogueOrder) {
  const std::vector<OfferItem> offers = OfferManager::PriceOffers(
      Foods({{"a", false}, {"b", true}, {"c", false}, {"d", false}, {"e", false}}), 90, 1.0f);
  ASSERT_EQ(offers.size(), 3u);
  EXPECT_EQ(offers[0].foodItem->id(), "a");
  EXPECT_EQ(offers[1].foodItem->id(), "c");
  EXPECT_EQ(offers[2].foodItem->id(), "d");
  EXPECT_EQ(offers[0].price, 30);
  EXPECT_EQ(offers[1].price, 60);
}

TEST(OfferPricing, ARewardedOfferIsFreeWhateverThePriceGiven) {
  OfferItem item(nullptr, 75, true);
  EXPECT_EQ(item.price, 0);
  OfferItem paid(nullptr, 75, false);
  EXPECT_EQ(paid.price, 75);
}

TEST(OfferPricing, FactorRangeFollowsTheWatchRatioAndTheFirstOffer) {
  struct FactorCase {
    const char* name;
    float ratio;
    bool firstOffer;
    float min, max;
  };
  const FactorCase cases[] = {
      {"enough videos", 0.8f, false, 0.6f, 0.8f},
      {"exactly the threshold", 0.7f, false, 0.6f, 0.8f},
      {"first offer without videos", 0.0f, true, 0.6f, 0.8f},
      {"too few videos", 0.69f, false, 1.1f, 1.4f},
  };
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One draw proves little about a random value, so each range is sampled 200 times. The
    // threshold itself counts as enough: 0.7 draws from the cheap range, 0.69 from the dear one.
    for (int i = 0; i < 200; ++i) {
      const float r = OfferManager::DrawPriceFactor(c.ratio, 0.7f, c.firstOffer);
      ASSERT_GE(r, c.min);
      ASSERT_LE(r, c.max);
    }
  }
}

// With every offer paid for (the configuration's last-offer rule off), the n paid offers share
// M x r by weights 1..n.
TEST(OfferPricing, WithoutTheVideoCardEveryOfferIsPaidBySharesOfTheSameTotal) {
  const float money = 120, r = 1.0f;
  struct Case {
    int locked;
    std::vector<int> prices;
  };
  // Weights 1..n add up to 1, 3 and 6, and 120 divides by each, so cutting to whole numbers loses
  // nothing. With 100 and three offers the prices would be 16, 33 and 50, and the total check
  // would miss by one.
  for (const Case& c : {Case{1, {120}}, Case{2, {40, 80}}, Case{3, {20, 40, 60}}}) {
    std::vector<std::pair<std::string, bool>> list;
    for (int i = 0; i < c.locked; ++i) list.push_back({std::string(1, static_cast<char>('a' + i)), false});
    const std::vector<OfferItem> offers = OfferManager::PriceOffers(Foods(list), money, r, false);
    ASSERT_EQ(offers.size(), c.prices.size());
    int total = 0;
    for (std::size_t i = 0; i < offers.size(); ++i) {
      EXPECT_FALSE(offers[i].isRewarded);
      EXPECT_EQ(offers[i].price, c.prices[i]) << c.locked << " offers, offer " << i;
      total += offers[i].price;
    }
    EXPECT_EQ(total, static_cast<int>(money * r)) << "together they cost M x r";
  }
}

TEST(OfferPricing, TheConfiguredFactorRangesAreDrawnFrom) {
  Config::TruckPricing pricing;
  pricing.cheapPriceFactor = std::vector<float>{0.2f, 0.3f};
  // Equal ends leave one possible result, which is why the dear draw can be compared exactly.
  pricing.dearPriceFactor = std::vector<float>{0.5f, 0.5f};
  for (int i = 0; i < 200; ++i) {
    const float cheap = OfferManager::DrawPriceFactor(0.9f, 0.7f, false, pricing);
    ASSERT_GE(cheap, 0.2f);
    ASSERT_LE(cheap, 0.3f);
    ASSERT_EQ(OfferManager::DrawPriceFactor(0.1f, 0.7f, false, pricing), 0.5f);
  }
  pricing.dearPriceFactor = std::vector<float>{0.5f};  // not a pair: the game's own range
  const float dear = OfferManager::DrawPriceFactor(0.1f, 0.7f, false, pricing);
  EXPECT_GE(dear, 1.1f);
  EXPECT_LE(dear, 1.4f);
}

}  // namespace
