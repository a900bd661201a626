#pragma once
// Holds the events raised while the analytics SDK is not usable, each with the parameters it had
// when raised, and hands them on once, oldest first, when the SDK says it is usable.
#include <deque>
#include <string>
#include <vector>

#include "analytics/AnalyticsParameter.h"
#include "platform/events/Event.h"

namespace Helpers::AnalyticsManager {

class AnalyticsManager;
class FirebaseInitializer;

class EventQueuController {
 public:
  struct EventQueue {
    std::string EventName;
    std::vector<AnalyticsParameter> Parameters;
  };

  void OnInitialize(FirebaseInitializer* firebaseInitializer, AnalyticsManager* analyticsManager);
  void AddEvent(const std::string& eventName, std::vector<AnalyticsParameter> parameters);

  const std::deque<EventQueue>& queuedEvents() const { return _eventQueues; }

 private:
  void Release();

  FirebaseInitializer* _firebaseInitializer = nullptr;
  AnalyticsManager* _analyticsManager = nullptr;
  std::deque<EventQueue> _eventQueues;
  platform::Subscription _releaseSubscription;
};

}  // namespace Helpers::AnalyticsManager
