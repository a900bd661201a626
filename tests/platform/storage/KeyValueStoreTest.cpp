/*
 * Drives the key-value store through its public calls and checks the result either through a
 * reopened store or through RawDb, a second connection that sees only what has reached the file.
 * Values set are visible in memory at once and reach the file on a commit, a flush or when the
 * store is closed; several tests rely on the close alone. RawDb also plants rows of kinds the
 * store does not write itself, to show that they are kept and copied unchanged. The process-wide
 * store is shared state, so the test that opens it closes it again.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "platform/storage/Store.h"
#include "platform/storage/StoreTestSupport.h"

namespace {

using platform::KeyValueStore;
using storetest::LogCapture;
using storetest::RawDb;
using storetest::TempFolder;

// Adds entries until the text reaches 20,000 characters; entry 16, for instance, gets currentLevel
// 1 (16 % 15). The text is the same on every call, so a test can compare a stored value with a
// fresh call.
std::string LargeJson() {
  std::string json = "{\"episodeProgresses\":[";
  for (int i = 0; json.size() < 20000; ++i) {
    json += (i ? "," : "") + std::string("{\"id\":\"Episode") + std::to_string(i) + "\",\"currentLevel\":" +
            std::to_string(i % 15) + "}";
  }
  return json + "]}";
}

// Keeps only the permission bits, dropping the file type. The struct starts zeroed, so a path that
// stat cannot read gives 0, which matches none of the expected modes.
mode_t Mode(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

TEST(KeyValueStore, ValuesSurviveReopen) {
  TempFolder folder;
  const auto file = folder / "store.db";
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"negative", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"user_agreement", 1}};
  // The nul case passes its length, 3, because a string built from the bare literal would end at
  // the nul and test only "a".
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"unicode", "Ünïcødé 🍔 текст"},
      {"embedded nul", std::string("a\0b", 3)},
      {"sql-looking", "'); DROP TABLE kv; --"},
      {"game_data", LargeJson()},
      {"", "the empty key"},
      {"key with spaces and ключ", "x"},
  };
  {
    // There is no commit in this block: leaving it closes the store, and that must save
    // everything.
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& [key, value] : ints) store->SetInt(key, value);
    for (const auto& [key, value] : strings) store->SetString(key, value);
  }
  auto store = KeyValueStore::Open(file);
  for (const auto& [key, value] : ints) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    // 42 is not among the stored numbers, so a lost value that fell back to the default could not
    // pass.
    EXPECT_EQ(store->GetInt(key, 42), value) << key;
  }
  for (const auto& [key, value] : strings) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetString(key, "default"), value) << key;
  }
  RawDb raw(file);
  EXPECT_EQ(raw.Row("max")->first, "integer");
  EXPECT_EQ(raw.Row("game_data")->first, "text");
}

TEST(KeyValueStore, MissingOrOtherKindReadsTheDefault) {
  TempFolder folder;
  const auto file = folder / "store.db";
  // The temporary store is closed at the end of this statement, which saves the row and leaves a
  // kv table for the raw INSERT below.
  KeyValueStore::Open(file)->SetString("text", "12");
  {
    // Rows another program (or an older build) might have left: kinds this store never writes.
    RawDb raw(file);
    raw.Exec("INSERT INTO kv VALUES('real', 2.5), ('blob', x'00ff'), ('null', NULL), ('big', 9000000000)");
  }
  auto store = KeyValueStore::Open(file);
  store->SetInt("number", 7);

  struct Case {
    std::string key;
    bool present;
  };
  // A row of another kind counts as present, yet both getters return the caller's default instead
  // of converting it.
  for (const Case& c : std::vector<Case>{{"absent", false}, {"real", true}, {"blob", true}, {"null", true}}) {
    EXPECT_EQ(store->HasKey(c.key), c.present) << c.key;
    EXPECT_EQ(store->GetInt(c.key, -5), -5) << c.key;
    EXPECT_EQ(store->GetString(c.key, "fallback"), "fallback") << c.key;
  }
  EXPECT_EQ(store->GetInt("text", -5), -5);
  EXPECT_EQ(store->GetString("number", "fallback"), "fallback");
  // 9000000000 does not fit an int. Cut to 32 bits it would read as 410065408, so the default
  // shows that the range is checked.
  EXPECT_EQ(store->GetInt("big", -5), -5);
  EXPECT_EQ(store->GetInt("number", -5), 7);

  // Rows this store cannot read are never rewritten or lost.
  store->Flush();
  RawDb raw(file);
  EXPECT_EQ(raw.Row("real")->first, "real");
  EXPECT_EQ(raw.Row("blob")->first, "blob");
  EXPECT_EQ(raw.Row("big")->second, "9000000000");
}

TEST(KeyValueStore, ARowOfAnyKindIsCopiedExactlyUnderAnotherKey) {
  TempFolder folder;
  const auto file = folder / "store.db";
  KeyValueStore::Open(file)->SetString("text", "{\"a\":1}");
  {
    RawDb raw(file);
    // These rows cover the kinds the store's own setters do not write, plus an integer beyond int
    // range that a copy through GetInt would lose.
    raw.Exec("INSERT INTO kv VALUES('real', 2.5), ('blob', x'00ff7b'), ('empty blob', x''), ('null', NULL), "
             "('integer', 9000000000)");
  }
  using Kind = KeyValueStore::Kind;
  struct Case {
    const char* key;
    Kind kind;
    const char* sqlType;
  };
  const Case cases[] = {{"text", Kind::Text, "text"},       {"real", Kind::Real, "real"},
                        {"blob", Kind::Blob, "blob"},       {"empty blob", Kind::Blob, "blob"},
                        {"null", Kind::Null, "null"},       {"integer", Kind::Integer, "integer"}};
  {
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->KindOf("absent"), Kind::Missing);
    // Copying an absent key reports false and must not create the target key.
    EXPECT_FALSE(store->CopyValue("absent", "copy of absent"));
    EXPECT_FALSE(store->HasKey("copy of absent"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(store->KindOf(c.key), c.kind);
      const std::string copy = std::string(c.key) + " copy";
      ASSERT_TRUE(store->CopyValue(c.key, copy));
      EXPECT_EQ(store->KindOf(copy), c.kind);
      EXPECT_TRUE(store->SameValue(c.key, copy));
    }
    // Both are blobs, so this shows that contents are compared and not just kinds.
    EXPECT_FALSE(store->SameValue("blob", "empty blob"));
    EXPECT_FALSE(store->SameValue("text", "absent"));
  }
  RawDb raw(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const auto original = raw.Row(c.key);
    const auto copy = raw.Row(std::string(c.key) + " copy");
    ASSERT_TRUE(original && copy);
    EXPECT_EQ(copy->first, c.sqlType);
    EXPECT_EQ(*copy, *original);
  }
  // The blob x'00ff7b' is the bytes 0, 255 and '{'. The length is given because of the leading
  // nul, and the \xff escape ends at '{' because that is not a hex digit.
  EXPECT_EQ(raw.Row("blob copy")->second, std::string("\0\xff{", 3));
}

TEST(KeyValueStore, ChangesReachTheFileOnlyWhenCommitted) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = KeyValueStore::Open(file);
  // Opened beside the live store, so it shows what another program would find in the file at each
  // step.
  RawDb raw(file);
  EXPECT_FALSE(store->CommitIfDirty()) << "nothing changed yet";

  store->SetInt("coins", 3);
  store->SetString("name", "first");
  EXPECT_EQ(store->GetInt("coins"), 3) << "writes are visible in memory at once";
  EXPECT_TRUE(store->IsDirty());
  EXPECT_FALSE(raw.Row("coins").has_value());

  EXPECT_TRUE(store->CommitIfDirty());
  EXPECT_FALSE(store->IsDirty());
  EXPECT_EQ(raw.Row("coins")->second, "3");
  EXPECT_EQ(raw.Row("name")->second, "first");
  // False here means there was nothing to write, not that a write failed.
  EXPECT_FALSE(store->CommitIfDirty());

  // One frame that deletes, wipes and writes again commits only its final state.
  store->DeleteKey("coins");
  store->SetString("name", "second");
  EXPECT_FALSE(store->HasKey("coins"));
  // Drops the pending "second" along with everything else. Of the later writes "after" is deleted
  // again, so only "kept" remains to be committed.
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("name"));
  store->SetInt("after", 1);
  store->DeleteKey("after");
  store->SetInt("kept", 9);
  // The two rows are coins and name from the first commit.
  EXPECT_EQ(raw.Count(), 2) << "the file still holds the last commit";
  EXPECT_TRUE(store->CommitIfDirty());
  EXPECT_EQ(raw.Count(), 1);
  EXPECT_EQ(raw.Row("kept")->second, "9");
}

TEST(KeyValueStore, FlushMovesEverythingIntoTheDatabaseFile) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = KeyValueStore::Open(file);
  store->SetString("game_data", LargeJson());
  store->CommitIfDirty();
  auto wal = folder / "store.db-wal";
  ASSERT_GT(std::filesystem::file_size(wal), 0u) << "a commit lands in the journal";

  store->SetInt("settings_changed", 1);
  // Flush also commits the pending settings_changed, with no CommitIfDirty before it, then empties
  // the journal. The journal file stays in place at size 0.
  store->Flush();
  EXPECT_FALSE(store->IsDirty());
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);

  // The database file alone, without its journal, holds both the committed and the flushed change.
  auto copy = folder / "copy.db";
  std::filesystem::copy_file(file, copy);
  RawDb raw(copy);
  EXPECT_EQ(raw.Row("game_data")->second, LargeJson());
  EXPECT_EQ(raw.Row("settings_changed")->second, "1");
}

TEST(KeyValueStore, FilesArePrivate) {
  TempFolder folder;
  const auto dataFolder = folder / "data";
  // The data folder does not exist yet, so Open creates it and its mode is the store's own choice.
  auto store = KeyValueStore::Open(dataFolder / "store.db");
  store->SetInt("x", 1);
  // The commit makes sure there is a journal whose mode can be checked.
  store->CommitIfDirty();
  EXPECT_EQ(Mode(dataFolder), 0700u);
  EXPECT_EQ(Mode(dataFolder / "store.db"), 0600u);
  EXPECT_EQ(Mode(dataFolder / "store.db-wal"), 0600u);
}

TEST(KeyValueStore, ProcessWideStoreOpensInTheDataFolder) {
  TempFolder folder;
  platform::OpenStore(folder.path);
  platform::Store().SetString("settings", "{\"music\":false}");
  // Closing saves the setting, and has to come before the second OpenStore so that the value is
  // read from the file and not from memory.
  platform::CloseStore();
  platform::OpenStore(folder.path);
  EXPECT_TRUE(platform::Store().IsPersistent());
  EXPECT_EQ(platform::Store().FilePath(), folder / "store.db");
  EXPECT_EQ(platform::Store().GetString("settings"), "{\"music\":false}");
  platform::CloseStore();
}

TEST(KeyValueStore, InMemoryStoreWorksWithoutAFile) {
  LogCapture log;
  auto store = KeyValueStore::InMemory();
  store->SetInt("a", 1);
  // There is a change but no file to put it in, so the commit returns false without logging an
  // error, and the value stays readable.
  EXPECT_FALSE(store->CommitIfDirty());
  store->Flush();
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
