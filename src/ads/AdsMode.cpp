/*
 * Translates the mode word into the simulated network's answer and the provider kind. It starts
 * from the current network options, so only the answer can change, and an unknown word returns
 * before either setting is stored. It must run before AdManager::Initialize, which creates the
 * provider.
 */
#include "ads/AdsMode.h"

#include "ads/AdManager.h"
#include "platform/sdk/AdMediation.h"

namespace Ads {

bool ApplyAdsMode(std::string_view mode) {
  platform::sdk::SimulatedAdNetworkOptions options = platform::sdk::SimulatedAdNetwork();
  AdManager::ProviderKind provider = AdManager::ProviderKind::Sdk;
  if (mode == "fill") options.answer = platform::sdk::AdNetworkAnswer::Fill;
  else if (mode == "nofill") options.answer = platform::sdk::AdNetworkAnswer::NoFill;
  else if (mode == "fail-display") options.answer = platform::sdk::AdNetworkAnswer::FailDisplay;
  else if (mode == "editor") provider = AdManager::ProviderKind::Editor;
  else return false;
  platform::sdk::ConfigureSimulatedAdNetwork(options);
  AdManager::SetProviderKind(provider);
  return true;
}

}  // namespace Ads
