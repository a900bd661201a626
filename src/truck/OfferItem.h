#pragma once
// One food offered by the truck: bought for `price`, or, when rewarded, earned by watching a video.
#include <memory>

class FoodItem;

class OfferItem {
 public:
  OfferItem(std::shared_ptr<FoodItem> foodItem, int price, bool isRewarded)
      : foodItem(std::move(foodItem)), price(isRewarded ? 0 : price), isRewarded(isRewarded) {}

  std::shared_ptr<FoodItem> foodItem;
  int price = 0;
  bool isRewarded = false;
  // The card that shows the offer; set by the truck view.
  int slotIndex = -1;
};
