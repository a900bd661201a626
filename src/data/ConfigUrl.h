#pragma once
// Where the remote configuration lives: the configuration host's base address. It is a setting, not
// a constant: the app sets it from --config-url-prefix at start; without that, the variable
// QUOBBLE_CONFIG_URL_PREFIX decides; without either no host is set, the game reads its packaged
// configuration without a request, and Prefix() is a harmless address that resolves nowhere.
#include <string>
#include <string_view>

class ConfigUrl {
 public:
  static constexpr std::string_view kDefaultPrefix = "https://config.invalid";
  static constexpr const char* kEnvironmentVariable = "QUOBBLE_CONFIG_URL_PREFIX";

  // An empty prefix removes the setting. A trailing "/" is dropped so paths join with one slash.
  static void SetPrefix(std::string_view prefix);
  static std::string Prefix();
  // True when the flag or the variable names a host.
  static bool IsSet();

  // prefix + "/game/" + gameName + "/" + fileName
  static std::string Address(std::string_view gameName, std::string_view fileName);

 private:
  static std::string Normalised(std::string_view prefix);
};
