// The offer choice and price table, on food lists made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/FoodItem.h"
#include "truck/OfferManager.h"

namespace {

// Checks the offer pricing rules through static calls and plain items, without a scene. This
// helper turns id and unlocked pairs into a food list in the given order, with empty pictures and
// templates since only the id and the lock matter here. The list goes to PriceOffers with money
// and a factor, and the resulting offers are compared by position. The random draw of the factor
// is checked apart from the prices, by its bounds.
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
  // At most 5, the number of ids the test has for locked foods.
  int lockedCount;
  float money;
  float factor;
  std::vector<Expected> offers;
};

TEST(OfferPricing, PricesByNumberOfCandidates) {
  // With three offers the paid ones cost one and two thirds of money times factor: 100 * 0.75 = 75
  // gives 25 and 50. With two, the single paid one costs the full product, 120. The last offer is
  // the rewarded one, even when it is alone. Fractions are cut: 6.5 / 3 = 2.17 becomes 2 and 4.33
  // becomes 4. Without money a paid offer costs 0 but is still not rewarded.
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
    for (int i = 0; i < c.lockedCount; ++i) {
      list.push_back({lockedIds[i], false});
      // Makes sure locked foods are picked by their flag and not as one unbroken stretch of the
      // list.
      if (i == 0) list.push_back({"unlocked-between", true});
    }
    const std::vector<OfferItem> offers = OfferManager::PriceOffers(Foods(list), c.money, c.factor);
    ASSERT_EQ(offers.size(), c.offers.size());
    for (size_t i = 0; i < offers.size(); ++i) {
      EXPECT_EQ(offers[i].foodItem->id(), c.offers[i].id) << i;
      EXPECT_EQ(offers[i].price, c.offers[i].price) << i;
      EXPECT_EQ(offers[i].isRewarded, c.offers[i].rewarded) << i;
    }
  }
}

TEST(OfferPricing, OnlyTheFirstThreeLockedFoodsInCatalogueOrder) {
  // Four foods are locked, so e is left out; b is skipped without using up a place.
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
    // The factor is random, so many draws are checked against the range; the bounds themselves are
    // allowed.
    for (int i = 0; i < 200; ++i) {
      const float r = OfferManager::DrawPriceFactor(c.ratio, 0.7f, c.firstOffer);
      ASSERT_GE(r, c.min);
      ASSERT_LE(r, c.max);
    }
  }
}

}  // namespace
