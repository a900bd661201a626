#pragma once
// Watches the device's network reachability at a fixed period for the whole run and says when the
// connection is lost or comes back. It only knows whether a network path exists, not whether a
// server answers.
#include "platform/core/GameObject.h"
#include "platform/events/Event.h"

class InternetConnection : public platform::Component {
 public:
  static constexpr float kDefaultCheckDuration = 2.0f;

  // Raised only on a change seen at a check: a drop and return between two checks raises nothing.
  platform::Event<> OnInternetConnectionLost;
  platform::Event<> OnInternetReconnected;

  // Seconds between two checks; 0 checks once per frame. Set before the component first runs.
  void SetCheckDuration(float seconds) { _checkDuration = seconds; }
  float checkDuration() const { return _checkDuration; }

  void Start() override;

 private:
  void ScheduleCheck();
  void Check();

  float _checkDuration = kDefaultCheckDuration;
  bool _currentInternetStatus = false;
};
