/*
 * Offers two ways to name an event, a free string or a GenericAnalyticEvent value, each with its
 * parameter list; a backend must implement both.
 */
#pragma once
// A backend that events are handed to.
#include <string>
#include <vector>

#include "analytics/AnalyticsParameter.h"
#include "analytics/GenericAnalyticEvent.h"

namespace Helpers::AnalyticsManager {

class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
  virtual void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void LogEventWithParam(GenericAnalyticEvent ev, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace Helpers::AnalyticsManager
