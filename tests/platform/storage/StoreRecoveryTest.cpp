/*
 * Checks what opening a store makes of a file that an earlier run or another program left in a bad
 * state. A forked child commits frames and reports them through a pipe until it is killed; the
 * parent then reopens the file and compares it with the reports. Damaged files, built by a table
 * of makers, must be moved aside byte for byte and replaced by an empty store. A file locked by
 * another connection must not be treated as damaged: it stays in place while the store runs in
 * memory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreTestSupport.h"

namespace {

using platform::KeyValueStore;
using storetest::LogCapture;
using storetest::RawDb;
using storetest::ReadBytes;
using storetest::TempFolder;
using storetest::WriteBytes;

// Skips the -wal and -shm files that may be moved along with a store, so one damaged store counts
// as one copy.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    auto name = entry.path().filename().string();
    if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Depends on i alone, so the expected value can be rebuilt from the counter: 27 gives "27:" and
// 3000 times 'b'. Its size makes a frame span more than a few bytes of the journal.
std::string Mirror(int i) { return std::to_string(i) + ":" + std::string(3000, static_cast<char>('a' + i % 26)); }

// Writes a counter and a value derived from it in every frame, commits, and reports each committed frame
// through the pipe, until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int reportFd) {
  platform::log::SetStderrEnabled(false);
  auto store = KeyValueStore::Open(file);
  // Goes on from the stored counter, so numbers keep rising across the kills and the parent can
  // compare them between rounds.
  for (int i = store->GetInt("counter") + 1;; ++i) {
    store->SetInt("counter", i);
    store->SetString("mirror", Mirror(i));
    store->CommitIfDirty();
    // Sent only after the commit, so a number read by the parent stands for a finished frame. When
    // the pipe is full the number is dropped, and the reports may lag behind the file.
    if (::write(reportFd, &i, sizeof i) < 0) {
      // The parent reads slowly; a full pipe must not stop the writing.
    }
  }
}

TEST(StoreRecovery, KilledWriterLeavesTheLastCommittedFrame) {
  TempFolder folder;
  const auto file = folder / "store.db";
  int reported = 0;
  // Kills after the first commit, after a few and after many, each time continuing from the reopened file.
  for (int framesBeforeKill : {1, 37, 400}) {
    // The parent closes its copy of the write end after the fork; otherwise its read would block
    // forever, not end, if the child died early.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      // Does not return, so the child cannot run on into the parent's checks or the TempFolder
      // cleanup.
      WriteUntilKilled(file, fds[1]);
    }
    ::close(fds[1]);
    // Counts from the last counter found: if the first round ends at 3, the second waits for frame
    // 40 (3 + 37).
    const int target = reported + framesBeforeKill;
    int value = 0;
    while (reported < target && ::read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    const int counter = store->GetInt("counter", -1);
    // More frames may be committed between the last read and the kill, so the counter may be ahead
    // of the reports but not behind them.
    EXPECT_GE(counter, reported) << "a frame reported as committed was lost";
    EXPECT_EQ(store->GetString("mirror"), Mirror(counter)) << "the two keys of one frame disagree";
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(CorruptCopies(folder.path).empty());
    reported = counter;
  }
}

// Files that are not, or no longer, a usable store.
struct DamagedFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

// Journal mode DELETE leaves all rows in the main file with no -wal beside it, so damage done to
// that file's bytes hits the data. The 400 values of 300 characters take at least 120,000 bytes,
// enough for the page offsets used below.
void MakeStoreWithRows(const std::filesystem::path& file) {
  RawDb raw(file);
  raw.Exec("PRAGMA journal_mode=DELETE");
  raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, value)");
  raw.Exec("BEGIN");
  for (int i = 0; i < 400; ++i) {
    raw.Exec("INSERT INTO kv VALUES('key" + std::to_string(i) + "', '" + std::string(300, 'v') + "')");
  }
  raw.Exec("COMMIT");
}

std::vector<DamagedFile> DamagedFiles() {
  return {
      {"text instead of a database", [](const auto& file) { WriteBytes(file, "{\"music\":true} not sqlite at all"); }},
      {"overwritten header",
       [](const auto& file) {
         MakeStoreWithRows(file);
         auto bytes = ReadBytes(file);
         // The SQLite header is the first 100 bytes; the pages after it stay whole.
         std::fill_n(bytes.begin(), 100, '\x5a');
         WriteBytes(file, bytes);
       }},
      {"damaged pages",
       [](const auto& file) {
         MakeStoreWithRows(file);
         auto bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 4096u * 12);
         // Changes every seventh byte from the fourth to the eleventh 4096-byte page. The header
         // stays intact, so the file still looks like a database and the damage has to be found
         // further in. The size check above keeps the index in range.
         for (std::size_t i = 4096 * 3 + 8; i < 4096 * 11; i += 7) bytes[i] = static_cast<char>(i * 31);
         WriteBytes(file, bytes);
       }},
      {"a table of another shape",
       [](const auto& file) {
         RawDb raw(file);
         // A sound SQLite file, refused only because its kv table has other columns than the store
         // uses.
         raw.Exec("CREATE TABLE kv(name TEXT, amount REAL)");
         raw.Exec("INSERT INTO kv VALUES('money', 12.5)");
       }},
  };
}

TEST(StoreRecovery, UnusableFileIsMovedAsideAndReplaced) {
  for (const auto& damaged : DamagedFiles()) {
    SCOPED_TRACE(damaged.name);
    TempFolder folder;
    const auto file = folder / "store.db";
    damaged.make(file);
    // Read before Open, which moves the file away and puts a new one at the same path.
    const std::string original = ReadBytes(file);

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("key1"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("moved it to"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos) << "one line, however long the report";

    auto copies = CorruptCopies(folder.path);
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the damaged file is kept as it was";
    EXPECT_NE(log.Errors()[0].find(copies[0].filename().string()), std::string::npos);

    store->SetString("settings", "{}");
    // Closes the store, which saves the setting, before the replacement file is opened again.
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(file)->GetString("settings"), "{}");
  }
}

TEST(StoreRecovery, LockedFileIsLeftAloneAndTheStoreRunsInMemory) {
  TempFolder folder;
  const auto file = folder / "store.db";
  MakeStoreWithRows(file);
  RawDb other(file);
  // Shuts out readers as well because the file is in DELETE journal mode; in WAL mode an exclusive
  // transaction would still let others read.
  other.Exec("BEGIN EXCLUSIVE");

  LogCapture log;
  auto store = KeyValueStore::Open(file);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(log.Errors().size(), 1u);
  store->SetInt("coins", 5);
  EXPECT_EQ(store->GetInt("coins"), 5);
  // Closed while the lock is still held, so the close too must leave the file alone.
  store.reset();

  other.Exec("ROLLBACK");
  EXPECT_TRUE(CorruptCopies(folder.path).empty());
  EXPECT_EQ(other.Count(), 400) << "the other program's data is untouched";
}

}  // namespace
