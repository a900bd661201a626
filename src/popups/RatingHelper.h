#pragma once
// Opens the game's store page for the rate buttons.
#include <string>

class RatingHelper {
 public:
  static constexpr const char* kStoreUrlPrefix = "market://details?id=";
  // Where the web build sends the player instead (a page opens only web addresses): the same store
  // page on the web. A deployment sets its own here.
  static constexpr const char* kWebStoreUrlPrefix = "https://play.google.com/store/apps/details?id=";

  // The store page's address: the prefix followed by the application identifier (the web prefix
  // where the platform opens no store links).
  static std::string StoreUrl();
  // Reports "rate_button", then asks the platform to open the store page.
  static void OnRateClicked();
};
