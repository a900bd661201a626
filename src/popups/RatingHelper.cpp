#include "popups/RatingHelper.h"

#include "frame/LogManager.h"
#include "platform/device/Device.h"
#include "platform/device/PlatformTraits.h"
#include "popups/IUiAnalytics.h"

std::string RatingHelper::StoreUrl() {
  const char* prefix = platform::device::OpensStoreLinks() ? kStoreUrlPrefix : kWebStoreUrlPrefix;
  return prefix + platform::device::AppIdentifier();
}

void RatingHelper::OnRateClicked() {
  ReportUiInteraction("rate_button");
  // A page that cannot be opened is the platform's concern; the device layer has said why.
  const std::string url = StoreUrl();
  if (platform::device::OpenUrl(url) == platform::device::OpenUrlResult::Refused)
    LogManager::LogFor<RatingHelper>("the store page " + url + " was refused");
}
