#include "frame/InternetConnection.h"

#include "frame/EventExtensionMethods.h"
#include "frame/VeltCoroutine.h"
#include "frame/VeltUtils.h"
#include "platform/log/Log.h"

void InternetConnection::Start() {
  platform::DontDestroyOnLoad(gameObject());
  _currentInternetStatus = VeltUtils::HasInternetConnection();
  ScheduleCheck();
}

void InternetConnection::ScheduleCheck() {
  // The timers run on the run-wide runner, so polling goes on across scene loads; it ends with
  // this component.
  platform::ObjectRef<InternetConnection> self(this);
  VeltCoroutine::Instance()->Timer(VeltCoroutine::Seconds(_checkDuration), [self] {
    if (InternetConnection* connection = self.get()) connection->Check();
  });
}

void InternetConnection::Check() {
  const bool reachable = VeltUtils::HasInternetConnection();
  if (reachable != _currentInternetStatus) {
    _currentInternetStatus = reachable;
    // These two lines go to the log as they are, without the class-name prefix.
    if (reachable) {
      platform::log::Info("==> [INTERNET] Internet Reconnected!!");
      EventExtensionMethods::SafeInvoke(OnInternetReconnected);
    } else {
      platform::log::Info("==> [INTERNET] Internet Connection Lost!!");
      EventExtensionMethods::SafeInvoke(OnInternetConnectionLost);
    }
  }
  ScheduleCheck();
}
