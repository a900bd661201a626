#pragma once
// The persistent key-value store: integers and strings by key, kept in an SQLite file.
//
// Writes land in memory at once and reach the file in one transaction when CommitIfDirty() runs (the
// frame loop calls it at the end of every frame), so a killed process keeps everything a finished frame
// wrote. Flush() also checkpoints the journal into the database file with an fsync.
// A file that cannot be read or fails its integrity check is moved aside and replaced by a fresh one.
// Safe to call from any thread; the game calls it from the main thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
 public:
  // Opens or creates the store at `file` (a folder it creates is 0700, a file it creates 0600; what is
  // there already keeps its mode). Never fails: a damaged file is moved aside, a file or folder that
  // cannot be written (read-only, or the disk is full or failing) is read and the run's changes are
  // kept in memory only (one warning; nothing is left beside it), and when no
  // file can be used at all the store keeps its values in memory only. Each case writes one line.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  // A store that never touches the disk.
  static std::unique_ptr<KeyValueStore> InMemory();

  ~KeyValueStore();  // commits, checkpoints and closes
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A value stored as the other kind reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // The SQL kind of a row as stored; Missing when there is no such key.
  enum class Kind { Missing, Integer, Text, Real, Blob, Null };
  Kind KindOf(std::string_view key) const;
  static const char* KindName(Kind kind);
  // Stores under `to` an exact copy of the row under `from`, whatever its kind (its SQL type and
  // bytes); false, changing nothing, when `from` is missing.
  bool CopyValue(std::string_view from, std::string_view to);
  // True when both keys exist and hold the same kind and bytes.
  bool SameValue(std::string_view a, std::string_view b) const;
  void DeleteAll();

  // Writes the changes made since the last commit in one transaction; does nothing when there are
  // none. Returns true when a transaction was committed. A failed commit keeps the changes for the next.
  bool CommitIfDirty();
  // Commits, then checkpoints the journal into the database file and syncs it to disk.
  void Flush();

  bool IsDirty() const;
  // False when the store could not open any file and lives in memory only.
  bool IsPersistent() const;
  // True when the stored values were read from a file that cannot be written.
  bool IsReadOnly() const;
  // True while the run's changes cannot reach the disk for want of space (or a failing disk): the
  // last commit failed, or the store was opened read-only on a full disk and has not been able to
  // reopen for writing yet (it tries again, at most once a second, while there are changes).
  bool CannotSaveForSpace() const;
  const std::filesystem::path& FilePath() const;

  // Called when the store finds, at a commit, that its file was removed or replaced while the game
  // ran (its folder deleted or swapped), after the folder is made again and before the file is
  // opened anew: the owner of the folder takes its lock again there. Returning false (the new folder
  // is another game's) keeps the run's values in memory only.
  void SetFolderLostHandler(std::function<bool()> handler);

 private:
  // Rows of a kind this store never writes (REAL, BLOB, NULL) are kept as they are: they count for
  // HasKey, read as the default, and are copied and written back byte for byte.
  struct OtherKind {
    Kind kind = Kind::Null;
    double real = 0;
    std::string bytes;  // a BLOB's content
    bool operator==(const OtherKind&) const = default;
  };
  using Value = std::variant<OtherKind, std::int64_t, std::string>;
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  KeyValueStore() = default;
  bool OpenFile(const std::filesystem::path& file, std::string& failure);
  void OpenReadOnly(const std::filesystem::path& file, const std::string& reason);
  bool OpenFileOrUndo(const std::filesystem::path& file, std::string& failure);
  bool FileWasReplaced() const;
  void RecoverLostFile();
  void RewriteEverything();
  void ReopenForWritingWhenSpaceReturns();
  bool HasStoreShape(std::string& failure);
  bool LoadAll(std::string& failure);
  bool PrepareStatements();
  void CloseDatabase();
  void OpenMemoryDatabase();
  bool WritePending();
  static void BindValue(sqlite3_stmt* stmt, const Value& value);
  static Kind KindOfValue(const Value& value);
  void SetValue(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool persistent_ = false;
  bool readOnly_ = false;
  bool lastCommitFailed_ = false;
  bool readOnlyForSpace_ = false;
  // The file opened for writing, to notice a folder deleted or replaced under the running game.
  std::uint64_t fileDevice_ = 0, fileInode_ = 0;
  std::function<bool()> folderLost_;
  bool lostFile_ = false;  // the file went away and could not be made again yet: tried at each commit  // read-only because the disk was full at start
  std::chrono::steady_clock::time_point lastReopenTry_{};
  bool closing_ = false;
  std::string lastCommitCause_;
  int openError_ = 0;  // the SQLite code of the last failed OpenFile

  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values_;
  // Changes since the last commit: a value to write, or nullopt for a deleted key.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
};

}  // namespace platform
