/*
 * Passes the name on if an analytics manager instance exists.
 */
#include "popups/UiAnalytics.h"

#include "analytics/AnalyticsManager.h"

void ReportUiInteraction(const std::string& uiName) {
  if (auto* analytics = Helpers::AnalyticsManager::AnalyticsManager::instance) analytics->UiInteraction(uiName);
}
