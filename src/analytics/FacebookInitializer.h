#pragma once
// Starts the social SDK and reports the app as active. Made and started by the Opening scene's
// installer, before its bindings; nothing else depends on it.
#include <memory>

namespace platform::sdk {
class SocialSdk;
}

class FacebookInitializer {
 public:
  // The process's SDK unless one is given.
  explicit FacebookInitializer(std::shared_ptr<platform::sdk::SocialSdk> sdk = nullptr);
  void OnInitialize();

 private:
  std::shared_ptr<platform::sdk::SocialSdk> _sdk;
};
