#include "truck/TruckAnalytics.h"

#include "frame/startup/ContainerManager.h"
#include "platform/di/Container.h"

ITruckAnalytics* FindTruckAnalytics() {
  platform::di::Container* container = ContainerManager::MainContainer;
  return container ? container->TryResolve<ITruckAnalytics>() : nullptr;
}
