#pragma once
// The base of the ad providers behind AdManager. Every operation does nothing in the base, and the
// base has no ad to offer.
#include <string>

#include "ads/Reward.h"

class GameDataManager;

namespace Ads {

class AdManager;

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  // The rewarded ad-unit identifiers of the two mobile platforms; empty in the base.
  virtual std::string _androidRewardedUnitId() const { return {}; }
  virtual std::string _iosRewardedUnitId() const { return {}; }
  // The identifier in use on this device.
  std::string _currentRewardedId;

  virtual void OnInitialize(AdManager* adManager, GameDataManager* gameDataManager) {
    (void)adManager;
    (void)gameDataManager;
  }
  virtual void OnInitializeRewardedAds() {}
  virtual bool IsRewardedReady() { return false; }
  virtual void LoadRewardedAd() {}
  virtual void ShowRewardedAd(Reward& reward) { (void)reward; }
};

}  // namespace Ads
