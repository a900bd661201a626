#pragma once
// The ad-mediation service's deployment values: the SDK key (a credential: never logged or shown)
// and the rewarded ad-unit identifiers of the two mobile platforms. They are read from the packaged
// file "Configs/ads"; a missing file or a value of the wrong shape is reported in one line that
// names the field, never the value, and leaves that value empty, so that no ad loads.
#include <string>
#include <string_view>

namespace Ads {

struct AdSettings {
  static constexpr const char* kResourcePath = "Configs/ads";

  std::string sdkKey;                 // 86 letters, digits, "-" or "_"
  std::string androidRewardedUnitId;  // 16 lower-case hexadecimal digits
  std::string iosRewardedUnitId;      // the same

  // From the packaged resources.
  static AdSettings Load();
  // From the text of the file; `source` names it in the messages.
  static AdSettings Parse(std::string_view text, std::string_view source);
};

}  // namespace Ads
