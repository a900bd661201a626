/*
 * Reads the developer key from a packaged JSON file, starts the attribution SDK with it and copies
 * the SDK's id into the game data. Start does this in order, and the copy waits for
 * OnUserDataLoaded if the user data is not there yet. A failed read of the settings is logged and
 * yields an empty key.
 */
#include "analytics/AppsFlyerInitializer.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "data/GameDataManager.h"
#include "frame/LogManager.h"
#include "platform/device/Device.h"
#include "platform/di/Container.h"
#include "platform/json/JsonFwd.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AttributionSdk.h"

namespace Helpers::AppsFlyerInit {

namespace {

// Checks the shape only. The unsigned char parameter is needed because isalnum is undefined for
// negative char values.
bool IsDeveloperKey(const std::string& key) {
  return key.size() == 22 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

AttributionSettings AttributionSettings::Parse(std::string_view text, std::string_view source) {
  AttributionSettings settings;
  platform::json::Json root;
  platform::json::ReadReport report;
  if (!platform::json::ParseText(text, root, report) || !root.is_object()) {
    LogManager::LogError<AttributionSettings>(nullptr, std::string(source) + " is not a JSON object; attribution is off");
    return settings;
  }
  auto it = root.find("developerKey");
  // The type is tested before the value is read, as get throws on a JSON value that is not a
  // string. The message names the source and not the rejected text, which keeps a mistyped key out
  // of the log.
  if (it == root.end() || !it->is_string() || !IsDeveloperKey(it->get<std::string>())) {
    LogManager::LogError<AttributionSettings>(
        nullptr, std::string(source) + ": \"developerKey\" is not 22 letters and digits; attribution is off");
    return settings;
  }
  settings.developerKey = it->get<std::string>();
  return settings;
}

AttributionSettings AttributionSettings::Load() {
  auto text = platform::AppResources().LoadText(kResourcePath);
  if (!text) {
    LogManager::LogError<AttributionSettings>(nullptr, std::string(kResourcePath) + " is missing; attribution is off");
    return {};
  }
  return Parse(*text, kResourcePath);
}

void AppsFlyerInitializer::OnInject(GameDataManager* gameDataManager) { _gameDataManager = gameDataManager; }

void AppsFlyerInitializer::Start() {
  auto sdk = platform::sdk::Attribution();
  const AttributionSettings settings = AttributionSettings::Load();
  _applicationId = platform::device::AppIdentifier();
  sdk->SetDeveloperKey(settings.developerKey);
  sdk->SetApplicationId(_applicationId);
  sdk->Initialize(settings.developerKey);
  LogManager::Log(this, "AppsFlyer id: " + sdk->AttributionId());

  // Without an injected manager the project container is asked; if it has none either, the SDK
  // still runs but its id is not stored.
  if (!_gameDataManager) _gameDataManager = platform::di::ProjectContainer().TryResolve<GameDataManager>();
  GameDataManager* data = _gameDataManager.get();
  if (!data) return;
  if (data->IsUserDataLoaded()) {
    StoreAttributionId();
    return;
  }
  data->OnUserDataLoaded.AddOnce(this, [this] {
    StoreAttributionId();
    LogManager::Log(this, "AppsFlyer id stored: " + platform::sdk::Attribution()->AttributionId());
  });
}

void AppsFlyerInitializer::StoreAttributionId() {
  GameDataManager* data = _gameDataManager.get();
  if (!data || !data->gameData()) return;
  const std::string id = platform::sdk::Attribution()->AttributionId();
  // An empty id must not overwrite one saved by an earlier run. The id is asked for on each call,
  // so one that arrives between Start and the loading of the data is still stored.
  if (id.empty()) return;
  data->gameData()->AppsFlyerId = id;
  data->gameData()->OnStateChanged.Invoke();  // saved with the game data on the next frame
}

}  // namespace Helpers::AppsFlyerInit
