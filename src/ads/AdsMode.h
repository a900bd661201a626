#pragma once
// The command line's choice of how rewarded ads answer in this run: the simulated mediation network
// fills, has no ad or fails every show; or the Complete/Skip overlay stands in for the SDK.
#include <string_view>

namespace Ads {

// "fill", "nofill", "fail-display" or "editor"; false (and nothing changed) for anything else.
bool ApplyAdsMode(std::string_view mode);

}  // namespace Ads
