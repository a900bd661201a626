/*
 * Answers address queries afresh on each call, so a changed configuration prefix shows at the next
 * call.
 */
#include "data/Constants.h"

#include "data/ConfigUrl.h"

std::string Constants::ConfigUrlPrefix() { return ConfigUrl::Prefix(); }

std::string Constants::PlayStoreUrl() { return std::string("market://details?id=") + ApplicationIdentifier; }

std::string Constants::AppStoreUrl() { return std::string("itms-apps://itunes.apple.com/app/id") + AppStoreId; }
