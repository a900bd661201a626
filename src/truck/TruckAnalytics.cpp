/*
 * Resolves the analytics anew at each call, so a later binding is picked up.
 */
#include "truck/TruckAnalytics.h"

#include "frame/ContainerAccess.h"
#include "platform/di/Container.h"

ITruckAnalytics* FindTruckAnalytics() {
  platform::di::Container* container = MainContainerAccess::MainContainer;
  return container ? container->TryResolve<ITruckAnalytics>() : nullptr;
}
