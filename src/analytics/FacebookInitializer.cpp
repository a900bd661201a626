/*
 * Activates the app at once when the social SDK is already initialized, and otherwise from the
 * callback of its Initialize.
 */
#include "analytics/FacebookInitializer.h"

#include "frame/LogManager.h"
#include "platform/sdk/AttributionSdk.h"

FacebookInitializer::FacebookInitializer(std::shared_ptr<platform::sdk::SocialSdk> sdk)
    : _sdk(sdk ? std::move(sdk) : platform::sdk::Social()) {}

void FacebookInitializer::OnInitialize() {
  if (_sdk->IsInitialized()) {
    LogManager::Log(this, "Facebook SDK already initialized");
    _sdk->ActivateApp();
    return;
  }
  // The SDK lives for the run; the callback holds it, not this object.
  std::shared_ptr<platform::sdk::SocialSdk> sdk = _sdk;
  _sdk->Initialize([sdk] {
    // The callback alone does not mean success, so the SDK's state is asked again and a failure
    // leaves the app unactivated.
    if (!sdk->IsInitialized()) {
      LogManager::LogError<FacebookInitializer>(nullptr, "Failed to Initialize the Facebook SDK");
      return;
    }
    LogManager::LogFor<FacebookInitializer>("Facebook SDK initialized");
    sdk->ActivateApp();
  });
}
