#include "data/PersistenceManager.h"

#include "data/ConfigData.h"
#include "data/GameData.h"
#include "data/Settings.h"
#include "platform/device/Device.h"

PersistenceManager::PersistenceManager() : PersistenceManager(platform::device::IsDevelopmentBuild()) {}

PersistenceManager::PersistenceManager(bool developmentBuild) : _developmentBuild(developmentBuild) {
  _keysDict.emplace(typeid(Settings), "settings");
  _keysDict.emplace(typeid(Config::ConfigData), "game_config");
  _keysDict.emplace(typeid(GameData), "game_data");
}

std::optional<std::string> PersistenceManager::KeyFor(std::type_index type, const std::string& typeName) const {
  if (auto found = _keysDict.find(type); found != _keysDict.end()) return found->second;
  LogManager::LogError(this, "key for " + typeName + " doesn't exist");
  return std::nullopt;
}

std::string PersistenceManager::UnreadableCopyKey(std::string_view key, std::string_view text) {
  std::string candidate = std::string(key) + "_unreadable";
  // The same text found again (nothing has replaced it since) is kept once, not once per start.
  for (int n = 2; platform::Store().HasKey(candidate) && platform::Store().GetString(candidate) != text; ++n)
    candidate = std::string(key) + "_unreadable_" + std::to_string(n);
  return candidate;
}

void PersistenceManager::KeepUnreadable(const std::string& key, const std::string& text, const std::string& reason) {
  const std::string copyKey = UnreadableCopyKey(key, text);
  platform::Store().SetString(copyKey, text);
  LogManager::LogError(this, "stored \"" + key + "\" cannot be read (" + reason + "); its text is kept under \"" +
                                 copyKey + "\"");
}

void PersistenceManager::SaveToDisk() { platform::Store().Flush(); }

void PersistenceManager::DeleteAll() {
  if (!_developmentBuild) return;
  platform::Store().DeleteAll();
  LogManager::Log(this, "Deleted all local data");
}
