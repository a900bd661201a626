// --seed: two runs of the real game with the same seed and flags, each in a fresh data folder, leave
// the same store, draw the same frame and report the same sessions; another seed plays another game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "wiring/Splash.h"
#include "platform/storage/Store.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

struct SeededRun {
  std::map<std::string, std::string> store;  // every key with its value as text
  std::string screenshot;                    // the PNG's bytes
  std::vector<std::string> sessions;         // the game_session_id of each level start, in order
  std::string userId;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The level starts of the analytics sink: their session ids, and the player's id.
void ReadLevelStarts(const fs::path& sink, SeededRun& run) {
  std::ifstream in(sink);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || event.value("event", "") != "level_start") continue;
    for (const auto& param : event["params"]) {
      if (param[0] == "game_session_id") run.sessions.push_back(param[1]);
      if (param[0] == "user_id") run.userId = param[1];
    }
  }
}

std::map<std::string, std::string> StoreRows(const fs::path& folder) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder / "store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM kv", -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* value = sqlite3_column_text(statement, 1);
        rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
            value ? reinterpret_cast<const char*>(value) : "";
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

// A careful bot's first level and a half from a fresh folder (the agreement already given), with a
// picture in the middle of the play.
SeededRun RunWithSeed(const std::string& seed) {
  const fs::path data = testing_support::MakeTempFolder("quobble-seed");
  platform::OpenStore(data);
  platform::Store().SetInt(Splash::kUserAgreementKey, 1);
  platform::CloseStore();
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  const std::string command = binary.string() + " --headless --offline --bot careful --frames 2400 --seed " + seed +
                              " --screenshot '" + (data / "shot.png").string() + "' --at-frame 1500 --data-dir '" +
                              data.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  SeededRun run{StoreRows(data), ReadAll(data / "shot.png"), {}, {}};
  ReadLevelStarts(data / "analytics.jsonl", run);
  std::error_code ec;
  fs::remove_all(data, ec);
  return run;
}

TEST(SeedRunTest, TheSameSeedGivesTheSameStoreAndPictureAndAnotherSeedAnotherGame) {
  const SeededRun first = RunWithSeed("7");
  const SeededRun again = RunWithSeed("7");
  const SeededRun other = RunWithSeed("8");
  ASSERT_TRUE(first.store.count("game_data")) << "the run stored no game";
  ASSERT_FALSE(first.screenshot.empty());
  EXPECT_EQ(first.store, again.store);
  EXPECT_TRUE(first.screenshot == again.screenshot) << "the pictures of frame 1500 differ";
  // Another seed: other customers and orders, so another picture, and another device id in the store.
  EXPECT_NE(first.store.at("game_data"), other.store.at("game_data"));
  EXPECT_FALSE(first.screenshot == other.screenshot);

  // Every level start is a session of its own, the same ones again under the same seed.
  ASSERT_GE(first.sessions.size(), 2u) << "the run started fewer than two levels";
  for (size_t i = 0; i < first.sessions.size(); ++i) {
    EXPECT_NE(first.sessions[i], first.userId) << "a session is not the player";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(first.sessions[i], first.sessions[j]) << i << " and " << j;
  }
  EXPECT_EQ(first.sessions, again.sessions);
  EXPECT_NE(first.sessions, other.sessions);
}

}  // namespace
