// The store and the log on a real small disk (a tmpfs): a full disk at start is read and left as it
// was, a commit that finds the disk full says so and is retried until space returns, changes still
// unsaved at close are said in one line, and a log file that can no longer be written says so once.
#include <gtest/gtest.h>

#include "platform/log/FileLog.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreTestSupport.h"
#include "support/SmallDisk.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using storetest::LogCapture;
using testing_support::SmallDisk;

// Gives name and size for each entry, so a store.db of 4096 bytes reads "store.db:4096 ".
// Comparing two listings shows files added, removed or resized; contents are not compared here.
std::string Listing(const fs::path& folder) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder))
    names += entry.path().filename().string() + ":" + std::to_string(fs::file_size(entry.path())) + " ";
  return names;
}

// Searches lines of every level, unlike the checks that go through Errors().
bool AnyLineHas(const LogCapture& logs, const std::string& part) {
  for (const auto& line : logs.lines)
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

TEST(FullDisk, AtStartTheStoreIsReadAndNothingIsLeftBeside) {
  platform::log::SetStderrEnabled(false);
  struct Case {
    const char* name;
    bool stored;  // a store with progress is there
  };
  for (const Case& c : {Case{"a store with progress", true}, Case{"no store yet", false}}) {
    SCOPED_TRACE(c.name);
    // Each case mounts its own disk, so the first one's store and filling cannot affect the
    // second.
    SmallDisk disk("256k");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path folder = disk.Root() / "data";
    fs::create_directory(folder);
    if (c.stored) {
      // No commit is called here: the values are saved when the store closes at the end of this
      // block, which has to happen before the disk is filled.
      auto store = KeyValueStore::Open(folder / "store.db");
      store->SetInt("progress", 7);
      store->SetString("game_data", std::string(3000, 'g'));
    }
    disk.Fill();
    const std::string before = Listing(folder);
    {
      LogCapture logs;
      auto store = KeyValueStore::Open(folder / "store.db");
      EXPECT_FALSE(store->IsPersistent());
      // Neither case is persistent, but read-only applies just where there is a store to read;
      // without one, values live in memory and progress falls back to -1.
      EXPECT_EQ(store->IsReadOnly(), c.stored);
      EXPECT_EQ(store->GetInt("progress", -1), c.stored ? 7 : -1);
      EXPECT_EQ(store->GetString("game_data").size(), c.stored ? 3000u : 0u);
      ASSERT_EQ(logs.lines.size(), 1u);
      EXPECT_EQ(logs.lines[0].level, platform::log::Level::Warning);
      EXPECT_NE(logs.lines[0].text.find("the disk is full"), std::string::npos) << logs.lines[0].text;
      EXPECT_NE(logs.lines[0].text.find("will not be kept"), std::string::npos) << logs.lines[0].text;
      store->SetInt("progress", 8);
      store->CommitIfDirty();
      EXPECT_EQ(store->GetInt("progress"), 8) << "the run's change is kept in memory";
    }
    // Compared after the block has closed the store, so that closing is covered as well as opening
    // and committing.
    EXPECT_EQ(Listing(folder), before) << "nothing was added or changed beside the store";
    // Once space returns, another program reads the store as it was.
    disk.Free();
    // Reads the row without KeyValueStore: it must still be 7, as the 8 set above stayed in
    // memory.
    if (c.stored) {
      storetest::RawDb raw(folder / "store.db");
      EXPECT_EQ(raw.Row("progress"), std::make_pair(std::string("integer"), std::string("7")));
    }
  }
}

TEST(FullDisk, MidRunCommitsSayTheDiskIsFullAreRetriedAndWhatIsLostAtCloseIsSaid) {
  platform::log::SetStderrEnabled(false);
  SmallDisk disk("512k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path file = disk.Root() / "store.db";
  LogCapture logs;
  {
    auto store = KeyValueStore::Open(file);
    store->SetInt("level", 1);
    // Committing while there is space puts the failure below in the middle of a run, not at
    // opening.
    ASSERT_TRUE(store->CommitIfDirty());
    disk.Fill();
    // More than the journal already holds room for.
    store->SetString("big", std::string(200 * 1024, 'b'));
    store->SetInt("level", 2);
    EXPECT_FALSE(store->CommitIfDirty());
    // Nothing changed since the first attempt, so this is a pure retry: it must fail again without
    // a second line.
    EXPECT_FALSE(store->CommitIfDirty());
    const auto errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u) << "said once, not every frame";
    EXPECT_NE(errors[0].find("the disk is full"), std::string::npos) << errors[0];
    // SQLite may end a transaction by itself when the disk is full, and a later rollback then
    // complains that none is active. That message must not hide the real cause.
    EXPECT_EQ(errors[0].find("no transaction is active"), std::string::npos) << errors[0];

    disk.Free();
    // No value is set again before this call, so the failed changes must have stayed pending.
    EXPECT_TRUE(store->CommitIfDirty()) << "retried once space returned";
    EXPECT_TRUE(AnyLineHas(logs, "works again"));

    disk.Fill();
    store->SetString("big", std::string(300 * 1024, 'c'));
    store->SetInt("level", 3);
    EXPECT_FALSE(store->CommitIfDirty());
  }
  // Fetched again after the block, because the line about lost changes comes when the store
  // closes. One error was counted before space returned, so two more have come since, and the
  // closing one is last.
  const auto errors = logs.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[2].find("changes made this run could not be saved"), std::string::npos) << errors[2];
  EXPECT_NE(errors[2].find("the disk is full"), std::string::npos) << errors[2];
  disk.Free();
  auto again = KeyValueStore::Open(file);
  // Level 3 and the 300 KiB of c never found space. Level 2 and the 200 KiB of b were saved by the
  // same commit, so both must be back.
  EXPECT_EQ(again->GetInt("level"), 2) << "the last commit that found space";
  EXPECT_EQ(again->GetString("big"), std::string(200 * 1024, 'b'));
}

TEST(FullDisk, AFirstFailureAtCloseIsOneLineSayingTheChangesWereNotSaved) {
  platform::log::SetStderrEnabled(false);
  SmallDisk disk("256k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  LogCapture logs;
  {
    auto store = KeyValueStore::Open(disk.Root() / "store.db");
    store->SetInt("level", 1);
    ASSERT_TRUE(store->CommitIfDirty());
    disk.Fill();
    // No commit follows, so the store first meets the full disk while closing, and the one line
    // must name both the failure and the loss.
    store->SetString("big", std::string(200 * 1024, 'b'));
  }
  const auto errors = logs.Errors();
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(errors[0].find("the changes made this run could not be saved"), std::string::npos) << errors[0];
}

TEST(FullDisk, ALogFileThatCannotBeWrittenSaysSoOnceAndCountsWhatItLost) {
  platform::log::SetStderrEnabled(false);
  // Room for the lines before the disk fills beyond what the log leaves free for the store.
  SmallDisk disk("2m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const fs::path file = disk.Root() / "game.log";
  LogCapture logs;
  {
    platform::log::FileLog log(file);
    platform::log::Info("before the disk filled");
    disk.Fill();
    // Each line has 95 characters of text, about 19,000 in all; however many of them fail, one
    // error is allowed.
    for (int i = 0; i < 200; ++i) platform::log::Info("a line of play " + std::string(80, '.'));
    const auto errors = logs.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot write to " + file.string()), std::string::npos) << errors[0];
    disk.Free();
    // The same FileLog is still open, so it has to resume writing by itself once there is space.
    platform::log::Info("after space returned");
  }
  // Read after the log has closed. The file must hold the lines from before and after the gap, and
  // a note on the lines lost between them.
  const std::string text = storetest::ReadBytes(file);
  EXPECT_NE(text.find("before the disk filled"), std::string::npos);
  EXPECT_NE(text.find("lines could not be written to this file"), std::string::npos) << text.substr(text.size() - 300);
  EXPECT_NE(text.find("after space returned"), std::string::npos);
}

}  // namespace
