#pragma once
// The backend that hands events to the analytics SDK. A parameter becomes the SDK's double, 64-bit
// integer (a float is sent as the double of the same value) or string; a null string is left out.
#include <memory>

#include "analytics/IAnalyticsManager.h"

namespace platform::sdk {
class AnalyticsSdk;
}

namespace Helpers::AnalyticsManager {

class FirebaseAnalyticsManager final : public IAnalyticsManager {
 public:
  // The process's SDK unless one is given.
  explicit FirebaseAnalyticsManager(std::shared_ptr<platform::sdk::AnalyticsSdk> sdk = nullptr);
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;
  void LogEventWithParam(GenericAnalyticEvent ev, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  std::shared_ptr<platform::sdk::AnalyticsSdk> _sdk;
};

}  // namespace Helpers::AnalyticsManager
