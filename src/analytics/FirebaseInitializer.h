#pragma once
// Starts the analytics SDK and says when it is usable. The SDK's answer may come on another thread;
// it is handled on the main thread: IsInitialized, then FirebaseInitialized (which releases the
// queued events), then the log line, and InitializeCompleted last.
#include <memory>

#include "platform/events/Event.h"

namespace platform::sdk {
class AnalyticsSdk;
}

namespace Helpers::AnalyticsManager {

class FirebaseInitializer {
 public:
  // The process's SDK unless one is given.
  explicit FirebaseInitializer(std::shared_ptr<platform::sdk::AnalyticsSdk> sdk = nullptr);

  bool IsInitialized = false;
  // Also set by the loading routine when the SDK has not answered in time.
  bool InitializeCompleted = false;
  platform::Event<> FirebaseInitialized;

  void Initialize();

 private:
  std::shared_ptr<platform::sdk::AnalyticsSdk> _sdk;
  // Answers that arrive after this object has gone are dropped.
  std::shared_ptr<FirebaseInitializer*> _alive;
};

}  // namespace Helpers::AnalyticsManager
