#include "popups/IUiAnalytics.h"

#include "platform/di/Container.h"

IUiAnalytics* FindUiAnalytics() { return platform::di::ProjectContainer().TryResolve<IUiAnalytics>(); }

void ReportUiInteraction(const std::string& uiName) {
  if (IUiAnalytics* analytics = FindUiAnalytics()) analytics->UiInteraction(uiName);
}
