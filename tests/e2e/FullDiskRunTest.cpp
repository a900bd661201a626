// The game on a real small disk (a tmpfs; skipped with a line where mounting is not allowed): a disk
// that is full at start still gives the player their progress and is left as it was, and a disk that
// fills during play says so plainly, keeps retrying, and says at close what it could not keep.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "e2e/GameProcess.h"
#include "wiring/Splash.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/Store.h"
#include "support/SmallDisk.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ReadWholeFile;
using testing_support::SmallDisk;

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The levels passed in all episodes, from the stored game data (0 when there is none).
int LevelsPassed(const fs::path& folder) {
  platform::OpenStore(folder);
  const auto json = platform::json::Json::parse(platform::Store().GetString("game_data", "{}"), nullptr, false);
  platform::CloseStore();
  if (json.is_discarded() || !json.contains("episodeProgresses") || json["episodeProgresses"].empty()) return 0;
  const auto& last = json["episodeProgresses"].back();
  return last.value("numOfPrevLevels", 0) + last.value("currentLevel", 1) - 1;
}

// The levels the run won, from its log lines.
int LevelsWon(const std::string& said) {
  int won = 0;
  for (const std::string& line : e2e::Lines(said)) {
    const auto at = line.find("level ended with ");
    if (at != std::string::npos && line.compare(at + 17, 7, "0 stars") != 0) ++won;
  }
  return won;
}

class FullDiskRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderrEnabled(false);
    base = testing_support::MakeTempFolder("quobble-full-disk");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  // A data folder with the agreement and a few levels played, made on an ordinary disk.
  fs::path PlayedFolder() {
    const fs::path folder = base / "played";
    platform::OpenStore(folder);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
    EXPECT_EQ(Game(folder, {"--frames", "4000"}), 0) << ReadWholeFile(base / "err.txt");
    return folder;
  }

  int Game(const fs::path& folder, std::vector<std::string> flags) {
    const pid_t game = Start(folder, flags);
    return e2e::WaitProcess(game, 180s);
  }
  // Waits (a minute at most) until the running game's log has `line`.
  void WaitForLine(const std::string& line) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until && ReadWholeFile(base / "err.txt").find(line) == std::string::npos)
      std::this_thread::sleep_for(5ms);
  }
  // Waits (a minute at most) until the running game's log says it has won `levels` levels.
  void WaitForLevelsWon(int levels) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until && LevelsWon(ReadWholeFile(base / "err.txt")) < levels)
      std::this_thread::sleep_for(20ms);
  }
  pid_t Start(const fs::path& folder, std::vector<std::string> flags) {
    // A fresh log, so that nothing an earlier run said is taken for this one's.
    std::error_code ec;
    fs::remove(base / "err.txt", ec);
    // Everything on stderr: the log file may have no room.
    std::vector<std::string> args = {e2e::GameBinary().string(), "--headless", "--verbose", "--offline", "--bot",
                                     "careful", "--data-dir", folder.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    return e2e::SpawnProcess(args, base / "err.txt");
  }

  fs::path base;
};

TEST_F(FullDiskRunTest, AFullDiskAtStartGivesTheStoredProgressAndIsLeftAsItWas) {
  SmallDisk disk("1m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path played = PlayedFolder();
  const int passed = LevelsPassed(played);
  ASSERT_GT(passed, 0);
  const fs::path folder = disk.Root() / "data";
  fs::copy(played, folder);
  const std::string stored = ReadWholeFile(folder / "store.db");
  disk.Fill();

  EXPECT_EQ(Game(folder, {"--frames", "3000"}), 0);
  const std::string said = ReadWholeFile(base / "err.txt");
  EXPECT_EQ(CountOf(said, "Key-value store:"), 1) << said.substr(0, 2000);
  EXPECT_NE(said.find("cannot be written (the disk is full"), std::string::npos) << said.substr(0, 2000);
  EXPECT_NE(said.find("the disk is full"), std::string::npos);
  // The agreement was read: without it the game would wait on its popup and play nothing.
  EXPECT_NE(said.find("level ended"), std::string::npos) << "the stored agreement and progress were not read";
  EXPECT_FALSE(fs::exists(folder / "store.db-shm")) << "nothing is left beside the store";
  EXPECT_FALSE(fs::exists(folder / "store.db-wal"));
  disk.Free();
  EXPECT_EQ(ReadWholeFile(folder / "store.db"), stored);
  EXPECT_EQ(LevelsPassed(folder), passed);
}

TEST_F(FullDiskRunTest, ADiskThatFillsDuringPlayIsSaidPlainlyAndWhatCouldNotBeKeptIsSaidAtClose) {
  SmallDisk disk("1m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path folder = disk.Root() / "data";
  fs::copy(PlayedFolder(), folder);

  const pid_t game = Start(folder, {});
  // Filled once the store is open for writing: its journal soon needs room that is not there.
  WaitForLine("Save Game Data");
  disk.Fill();
  WaitForLine("ERROR Key-value store: writing");
  WaitForLevelsWon(LevelsWon(ReadWholeFile(base / "err.txt")) + 2);
  ::kill(game, SIGTERM);
  EXPECT_EQ(e2e::WaitProcess(game, 30s), 0);
  const std::string said = ReadWholeFile(base / "err.txt");
  EXPECT_EQ(said.find("no transaction is active"), std::string::npos) << "the cause, not the rollback's complaint";
  // Each stretch of failures is said once, not every frame: space comes and goes on a nearly full disk.
  EXPECT_GE(CountOf(said, "ERROR Key-value store: writing"), 1) << said.substr(0, 3000);
  EXPECT_EQ(CountOf(said, "ERROR Key-value store: writing"), CountOf(said, "store.db works again") + 1);
  EXPECT_NE(said.find("failed (the disk is full"), std::string::npos);
  EXPECT_EQ(CountOf(said, "the changes made this run could not be saved"), 1);
  EXPECT_EQ(CountOf(said, "ERROR Log: cannot write to " + (folder / "quobble.log").string()), 1);
  EXPECT_EQ(CountOf(said, "the player is told that progress cannot be saved"), 1);
}

TEST_F(FullDiskRunTest, WhenSpaceReturnsDuringPlayThePendingProgressIsWritten) {
  SmallDisk disk("1m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path folder = disk.Root() / "data";
  fs::copy(PlayedFolder(), folder);
  const int before = LevelsPassed(folder);

  const pid_t game = Start(folder, {});
  WaitForLine("Save Game Data");
  disk.Fill();
  WaitForLine("ERROR Key-value store: writing");
  const auto until = std::chrono::steady_clock::now() + 60s;
  const int endedWhenFull = CountOf(ReadWholeFile(base / "err.txt"), "level ended");
  disk.Free();
  // A level or more played with room again.
  while (std::chrono::steady_clock::now() < until &&
         CountOf(ReadWholeFile(base / "err.txt"), "level ended") < endedWhenFull + 2)
    std::this_thread::sleep_for(50ms);
  ::kill(game, SIGTERM);
  EXPECT_EQ(e2e::WaitProcess(game, 30s), 0);
  const std::string said = ReadWholeFile(base / "err.txt");
  EXPECT_NE(said.find("writing " + (folder / "store.db").string() + " works again"), std::string::npos)
      << said.substr(0, 3000);
  EXPECT_EQ(said.find("could not be saved"), std::string::npos);
  EXPECT_GT(LevelsPassed(folder), before);
}

// With little room left, the game's own log and analytics stop short of the store's reserve, so
// every level won is kept.
TEST_F(FullDiskRunTest, OnANearlyFullDiskTheStoreComesFirstAndKeepsEveryLevelWon) {
  SmallDisk disk("2m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path folder = disk.Root() / "data";
  fs::copy(PlayedFolder(), folder);
  const int before = LevelsPassed(folder);
  disk.Fill(60 * 1024);

  EXPECT_EQ(Game(folder, {"--frames", "15000"}), 0);
  const std::string said = ReadWholeFile(base / "err.txt");
  const int won = LevelsWon(said);
  ASSERT_GE(won, 5) << said.substr(0, 2000);
  EXPECT_EQ(LevelsPassed(folder), before + won) << "every level won is kept";
  EXPECT_EQ(CountOf(said, "ERROR Log: cannot write to " + (folder / "quobble.log").string() +
                              " (the disk is nearly full; its last space is kept for the saved progress)"),
            1);
  EXPECT_EQ(CountOf(said, "ERROR Analytics: the disk of"), 1);
  EXPECT_EQ(said.find("ERROR Key-value store"), std::string::npos) << said.substr(0, 2000);
}

// A disk full at start leaves the store read-only only until there is room: then the run's progress
// is written. The player is told on the screen, once, while it cannot be saved.
TEST_F(FullDiskRunTest, AStoreOpenedOnAFullDiskWritesTheRunsProgressWhenSpaceReturns) {
  SmallDisk disk("1m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path folder = disk.Root() / "data";
  fs::copy(PlayedFolder(), folder);
  const int before = LevelsPassed(folder);
  disk.Fill();

  const pid_t game = Start(folder, {});
  WaitForLevelsWon(1);
  disk.Free();
  WaitForLine("can be written again");
  WaitForLevelsWon(LevelsWon(ReadWholeFile(base / "err.txt")) + 2);
  ::kill(game, SIGTERM);
  EXPECT_EQ(e2e::WaitProcess(game, 30s), 0);
  const std::string said = ReadWholeFile(base / "err.txt");
  EXPECT_NE(said.find("cannot be written (the disk is full"), std::string::npos) << said.substr(0, 2000);
  EXPECT_EQ(CountOf(said, (folder / "store.db").string() + " can be written again"), 1) << said;
  EXPECT_EQ(CountOf(said, "the player is told that progress cannot be saved"), 1);
  EXPECT_EQ(said.find("could not be saved"), std::string::npos);
  EXPECT_EQ(LevelsPassed(folder), before + LevelsWon(said)) << "the levels won while the disk was full too";
}

}  // namespace
