#pragma once
// The analytics events the ad service and the callers of a rewarded offer report. The analytics
// manager implements this and binds it in the project-wide container; while nothing is bound the
// events are skipped.
#include <cstdint>

namespace Ads {

class Reward;

// Its value name is sent as "ad_format"; the game reports rewarded ads only.
enum class AdFormat : std::int32_t { rewarded = 2 };

class IAdAnalytics {
 public:
  virtual ~IAdAnalytics() = default;
  virtual void AdRequest(AdFormat adFormat) = 0;                                // "ad_request"
  virtual void AdRequestFailed(AdFormat adFormat) = 0;                          // "ad_request_fail"
  virtual void RewardedAdStart(const Reward& reward) = 0;                       // "rewarded_ad_start"
  virtual void RewardedAdStartFail(const Reward& reward, int errorCode) = 0;    // "rewarded_ad_start_fail"
  virtual void RewardedAdCompleted(const Reward& reward) = 0;                   // "rewarded_ad_completed"
  virtual void RewardedAdSkip(const Reward& reward) = 0;                        // "rewarded_ad_skip"
  virtual void RewardedAdClick(const Reward& reward) = 0;                       // "rewarded_ad_click"
  virtual void RefusedReward(const Reward& reward) = 0;                         // "rw_skip_button_click"
};

// The bound analytics, or nullptr.
IAdAnalytics* FindAdAnalytics();

}  // namespace Ads
