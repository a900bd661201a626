/*
 * Has the analytics SDK check its dependencies and moves the answer to the main thread, where the
 * flags change and listeners are told.
 */
#include "analytics/FirebaseInitializer.h"

#include "frame/LogManager.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace Helpers::AnalyticsManager {

FirebaseInitializer::FirebaseInitializer(std::shared_ptr<platform::sdk::AnalyticsSdk> sdk)
    : _sdk(sdk ? std::move(sdk) : platform::sdk::Analytics()), _alive(std::make_shared<FirebaseInitializer*>(this)) {}

void FirebaseInitializer::Initialize() {
  std::weak_ptr<FirebaseInitializer*> alive = _alive;
  _sdk->CheckAndFixDependencies([alive](platform::sdk::DependencyStatus status) {
    platform::PostToMainThread([alive, status] {
      // Locked here and not in the SDK's callback, since the initializer may be destroyed between
      // the post and this run.
      auto self = alive.lock();
      if (!self) return;
      FirebaseInitializer* initializer = *self;
      if (status == platform::sdk::DependencyStatus::Available) {
        // Set before the event, so a listener that reads the flag already finds it true.
        initializer->IsInitialized = true;
        initializer->FirebaseInitialized.Invoke();
        LogManager::Log(initializer, "Firebase initialized");
      } else {
        LogManager::LogError(initializer, std::string("Could not resolve all Firebase dependencies: ") +
                                              platform::sdk::DependencyStatusName(status));
      }
      // Set after a failure too, so it means only that an answer came; IsInitialized tells whether
      // the SDK is usable.
      initializer->InitializeCompleted = true;
    });
  });
}

}  // namespace Helpers::AnalyticsManager
