/*
 * Converts each parameter to the analytics SDK's own type and sends the event on under the same
 * name.
 */
#include "analytics/FirebaseAnalyticsManager.h"

#include "platform/sdk/AnalyticsSdk.h"

namespace Helpers::AnalyticsManager {

FirebaseAnalyticsManager::FirebaseAnalyticsManager(std::shared_ptr<platform::sdk::AnalyticsSdk> sdk)
    : _sdk(sdk ? std::move(sdk) : platform::sdk::Analytics()) {}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
  std::vector<platform::sdk::AnalyticsSdkParameter> converted;
  converted.reserve(parameters.size());
  for (const AnalyticsParameter& p : parameters) {
    // Each AnalyticsParameter constructor sets one value, so the order of these tests does not
    // affect the result. A null string matches no branch, and the event goes out without it.
    if (p.Double) converted.push_back({p.Id, *p.Double});
    else if (p.Integer) converted.push_back({p.Id, static_cast<std::int64_t>(*p.Integer)});
    else if (p.Float) converted.push_back({p.Id, static_cast<double>(*p.Float)});
    else if (p.String) converted.push_back({p.Id, *p.String});
  }
  _sdk->LogEvent(eventName, converted);
}

// Generic events take the same path under their text name: LevelStart is sent as "level_start".
void FirebaseAnalyticsManager::LogEventWithParam(GenericAnalyticEvent ev, const std::vector<AnalyticsParameter>& parameters) {
  LogEvent(ToGenericString(ev), parameters);
}

}  // namespace Helpers::AnalyticsManager
