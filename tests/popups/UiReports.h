#pragma once
// The run's analytics manager with a backend that keeps the "ui_name" of every "ui_interaction"
// event, ready at once (the SDK counts as started), bound for the popups as the start-up binds it.
// Made in a test's set-up, after the run-wide statics were cleared.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "analytics/IAnalyticsManager.h"
#include "frame/ContainerAccess.h"
#include "platform/di/Container.h"
#include "popups/IUiAnalytics.h"

namespace popuptest {

class UiReports {
 public:
  UiReports() {
    _initializer.IsInitialized = true;
    _manager.Initialize({_backend});
    platform::di::ProjectContainer().BindInstance<IUiAnalytics>(&_manager);
    MainContainerAccess::MainContainer = &platform::di::ProjectContainer();
  }

  const std::vector<std::string>& names() const { return _backend->names; }
  void clear() { _backend->names.clear(); }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(names().begin(), names().end(), name));
  }

 private:
  struct Backend : Helpers::AnalyticsManager::IAnalyticsManager {
    void LogEvent(const std::string& eventName,
                  const std::vector<Helpers::AnalyticsManager::AnalyticsParameter>& parameters) override {
      if (eventName != "ui_interaction") return;
      for (const auto& p : parameters)
        if (p.Id == "ui_name") names.push_back(p.String.value_or(""));
    }
    void LogEventWithParam(Helpers::AnalyticsManager::GenericAnalyticEvent,
                           const std::vector<Helpers::AnalyticsManager::AnalyticsParameter>&) override {}
    std::vector<std::string> names;
  };
  std::shared_ptr<Backend> _backend = std::make_shared<Backend>();
  Helpers::AnalyticsManager::FirebaseInitializer _initializer;
  Helpers::AnalyticsManager::AnalyticsManager _manager{nullptr, &_initializer, nullptr};
};

}  // namespace popuptest
