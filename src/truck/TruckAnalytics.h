#pragma once
// The analytics events of the truck visit that are not ad events. The analytics manager implements
// this and binds it in the project-wide container; while nothing is bound the events are skipped.
#include <string>

class ITruckAnalytics {
 public:
  virtual ~ITruckAnalytics() = default;
  virtual void TruckArrivedEvent(float totalCost) = 0;
  virtual void TruckItemClaimEvent(const std::string& itemName, int price) = 0;
};

// The bound analytics, or nullptr.
ITruckAnalytics* FindTruckAnalytics();
