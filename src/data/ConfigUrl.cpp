#include "data/ConfigUrl.h"

#include <cstdlib>
#include <mutex>

#include "frame/LogManager.h"

namespace {

std::mutex& PrefixMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& SetPrefixValue() {
  static std::string value;
  return value;
}

}  // namespace

std::string ConfigUrl::Normalised(std::string_view prefix) {
  while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
  return std::string(prefix);
}

void ConfigUrl::SetPrefix(std::string_view prefix) {
  std::string normalised = Normalised(prefix);
  // The configuration decides prices and texts shown to the player: a host reached without TLS
  // could be impersonated, so say so (tests and local servers use it on purpose).
  if (!normalised.empty() && normalised.rfind("https://", 0) != 0)
    LogManager::LogWarning<ConfigUrl>(nullptr, "configuration host is not HTTPS: " + normalised);
  std::lock_guard lock(PrefixMutex());
  SetPrefixValue() = std::move(normalised);
}

std::string ConfigUrl::Prefix() {
  {
    std::lock_guard lock(PrefixMutex());
    if (!SetPrefixValue().empty()) return SetPrefixValue();
  }
  if (const char* fromEnvironment = std::getenv(kEnvironmentVariable); fromEnvironment && *fromEnvironment) {
    std::string normalised = Normalised(fromEnvironment);
    if (!normalised.empty()) return normalised;
  }
  return std::string(kDefaultPrefix);
}

bool ConfigUrl::IsSet() { return Prefix() != kDefaultPrefix; }

std::string ConfigUrl::Address(std::string_view gameName, std::string_view fileName) {
  std::string address = Prefix();
  address += "/game/";
  address += gameName;
  address += "/";
  address += fileName;
  return address;
}
