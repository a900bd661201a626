#pragma once
// What a rewarded advertisement grants, and how it closed.
#include <cstdint>
#include <string>

namespace Ads {

// A small mutable record, passed by reference. `rewardName` is the placement name of the show and
// the analytics parameter "reward"; `itemId` is the food being claimed, or empty.
class Reward {
 public:
  std::string rewardName;
  std::string itemId;
};

// The reward names the game uses.
inline constexpr const char* kMoneyDoubleReward = "moneyx2";
inline constexpr const char* kTruckItemClaimReward = "truck_item_claim";

// Completed: the SDK granted the reward before the ad closed; every other closing is Skipped.
enum class RewardedResult : std::int32_t { Skipped = 0, Completed = 1 };

const char* RewardedResultName(RewardedResult result);

}  // namespace Ads
