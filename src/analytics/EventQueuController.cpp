/*
 * Keeps early events in order and replays them through AnalyticsManager::LogEvent when
 * FirebaseInitialized fires. OnInitialize has to run before that signal, because it makes the
 * subscription.
 */
#include "analytics/EventQueuController.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "frame/LogManager.h"

namespace Helpers::AnalyticsManager {

void EventQueuController::OnInitialize(FirebaseInitializer* firebaseInitializer, AnalyticsManager* analyticsManager) {
  _firebaseInitializer = firebaseInitializer;
  _analyticsManager = analyticsManager;
  // Discards anything queued so far, so events may be added only after this call.
  _eventQueues.clear();
  if (_firebaseInitializer && !_firebaseInitializer->IsInitialized)
    _releaseSubscription = _firebaseInitializer->FirebaseInitialized.Subscribe([this] { Release(); });
}

void EventQueuController::AddEvent(const std::string& eventName, std::vector<AnalyticsParameter> parameters) {
  _eventQueues.push_back({eventName, std::move(parameters)});
  LogManager::Log(this, "Event Added to queue => " + eventName);
}

void EventQueuController::Release() {
  if (_eventQueues.empty()) return;
  // Taken out first: a queue that is handed on is never appended to at the same time.
  std::deque<EventQueue> released;
  // The swap leaves the member empty, so an event added during the replay lands in a fresh queue
  // and cannot invalidate the loop.
  released.swap(_eventQueues);
  for (EventQueue& event : released) _analyticsManager->LogEvent(event.EventName, event.Parameters);
}

}  // namespace Helpers::AnalyticsManager
