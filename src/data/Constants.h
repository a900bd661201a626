#pragma once
// The game's fixed names and addresses. The configuration host is a setting (see data/ConfigUrl.h),
// read here so that callers have one place to look.
#include <string>

class Constants {
 public:
  static constexpr const char* ConfigGameName = "quobble";
  static constexpr const char* DefaultApkName = "quobble";
  static constexpr const char* AppName = "Quobble";
  static constexpr const char* ApplicationIdentifier = "com.quobble.game";
  // The numeric store id of the iOS app; a placeholder until the app is listed there.
  static constexpr const char* AppStoreId = "0000000000";
  // Where the agreement popup's link leads; a reserved address until the legal pages are published.
  static constexpr const char* TermsUrl = "https://quobble.example/terms";

  static std::string ConfigUrlPrefix();
  static std::string PlayStoreUrl();
  static std::string AppStoreUrl();
};
