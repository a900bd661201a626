/*
 * Looks the analytics up at each report and keeps no pointer, so a binding made later is still
 * picked up.
 */
#include "popups/IUiAnalytics.h"

#include "frame/ContainerAccess.h"
#include "platform/di/Container.h"

IUiAnalytics* FindUiAnalytics() {
  platform::di::Container* container = MainContainerAccess::MainContainer;
  return container ? container->TryResolve<IUiAnalytics>() : nullptr;
}

void ReportUiInteraction(const std::string& uiName) {
  if (IUiAnalytics* analytics = FindUiAnalytics()) analytics->UiInteraction(uiName);
}
