#pragma once
// Opens the game's store page for the rate buttons.
#include <string>

class RatingHelper {
 public:
  static constexpr const char* kStoreUrlPrefix = "market://details?id=";

  // The store page's address: the prefix followed by the application identifier.
  static std::string StoreUrl();
  // Reports "rate_button", then asks the platform to open the store page.
  static void OnRateClicked();
};
