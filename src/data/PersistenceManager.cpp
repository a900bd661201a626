/*
 * Maps record types to store keys and decides what happens to stored text that does not read
 * cleanly. Load, in the header, finds the key, has ReadStored check the value's kind and parse it,
 * lets the record repair itself and passes both lists of replaced values to ReportReplacedValues.
 * Whenever a value was unreadable or replaced, KeepStoredValue copies the stored original aside
 * before the caller gets the chance to save over it.
 */
#include "data/PersistenceManager.h"

#include "data/ConfigData.h"
#include "data/GameData.h"
#include "data/Settings.h"
#include "platform/device/Device.h"

PersistenceManager::PersistenceManager() : PersistenceManager(platform::device::IsDevelopmentBuild()) {}

PersistenceManager::PersistenceManager(bool developmentBuild) : _developmentBuild(developmentBuild) {
  // These strings name the records in the store; a changed one would make Load report existing
  // data as Absent. A record type not listed here can be neither saved nor loaded.
  _keysDict.emplace(typeid(Settings), "settings");
  _keysDict.emplace(typeid(Config::ConfigData), "game_config");
  _keysDict.emplace(typeid(GameData), "game_data");
}

std::optional<std::string> PersistenceManager::KeyFor(std::type_index type, const std::string& typeName) const {
  if (auto found = _keysDict.find(type); found != _keysDict.end()) return found->second;
  LogManager::LogError(this, "key for " + typeName + " doesn't exist");
  return std::nullopt;
}

std::string PersistenceManager::UnreadableCopyKey(std::string_view key) {
  auto& store = platform::Store();
  std::string candidate = std::string(key) + "_unreadable";
  // The same value found again (nothing has replaced it since) is kept once, not once per start.
  for (int n = 2; store.HasKey(candidate) && !store.SameValue(candidate, key); ++n)
    candidate = std::string(key) + "_unreadable_" + std::to_string(n);
  return candidate;
}

bool PersistenceManager::ReadStored(const std::string& key,
                                    const std::function<platform::json::ReadReport(std::string_view)>& read,
                                    std::vector<std::string>& wrongKeys) {
  using Kind = platform::KeyValueStore::Kind;
  // The kind is checked before the text is fetched, so a value that is not text is set aside
  // rather than parsed.
  const Kind kind = platform::Store().KindOf(key);
  if (kind != Kind::Text) {
    KeepStoredValue(key,
                    std::string("is stored as a ") + platform::KeyValueStore::KindName(kind) +
                        ", not as text; starting from the defaults",
                    true);
    return false;
  }
  platform::json::ReadReport report = read(platform::Store().GetString(key));
  if (report.Failed()) {
    KeepStoredValue(key, "cannot be read (" + report.error + "); starting from the defaults", true);
    return false;
  }
  // Wrong types do not fail the read: the listed keys hold their defaults, and Load reports them
  // once the record has repaired itself.
  wrongKeys = std::move(report.wrongKeys);
  return true;
}

namespace {

std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string joined;
  for (const auto& key : keys) joined += (joined.empty() ? "" : ", ") + key;
  return joined;
}

}  // namespace

StoredRecord PersistenceManager::ReportReplacedValues(const std::string& key, const std::vector<std::string>& wrongKeys,
                                                      const std::vector<std::string>& repaired) {
  if (wrongKeys.empty() && repaired.empty()) return StoredRecord::Read;
  std::string what;
  if (!wrongKeys.empty()) what = "holds values of the wrong JSON type, read as their defaults: " + JoinKeys(wrongKeys);
  if (!repaired.empty()) {
    what += what.empty() ? "holds " : "; and ";
    what += "values no play can produce, brought to the nearest valid value: " + JoinKeys(repaired);
  }
  // A wrong type means the text is not what this program writes; a value out of range is a number
  // that is merely impossible.
  KeepStoredValue(key, what, !wrongKeys.empty());
  // GameDataManager writes the record back on this result, which is why the copy has to be made
  // first.
  return StoredRecord::Repaired;
}

void PersistenceManager::KeepStoredValue(const std::string& key, const std::string& what, bool error) {
  const std::string copyKey = UnreadableCopyKey(key);
  platform::Store().CopyValue(key, copyKey);
  const std::string line = "stored \"" + key + "\" " + what + "; the stored value is kept under \"" + copyKey + "\"";
  if (error) {
    LogManager::LogError(this, line);
  } else {
    LogManager::LogWarning(this, line);
  }
}

void PersistenceManager::SaveToDisk() { platform::Store().Flush(); }

void PersistenceManager::DeleteAll() {
  // Outside development builds the call does nothing and logs nothing.
  if (!_developmentBuild) return;
  platform::Store().DeleteAll();
  LogManager::Log(this, "Deleted all local data");
}
