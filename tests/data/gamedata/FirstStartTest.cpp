/*
 * Runs a first start on the real platform services, headless and offline, then reads the database
 * file through its own SQLite connection. The configuration is initialised before the game data,
 * because GameDataManager picks its episode from the record the configuration manager has taken
 * over. Services, app and managers live in an inner block, so they are gone before the file is
 * opened. The closing checks are made on the JSON as written.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "data/GameConfigManager.h"
#include "data/GameDataManager.h"
#include "data/PersistenceManager.h"
#include "platform/json/Json.h"
#include "data/PrefabManager.h"
#include "platform/app/Services.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Store.h"
#include "support/TempDataFolder.h"

namespace {

// Gives an empty string when the file cannot be opened or the key has no row. The text is copied
// before sqlite3_finalize, which ends the life of SQLite's own buffer. sqlite3_close runs after a
// failed open too, since SQLite may still have handed out a handle.
std::string StoredText(const std::filesystem::path& database, const char* key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// The configuration and game-data steps of the loading routine on the real services, from an empty
// data folder to the file another program reads.
TEST(FirstStart, AnEmptyDataFolderEndsWithTheFirstEpisodeStored) {
  platform::log::SetStderrEnabled(false);
  const std::filesystem::path folder = testing_support::MakeTempFolder("quobble-first-start") / "data";
  {
    platform::LaunchOptions options;
    options.headless = true;
    options.offline = true;
    options.dataDir = folder.string();
    platform::PlatformServices services(options, platform::AppIdentity{});
    platform::App app;
    services.Attach(app);
    platform::SceneManager::EnsureActiveScene();

    Config::GameConfigManager config;
    PersistenceManager persistence;
    auto* prefabs = platform::GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
    auto* gameData = platform::GameObject::Create("Game Data Manager")->AddComponent<GameDataManager>();
    gameData->OnInject(&config, &persistence, prefabs);
    config.OnInitialize("quobble", Environment::EnvironmentType::Production);
    ASSERT_TRUE(config.IsInitialized());
    gameData->Initialize();
    app.Step(1.0f / 60);
    app.Step(1.0f / 60);
    EXPECT_EQ(gameData->episodeProgress()->episodeId(), "Chinese");
  }
  // These settings are global and would reach later tests in the same program.
  platform::net::ForceReachability(std::nullopt);
  platform::device::SetDataFolderOverride({});
  platform::device::ForgetDeviceIdForTests();

  // With exceptions off, bad or empty text gives a discarded value, which the is_object check
  // below catches.
  const auto stored = platform::json::Json::parse(StoredText(folder / "store.db", "game_data"), nullptr, false);
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.size(), 8u);
  ASSERT_EQ(stored["episodeProgresses"].size(), 1u);
  const auto& episode = stored["episodeProgresses"][0];
  EXPECT_EQ(episode.size(), 7u);
  EXPECT_EQ(episode["config"]["id"], "Chinese");
  EXPECT_EQ(episode["config"].size(), 13u);
  EXPECT_EQ(episode["currentLevel"], 1);
  EXPECT_EQ(episode["episodeIndex"], 0);
  EXPECT_FALSE(stored["userId"].get<std::string>().empty());
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
