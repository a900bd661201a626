#pragma once
// The attribution SDK and the social SDK as the game sees them, and the device's advertising
// identifier. The desktop build has none of these services: the attribution SDK hands out an id
// that stays the same for this install (made from the device id), the social SDK starts at once,
// and the advertising identifier is the install's own, with tracking allowed. Each logs what it
// does without the keys it was given: those are credentials.
#include <functional>
#include <memory>
#include <string>

namespace platform::sdk {

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void SetDeveloperKey(const std::string& key) = 0;
  virtual void SetApplicationId(const std::string& applicationId) = 0;
  virtual void Initialize(const std::string& developerKey) = 0;
  // Empty before Initialize.
  virtual std::string AttributionId() = 0;
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // The callback runs on the main thread, in a later frame.
  virtual void Initialize(std::function<void()> completed) = 0;
  virtual void ActivateApp() = 0;
};

// The id the desktop attribution SDK gives this install: "<13 digits>-<19 digits>", as such ids look.
std::string InstallAttributionId();

// The process's SDKs, made on first use; tests may put others in their place.
std::shared_ptr<AttributionSdk> Attribution();
std::shared_ptr<SocialSdk> Social();
void InstallAttribution(std::shared_ptr<AttributionSdk> sdk);
void InstallSocial(std::shared_ptr<SocialSdk> sdk);

struct AdvertisingIdAnswer {
  std::string identifier;
  bool trackingEnabled = false;
  std::string error;
};
// Answers on the main thread, in a later frame.
void RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdAnswer&)> answer);

}  // namespace platform::sdk
