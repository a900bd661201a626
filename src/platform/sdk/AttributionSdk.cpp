/*
 * Serves one attribution object and one social object per process from a holder behind a mutex,
 * making the desktop one when a slot is empty. The attribution id is computed from the device id
 * by hashing, so it comes out the same again without being stored. The social start and the
 * advertising-id request answer through PostToMainThread instead of inside the call.
 */
#include "platform/sdk/AttributionSdk.h"

#include <cstdint>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace platform::sdk {

namespace {

// FNV-1a over the text, twice with different offsets, for two independent 64-bit numbers.
std::uint64_t Hash(const std::string& text, std::uint64_t offset) {
  std::uint64_t h = offset;
  // Read as unsigned char, a byte above 127 changes only the low eight bits; a signed one would be
  // sign-extended into the upper bits. The multiplication wraps modulo 2^64, as the hash expects.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

class DesktopAttribution final : public AttributionSdk {
 public:
  void SetDeveloperKey(const std::string& key) override { hasKey_ = !key.empty(); }
  void SetApplicationId(const std::string& applicationId) override { applicationId_ = applicationId; }
  void Initialize(const std::string& developerKey) override {
    // An empty key leaves started_ as it was, so AttributionId() stays empty unless an earlier
    // call succeeded.
    if (developerKey.empty()) {
      log::Error("Attribution: no developer key; the attribution SDK does not start");
      return;
    }
    started_ = true;
    log::Info("Attribution: started");
  }
  std::string AttributionId() override { return started_ ? InstallAttributionId() : std::string(); }

 private:
  bool hasKey_ = false;  // the key itself is a credential and is not kept
  bool started_ = false;
  std::string applicationId_;
};

class DesktopSocial final : public SocialSdk {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> completed) override {
    PostToMainThread([this, completed = std::move(completed)] {
      // Set before the callback, which therefore already sees IsInitialized() return true.
      initialized_ = true;
      if (completed) completed();
    });
  }
  void ActivateApp() override { log::Info("Social: app activated"); }

 private:
  bool initialized_ = false;
};

struct Process {
  std::mutex mutex;
  std::shared_ptr<AttributionSdk> attribution;
  std::shared_ptr<SocialSdk> social;
};

Process& TheProcess() {
  static Process process;
  return process;
}

}  // namespace

std::string InstallAttributionId() {
  const std::string device = device::DeviceId();
  const std::uint64_t a = Hash(device, 14695981039346656037ull);
  const std::uint64_t b = Hash(device, 1469598103934665603ull);
  // Milliseconds of a date between 2020 and 2030, then 19 digits.
  const std::uint64_t millis = 1577836800000ull + a % 315569520000ull;
  // The sum stays below 1893406320000, so it always has 13 digits. The remainder is below 10^19
  // and is padded with zeros: 42 becomes seventeen zeros and 42.
  return fmt::format("{:013d}-{:019d}", millis, b % 10000000000000000000ull);
}

std::shared_ptr<AttributionSdk> Attribution() {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  if (!p.attribution) p.attribution = std::make_shared<DesktopAttribution>();
  return p.attribution;
}

std::shared_ptr<SocialSdk> Social() {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  if (!p.social) p.social = std::make_shared<DesktopSocial>();
  return p.social;
}

// Installing null empties the slot, and the next Attribution() makes a desktop one.
void InstallAttribution(std::shared_ptr<AttributionSdk> sdk) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.attribution = std::move(sdk);
}

void InstallSocial(std::shared_ptr<SocialSdk> sdk) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  p.social = std::move(sdk);
}

void RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdAnswer&)> answer) {
  // The install's own id stands in for the device's advertising identifier.
  AdvertisingIdAnswer result{device::DeviceId(), true, {}};
  PostToMainThread([answer = std::move(answer), result] {
    if (answer) answer(result);
  });
}

}  // namespace platform::sdk
