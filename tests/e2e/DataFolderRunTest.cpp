// One game per data folder, on real folders: a second game on a folder in use is refused with one
// line and touches nothing, a lock left by a killed game never blocks the next start, and a
// read-only folder is locked as well. The kill drill kills a bot run at random moments and
// restarts it: each time the store is intact and the progress never goes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <functional>
#include <random>

#include "e2e/GameProcess.h"
#include "wiring/Splash.h"
#include "platform/json/Json.h"
#include "platform/storage/Store.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Lines;
using e2e::ReadWholeFile;

// Whether some process holds the folder's lock, asked as the game asks.
bool FolderLocked(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

bool WaitUntilLocked(const fs::path& folder, pid_t game) {
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < until) {
    if (FolderLocked(folder)) return true;
    int status = 0;
    if (::waitpid(game, &status, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Every file of the folder with its size and modification time, to see that nothing changed.
std::string FolderPicture(const fs::path& folder) {
  std::string picture;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    picture += entry.path().filename().string() + " " + std::to_string(info.st_size) + " " +
               std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "\n";
  }
  return picture;
}

class DataFolderRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = testing_support::MakeTempFolder("quobble-folder");
    ::chmod(base.c_str(), 0755);  // reachable by the unprivileged user of the read-only case
    data = base / "data";
    platform::OpenStore(data);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
  }
  void TearDown() override {
    for (pid_t game : running) {
      ::kill(game, SIGKILL);
      e2e::WaitProcess(game, 10s);
    }
    std::error_code ec;
    ::chmod(data.c_str(), 0700);
    fs::remove_all(base, ec);
  }

  pid_t Start(std::vector<std::string> flags, const fs::path& err, const std::string& asUser = "") {
    std::vector<std::string> args;
    if (!asUser.empty()) args = {"/usr/bin/setpriv", "--reuid=" + asUser, "--regid=" + asUser, "--clear-groups"};
    args.push_back(e2e::GameBinary().string());
    for (const char* flag : {"--headless", "--offline", "--data-dir"}) args.push_back(flag);
    args.push_back(data.string());
    args.insert(args.end(), flags.begin(), flags.end());
    const pid_t game = e2e::SpawnProcess(args, err);
    running.push_back(game);
    return game;
  }
  int Finish(pid_t game, std::chrono::seconds limit = 120s) {
    const int code = e2e::WaitProcess(game, limit);
    std::erase(running, game);
    return code;
  }

  fs::path base, data;
  std::vector<pid_t> running;
};

TEST_F(DataFolderRunTest, OneGamePerFolderAndNoLockOutlivesItsGame) {
  struct Case {
    const char* name;
    const char* firstEnds;  // "running": the first game still runs; "killed": it was killed
    bool readOnly;
    int secondExit;
  };
  const Case cases[] = {
      {"a second game on a folder in use", "running", false, 1},
      {"a second game after the first was killed", "killed", false, 0},
      {"a second game on a read-only folder in use", "running", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = c.readOnly && ::geteuid() == 0 ? "65534" : "";
    if (c.readOnly) {
      ::chmod(data.c_str(), 0755);
      for (const auto& entry : fs::directory_iterator(data)) ::chmod(entry.path().c_str(), 0644);
      if (user.empty()) ::chmod(data.c_str(), 0500);
    }
    const pid_t first = Start({"--bot", "careful"}, base / "first.txt", user);
    ASSERT_TRUE(WaitUntilLocked(data, first)) << ReadWholeFile(base / "first.txt");
    std::this_thread::sleep_for(300ms);  // a few frames committed
    if (std::string(c.firstEnds) == "killed") {
      ::kill(first, SIGKILL);
      EXPECT_EQ(Finish(first), -1);
    }
    // Held still, the first game writes nothing while the second is looked at.
    const bool firstRuns = std::string(c.firstEnds) == "running";
    if (firstRuns) ::kill(first, SIGSTOP);
    const std::string before = FolderPicture(data);
    const pid_t second = Start({"--frames", "30"}, base / "second.txt", user);
    EXPECT_EQ(Finish(second), c.secondExit);
    const std::string said = ReadWholeFile(base / "second.txt");
    if (c.secondExit == 1) {
      const auto lines = Lines(said);
      ASSERT_EQ(lines.size(), 1u) << said;
      EXPECT_NE(lines[0].find(data.string()), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("in use by another Quobble"), std::string::npos) << lines[0];
      EXPECT_EQ(FolderPicture(data), before) << "the refused game touched the folder";
    } else {
      EXPECT_EQ(said.find("in use"), std::string::npos) << said;
    }
    if (firstRuns) {
      ::kill(first, SIGCONT);
      ::kill(first, SIGTERM);
      EXPECT_EQ(Finish(first), 0) << ReadWholeFile(base / "first.txt");
    }
  }
}

// The levels passed in all episodes, from the stored game data; -1 when the store cannot be read.
int StoredLevelsPassed(const fs::path& database, std::string& problem) {
  sqlite3* db = nullptr;
  int passed = -1;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    problem = "cannot open";
  } else {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    const bool stepped = sqlite3_step(statement) == SQLITE_ROW;
    const std::string verdict = stepped ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : "";
    sqlite3_finalize(statement);
    if (verdict != "ok") {
      problem = "integrity check: " + verdict;
    } else {
      std::string text = "{}";
      sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'game_data'", -1, &statement, nullptr);
      if (sqlite3_step(statement) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      sqlite3_finalize(statement);
      const auto json = platform::json::Json::parse(text, nullptr, false);
      if (json.is_discarded()) {
        problem = "game_data is not JSON";
      } else {
        passed = 0;
        if (json.contains("episodeProgresses") && !json["episodeProgresses"].empty()) {
          const auto& last = json["episodeProgresses"].back();
          passed = last.value("numOfPrevLevels", 0) + last.value("currentLevel", 1) - 1;
        }
      }
    }
  }
  sqlite3_close(db);
  return passed;
}

// The player deletes the data folder while the game runs, or swaps it for another: the next commit
// notices, says so once, makes the folder again, writes everything the run holds and takes the lock
// again, so the progress goes on and a second game on the new folder is kept out.
TEST_F(DataFolderRunTest, AFolderDeletedOrReplacedWhileTheGameRunsIsMadeAgainWithEverythingHeld) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced by an empty folder" : "deleted");
    const fs::path err = base / "err.txt";
    std::error_code ec;
    fs::remove(err, ec);
    const pid_t game = Start({"--bot", "careful", "--verbose"}, err);
    ASSERT_TRUE(WaitUntilLocked(data, game));
    auto said = [&] { return ReadWholeFile(err); };
    auto waitFor = [&](const std::function<bool()>& done) {
      const auto until = std::chrono::steady_clock::now() + 60s;
      while (std::chrono::steady_clock::now() < until && !done()) std::this_thread::sleep_for(10ms);
    };
    waitFor([&] { return said().find("level ended with") != std::string::npos; });
    // Taken away at once (as a move to the bin does); what the game makes meanwhile is its own.
    fs::rename(data, base / "gone");
    fs::remove_all(base / "gone");
    if (replaced) fs::create_directory(data, ec);
    waitFor([&] { return said().find("was removed or replaced while the game ran") != std::string::npos; });
    // The line comes first; the folder, its lock and the store follow within the same commit.
    waitFor([&] { return fs::exists(data / "store.db") && FolderLocked(data); });
    EXPECT_TRUE(fs::exists(data / "store.db")) << said().substr(0, 3000);
    EXPECT_TRUE(FolderLocked(data)) << "the lock is taken again";
    const pid_t second = Start({}, base / "second.txt");
    EXPECT_EQ(Finish(second, 60s), 1) << "a second game on the new folder is kept out";
    const std::size_t endedAfter = Lines(said()).size();
    waitFor([&] { return Lines(said()).size() > endedAfter + 20; });
    ::kill(game, SIGTERM);
    EXPECT_EQ(Finish(game, 30s), 0);
    const std::string all = said();
    int removed = 0;
    for (const std::string& line : Lines(all)) removed += line.find("was removed or replaced") != std::string::npos;
    EXPECT_EQ(removed, 1);
    // Everything the run held is in the new store: the agreement and the progress it won.
    platform::OpenStore(data);
    EXPECT_EQ(platform::Store().GetInt(Splash::kUserAgreementKey), 1);
    const auto json = platform::json::Json::parse(platform::Store().GetString("game_data", "{}"), nullptr, false);
    platform::CloseStore();
    ASSERT_TRUE(json.is_object() && json.contains("episodeProgresses")) << all.substr(0, 2000);
    EXPECT_GT(json["episodeProgresses"].back().value("currentLevel", 1) +
                  json["episodeProgresses"].back().value("numOfPrevLevels", 0),
              1);
    EXPECT_TRUE(fs::exists(data / "quobble.log")) << "the log goes on in the new folder";
    fs::remove_all(data);
    platform::OpenStore(data);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::CloseStore();
  }
}

TEST_F(DataFolderRunTest, KilledAtRandomMomentsTheStoreStaysIntactAndProgressNeverGoesBack) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> moment(300, 2500);
  int progress = 0;
  std::string kills;
  for (int round = 0; round < 5; ++round) {
    const pid_t game = Start({"--bot", "careful"}, base / "run.txt");
    ASSERT_TRUE(WaitUntilLocked(data, game)) << ReadWholeFile(base / "run.txt");
    const int ms = moment(random);
    kills += std::to_string(ms) + " ms ";
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(game, SIGKILL);
    EXPECT_EQ(Finish(game), -1) << "the run ended before its kill";
    std::string problem;
    const int passed = StoredLevelsPassed(data / "store.db", problem);
    ASSERT_GE(passed, 0) << problem << " after kills at " << kills;
    EXPECT_GE(passed, progress) << "progress went back after kills at " << kills;
    progress = std::max(progress, passed);
  }
  // The runs together got somewhere: a store that is never written would pass the rest.
  const pid_t last = Start({"--bot", "careful", "--frames", "6000"}, base / "run.txt");
  EXPECT_EQ(Finish(last), 0) << ReadWholeFile(base / "run.txt");
  std::string problem;
  EXPECT_GT(StoredLevelsPassed(data / "store.db", problem), 0) << problem;
}

}  // namespace
