// What the store does with what it finds at its path: files it creates are private, what is there
// already keeps its mode, a folder in the way or a damaged file is said in one line, and a store it
// cannot write is read and kept in memory for the run. Real files in temporary folders; the read-only
// cases run as an unprivileged user (see Unprivileged.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreTestSupport.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using storetest::LogCapture;
using storetest::TempFolder;

mode_t Mode(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

void MakeStore(const fs::path& file, mode_t mode) {
  {
    auto store = KeyValueStore::Open(file);
    store->SetInt("progress", 7);
  }
  ::chmod(file.c_str(), mode);
}

const std::string kDamage = "this is not a database, and it is long enough to be read as a header............";

// The store as a run sees it: how its values are kept, the stored progress, and its lines.
std::string Observe(const fs::path& file) {
  LogCapture logs;
  auto store = KeyValueStore::Open(file);
  const std::string kept = store->IsPersistent() ? "persistent" : store->IsReadOnly() ? "read-only" : "memory";
  std::string out = "kept=" + kept + " progress=" + (store->HasKey("progress") ? std::to_string(store->GetInt("progress")) : "none");
  // The run goes on: a change is kept in memory, never written to a store it cannot write.
  store->SetInt("progress", 8);
  store->CommitIfDirty();
  if (store->GetInt("progress") != 8) out += " lost-the-change";
  out += " lines=" + std::to_string(logs.lines.size());
  for (const auto& line : logs.lines) out += "\n" + line.text;
  return out;
}

TEST(StoreAccess, WhatSitsAtThePathDecidesHowTheStoreIsKept) {
  platform::log::SetStderrEnabled(false);
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> arrange;
    bool unprivileged;
    std::string seen;  // Observe's first line
    std::string line;  // a part of the one line logged, empty for none
    mode_t modeAfter;  // of what sits at store.db
  };
  const Case cases[] = {
      {"a new folder", [](const fs::path&) {}, false, "kept=persistent progress=none lines=0", "", 0600},
      {"a store of mode 0644", [](const fs::path& f) { MakeStore(f / "store.db", 0644); }, false,
       "kept=persistent progress=7 lines=0", "", 0644},
      {"a folder at store.db", [](const fs::path& f) { fs::create_directory(f / "store.db"); ::chmod((f / "store.db").c_str(), 0755); },
       false, "kept=memory progress=none lines=1", "(it is a folder, not a file); values are kept in memory only", 0755},
      {"a damaged store of mode 0644",
       [](const fs::path& f) {
         storetest::WriteBytes(f / "store.db", kDamage);
         ::chmod((f / "store.db").c_str(), 0644);
       },
       false, "kept=persistent progress=none lines=1", "moved it to", 0600},
      {"a read-only store file",
       [](const fs::path& f) {
         MakeStore(f / "store.db", 0444);
         if (testing_support::RunsAsRoot()) ::chown(f.c_str(), testing_support::kNobody, testing_support::kNobody);
       },
       true, "kept=read-only progress=7 lines=1", "(the file is read-only); its values are read, but changes made this run will not be kept", 0444},
      {"a read-only folder",
       [](const fs::path& f) {
         MakeStore(f / "store.db", 0644);
         ::chmod(f.c_str(), 0555);
       },
       true, "kept=read-only progress=7 lines=1", "(its folder is read-only); its values are read, but changes", 0644},
      {"a read-only folder with the journal of a run that was killed",
       [](const fs::path& f) {
         // Copies of the files while a run holds them: the value is in the journal only.
         const fs::path live = f.parent_path() / "live";
         auto store = KeyValueStore::Open(live / "store.db");
         store->SetInt("progress", 7);
         store->CommitIfDirty();
         for (const char* name : {"store.db", "store.db-wal", "store.db-shm"}) {
           fs::copy_file(live / name, f / name);
           ::chmod((f / name).c_str(), 0644);
         }
         ::chmod(f.c_str(), 0555);
       },
       true, "kept=read-only progress=7 lines=1", "(its folder is read-only); its values are read", 0644},
      {"a read-only folder without a store", [](const fs::path& f) { ::chmod(f.c_str(), 0555); }, true,
       "kept=memory progress=none lines=1", "cannot be created (its folder is read-only); changes made this run will not be kept", 0},
      {"a read-only folder with a damaged store",
       [](const fs::path& f) {
         storetest::WriteBytes(f / "store.db", kDamage);
         ::chmod((f / "store.db").c_str(), 0644);
         ::chmod(f.c_str(), 0555);
       },
       true, "kept=memory progress=none lines=1", "cannot read", 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder base;
    ::chmod(base.path.c_str(), 0755);
    const fs::path folder = base / "data";
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    c.arrange(folder);
    const fs::path file = folder / "store.db";
    const std::string before = fs::is_regular_file(file) ? storetest::ReadBytes(file) : "";
    const auto entriesBefore = std::distance(fs::directory_iterator(folder), fs::directory_iterator());

    const std::string seen =
        c.unprivileged ? testing_support::RunUnprivileged([&] { return Observe(file); }) : Observe(file);
    const std::string first = seen.substr(0, seen.find('\n'));
    EXPECT_EQ(first, c.seen) << seen;
    if (!c.line.empty()) {
      EXPECT_NE(seen.find(c.line), std::string::npos) << seen;
    }
    if (c.modeAfter) {
      EXPECT_EQ(Mode(file), c.modeAfter);
    }
    if (c.unprivileged) {
      // Nothing was written: the file is as it was and nothing was added beside it.
      EXPECT_EQ(fs::is_regular_file(file) ? storetest::ReadBytes(file) : "", before);
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), entriesBefore);
    }
    if (std::string(c.name) == "a damaged store of mode 0644") {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        EXPECT_EQ(Mode(entry.path()), 0644u) << "moved aside untouched";
        EXPECT_EQ(storetest::ReadBytes(entry.path()), kDamage);
      }
    }
    ::chmod(folder.c_str(), 0755);
  }
}

}  // namespace
