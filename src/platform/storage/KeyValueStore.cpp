#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

enum class OpenOutcome { Ok, Corrupt, Unavailable };

// Damaged or foreign content is the only reason to move a file aside: a locked or unreadable file
// may be perfectly good data that another process or a permission problem keeps from us.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A full disk shows as SQLITE_FULL when SQLite finds out itself, and as an I/O error when a write
// into the journal's index (a memory map) fails first.
bool IsSpaceOrIo(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// What the disk's free space says, when it is low: SQLite's message reads "disk I/O error" for a full
// disk as often as not.
std::string SpaceNote(const std::filesystem::path& file) {
  struct statvfs info {};
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  if (::statvfs(folder.c_str(), &info) != 0) return {};
  const unsigned long long free = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  if (free >= 1024ull * 1024) return {};
  return free < 64 * 1024 ? "the disk is full" : fmt::format("the disk is nearly full ({} KB free)", free / 1024);
}

// SQLite's message, led by the disk's state when space is short.
std::string Cause(const std::string& message, const std::filesystem::path& file) {
  const std::string note = SpaceNote(file);
  return note.empty() ? message : note + ": " + message;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

void EnsurePrivateFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) return;
  std::filesystem::create_directories(folder.parent_path(), ec);
  ::mkdir(folder.c_str(), 0700);
}

// SQLite gives its journal files the mode of the database file, so a private main file keeps them
// private too. A file that is there already keeps its mode: it is the player's.
void CreatePrivateFileIfMissing(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

// Why the store at `file` can be read but not written, or empty when it can be written.
std::string WhyNotWritable(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder is read-only";
  std::error_code ec;
  if (std::filesystem::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) return "the file is read-only";
  return {};
}

// A file: URI for SQLite, with the characters URIs give a meaning escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// Renames the database and its journal files to one free "<name>.corrupt-<time>" name.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  std::filesystem::path base = file;
  base += ".corrupt-" + UtcTimestamp();
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec); ++n) {
    target = base;
    target += "-" + std::to_string(n);
  }
  std::filesystem::rename(file, target, ec);
  if (ec) return std::nullopt;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path from = file;
    from += suffix;
    std::filesystem::path to = target;
    to += suffix;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  return target;
}

// Runs a statement that returns at most one interesting text; returns the SQLite result code.
int ExecFirstText(sqlite3* db, const char* sql, std::string* firstText) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstText) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstText = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The integrity check lists every problem; the log line names the first.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 160) line = line.substr(0, 160) + "...";
  return line;
}

int Exec(sqlite3* db, const char* sql) { return ExecFirstText(db, sql, nullptr); }

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore);
  store->file_ = file;
  EnsurePrivateFolder(file.parent_path());

  std::error_code ec;
  const auto kind = std::filesystem::status(file, ec).type();
  if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
    log::Error(fmt::format("Key-value store: cannot use {} ({}); values are kept in memory only and will not persist",
                           file.string(),
                           kind == std::filesystem::file_type::directory ? "it is a folder, not a file" : "it is not a file"));
    store->OpenMemoryDatabase();
    return store;
  }
  if (std::string reason = WhyNotWritable(file); !reason.empty()) {
    store->OpenReadOnly(file, reason);
    return store;
  }

  std::string failure;
  if (store->OpenFileOrUndo(file, failure)) return store;

  if (IsSpaceOrIo(store->openError_)) {
    store->OpenReadOnly(file, Cause(failure, file));
    store->readOnlyForSpace_ = store->readOnly_;
    return store;
  }

  const std::string_view damageMark = "damaged: ";
  if (failure.starts_with(damageMark)) {
    std::string reason = failure.substr(damageMark.size());
    if (auto aside = MoveAside(file)) {
      if (store->OpenFile(file, failure)) {
        log::Error(fmt::format("Key-value store: {} could not be used ({}); moved it to {} and started a fresh store",
                               file.string(), reason, aside->string()));
        return store;
      }
    } else {
      failure = reason + "; it could not be moved aside";
    }
  }
  log::Error(fmt::format("Key-value store: cannot use {} ({}); values are kept in memory only and will not persist",
                         file.string(), failure));
  store->OpenMemoryDatabase();
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore);
  store->OpenMemoryDatabase();
  return store;
}

KeyValueStore::~KeyValueStore() {
  // A last commit that fails is said by the line below alone: nothing is retried after it.
  closing_ = true;
  Flush();
  if (persistent_ && IsDirty()) {
    log::Error(fmt::format("Key-value store: the changes made this run could not be saved to {} ({})",
                           file_.string(), lastCommitCause_));
  }
  CloseDatabase();
}

// Opens the file for writing; a failed open on a full disk takes away what it added beside it.
bool KeyValueStore::OpenFileOrUndo(const std::filesystem::path& file, std::string& failure) {
  std::error_code ec;
  auto present = [&](const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return std::filesystem::exists(p, ec);
  };
  const bool hadFile = present(""), hadJournal = present("-wal"), hadIndex = present("-shm");
  if (OpenFile(file, failure)) return true;
  if (IsSpaceOrIo(openError_)) {
    for (auto [suffix, had] : {std::pair{"-wal", hadJournal}, std::pair{"-shm", hadIndex}}) {
      std::filesystem::path p = file;
      p += suffix;
      if (!had) std::filesystem::remove(p, ec);
    }
    if (!hadFile && std::filesystem::file_size(file, ec) == 0) std::filesystem::remove(file, ec);
  }
  return false;
}

// A store opened read-only on a full disk holds the run's values in memory; once there is room again
// it opens the file for writing and writes them all, in one transaction, as the next commit.
void KeyValueStore::ReopenForWritingWhenSpaceReturns() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastReopenTry_ < std::chrono::seconds(1)) return;
  lastReopenTry_ = now;
  if (SpaceNote(file_) == "the disk is full") return;
  auto kept = std::move(values_);
  std::string failure;
  const bool opened = OpenFileOrUndo(file_, failure);
  values_ = std::move(kept);
  if (!opened) {
    CloseDatabase();
    return;
  }
  readOnly_ = false;
  readOnlyForSpace_ = false;
  RewriteEverything();
  log::Info(fmt::format("Key-value store: {} can be written again; the changes of this run are written now",
                        file_.string()));
}

// The next commit writes every value this run holds, over whatever the file has.
void KeyValueStore::RewriteEverything() {
  pendingDeleteAll_ = true;
  pending_.clear();
  for (const auto& [key, value] : values_) pending_[key] = value;
}

bool KeyValueStore::FileWasReplaced() const {
  struct stat info {};
  if (::stat(file_.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  return static_cast<std::uint64_t>(info.st_dev) != fileDevice_ || static_cast<std::uint64_t>(info.st_ino) != fileInode_;
}

// The folder was deleted (or swapped for another) while the game ran: commits would go to a file no
// one will ever read again. The folder is made again, its lock taken again, and everything this run
// holds is written to a new store there.
void KeyValueStore::RecoverLostFile() {
  const std::filesystem::path folder = file_.parent_path();
  if (!lostFile_) {
    log::Error(fmt::format("Key-value store: {} was removed or replaced while the game ran; {} is made again and "
                           "everything this run holds is written to it",
                           file_.string(), folder.string()));
  }
  auto kept = std::move(values_);
  CloseDatabase();
  EnsurePrivateFolder(folder);
  const bool ours = !folderLost_ || folderLost_();
  std::string failure;
  const bool opened = ours && OpenFileOrUndo(file_, failure);
  values_ = std::move(kept);
  if (!ours) {
    lostFile_ = false;
    CloseDatabase();
    return;
  }
  // A folder still being deleted may take the new file with it: the next commit tries again.
  lostFile_ = !opened;
  if (!opened) {
    CloseDatabase();
    return;
  }
  RewriteEverything();
}

// A store that cannot be written: its values are read once, the file is closed again, and the run
// keeps its changes in memory.
void KeyValueStore::OpenReadOnly(const std::filesystem::path& file, const std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    log::Warning(fmt::format("Key-value store: {} cannot be created ({}); changes made this run will not be kept",
                             file.string(), reason));
    return;
  }
  // Without a journal the file holds every value and is read as it stands, which adds no file beside
  // it; a journal left by a run that did not close is read through SQLite's index when it can be.
  std::filesystem::path journal = file;
  journal += "-wal";
  std::vector<const char*> queries = {"mode=ro&immutable=1"};
  if (std::filesystem::exists(journal, ec)) queries.insert(queries.begin(), "mode=ro");
  std::string failure;
  bool read = false;
  for (const char* query : queries) {
    values_.clear();
    const std::string uri = FileUri(file, query);
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 1000);
      std::string verdict;
      rc = ExecFirstText(db_, "PRAGMA integrity_check", &verdict);
      if (rc != SQLITE_OK) {
        failure = ErrorText(db_, rc);
      } else if (verdict != "ok") {
        failure = "integrity check: " + FirstLine(verdict);
      } else if (HasStoreShape(failure)) {
        std::string tables;
        ExecFirstText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &tables);
        read = tables == "0" || LoadAll(failure);
      }
    } else {
      failure = ErrorText(db_, rc);
    }
    CloseDatabase();
    if (read) break;
  }
  if (!read) {
    values_.clear();
    if (failure.starts_with("damaged: ")) failure = failure.substr(9);
    log::Error(fmt::format("Key-value store: cannot read {} ({}; {}); values are kept in memory only and will not persist",
                           file.string(), failure, reason));
    return;
  }
  readOnly_ = true;
  log::Warning(fmt::format("Key-value store: {} cannot be written ({}); its values are read, but changes made this "
                           "run will not be kept",
                           file.string(), reason));
}

// On failure `failure` starts with "damaged: " when the content itself is unusable.
bool KeyValueStore::OpenFile(const std::filesystem::path& file, std::string& failure) {
  CloseDatabase();
  values_.clear();
  CreatePrivateFileIfMissing(file);

  openError_ = SQLITE_OK;
  auto fail = [&](int rc, std::string text, bool damage) {
    openError_ = rc;
    failure = (damage || IsDamage(rc) ? "damaged: " : "") + text;
    CloseDatabase();
    return false;
  };

  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc), false);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);

  // Everything that could reject the file runs before anything writes to it, so a file that is moved
  // aside is kept exactly as it was found.
  std::string verdict;
  rc = ExecFirstText(db_, "PRAGMA integrity_check", &verdict);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc), false);
  if (verdict != "ok") return fail(rc, "integrity check: " + FirstLine(verdict), true);
  if (!HasStoreShape(failure)) {
    CloseDatabase();
    return false;
  }

  std::string mode;
  rc = ExecFirstText(db_, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc), false);
  if (mode != "wal") log::Warning(fmt::format("Key-value store: {} runs without a WAL journal ({})", file.string(), mode));
  Exec(db_, "PRAGMA synchronous=NORMAL");

  rc = Exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)");
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc), false);
  if (!LoadAll(failure)) {
    CloseDatabase();
    values_.clear();
    return false;
  }
  if (!PrepareStatements()) return fail(sqlite3_errcode(db_), ErrorText(db_, sqlite3_errcode(db_)), false);
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    fileDevice_ = static_cast<std::uint64_t>(info.st_dev);
    fileInode_ = static_cast<std::uint64_t>(info.st_ino);
  }
  persistent_ = true;
  return true;
}

// A missing table is fine (a new file); a table with other columns is not a store this program wrote.
bool KeyValueStore::HasStoreShape(std::string& failure) {
  std::string tables;
  int rc = ExecFirstText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &tables);
  if (rc != SQLITE_OK) {
    failure = (IsDamage(rc) ? "damaged: " : "") + ErrorText(db_, rc);
    return false;
  }
  if (tables == "0") return true;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &stmt, nullptr);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) {
    failure = "damaged: " + ErrorText(db_, rc);
    return false;
  }
  return true;
}

bool KeyValueStore::LoadAll(std::string& failure) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    failure = ErrorText(db_, rc);
    return false;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    if (!key) continue;
    std::string name(reinterpret_cast<const char*>(key), sqlite3_column_bytes(stmt, 0));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: values_[name] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1)); break;
      case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        values_[name] = std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 1));
        break;
      }
      case SQLITE_FLOAT: values_[name] = OtherKind{Kind::Real, sqlite3_column_double(stmt, 1), {}}; break;
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
        const int size = sqlite3_column_bytes(stmt, 1);
        values_[name] = OtherKind{Kind::Blob, 0, bytes ? std::string(bytes, static_cast<std::size_t>(size)) : ""};
        break;
      }
      default: values_[name] = OtherKind{Kind::Null, 0, {}}; break;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    failure = (IsDamage(rc) ? "damaged: " : "") + ErrorText(db_, rc);
    return false;
  }
  return true;
}

bool KeyValueStore::PrepareStatements() {
  const char* upsert = "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  return sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr) ==
             SQLITE_OK;
}

void KeyValueStore::CloseDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
}

void KeyValueStore::OpenMemoryDatabase() {
  CloseDatabase();
  persistent_ = false;
}

const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const auto* number = std::get_if<std::int64_t>(value)) {
    if (*number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max()) {
      return static_cast<int>(*number);
    }
    log::Warning(fmt::format("Key-value store: \"{}\" holds {}, outside the integer range; reading the default", key,
                             *number));
    return defaultValue;
  }
  log::Warning(fmt::format("Key-value store: \"{}\" holds a {}, not an integer; reading the default", key,
                           KindName(KindOfValue(*value))));
  return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* value = Find(key);
  if (!value) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  log::Warning(fmt::format("Key-value store: \"{}\" holds a {}, not a string; reading the default", key,
                           KindName(KindOfValue(*value))));
  return std::string(defaultValue);
}

void KeyValueStore::SetValue(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  std::string name(key);
  values_[name] = value;
  pending_[name] = std::move(value);
}

void KeyValueStore::SetInt(std::string_view key, int value) { SetValue(key, static_cast<std::int64_t>(value)); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_[std::string(key)] = std::nullopt;
}

KeyValueStore::Kind KeyValueStore::KindOfValue(const Value& value) {
  if (std::holds_alternative<std::int64_t>(value)) return Kind::Integer;
  if (std::holds_alternative<std::string>(value)) return Kind::Text;
  return std::get<OtherKind>(value).kind;
}

const char* KeyValueStore::KindName(Kind kind) {
  switch (kind) {
    case Kind::Missing: return "missing value";
    case Kind::Integer: return "integer";
    case Kind::Text: return "string";
    case Kind::Real: return "real number";
    case Kind::Blob: return "blob";
    case Kind::Null: return "null";
  }
  return "value of another kind";
}

KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const Value* value = Find(key);
  return value ? KindOfValue(*value) : Kind::Missing;
}

bool KeyValueStore::CopyValue(std::string_view from, std::string_view to) {
  Value copy;
  {
    std::lock_guard lock(mutex_);
    const Value* value = Find(from);
    if (!value) return false;
    copy = *value;
  }
  SetValue(to, std::move(copy));
  return true;
}

bool KeyValueStore::SameValue(std::string_view a, std::string_view b) const {
  std::lock_guard lock(mutex_);
  const Value* first = Find(a);
  const Value* second = Find(b);
  return first && second && *first == *second;
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  pending_.clear();
  pendingDeleteAll_ = true;
}

bool KeyValueStore::IsDirty() const {
  std::lock_guard lock(mutex_);
  return pendingDeleteAll_ || !pending_.empty();
}

bool KeyValueStore::IsReadOnly() const {
  std::lock_guard lock(mutex_);
  return readOnly_;
}

bool KeyValueStore::IsPersistent() const {
  std::lock_guard lock(mutex_);
  return persistent_;
}

const std::filesystem::path& KeyValueStore::FilePath() const { return file_; }

void KeyValueStore::SetFolderLostHandler(std::function<bool()> handler) {
  std::lock_guard lock(mutex_);
  folderLost_ = std::move(handler);
}

bool KeyValueStore::CannotSaveForSpace() const {
  std::lock_guard lock(mutex_);
  return readOnlyForSpace_ || (persistent_ && lastCommitFailed_);
}

bool KeyValueStore::CommitIfDirty() {
  std::lock_guard lock(mutex_);
  if (!pendingDeleteAll_ && pending_.empty()) return false;
  if (readOnlyForSpace_ && !closing_) ReopenForWritingWhenSpaceReturns();
  if ((persistent_ || lostFile_) && !closing_ && FileWasReplaced()) RecoverLostFile();
  if (!persistent_) {
    pending_.clear();
    pendingDeleteAll_ = false;
    return false;
  }
  bool written = WritePending();
  if (!written && IsSpaceOrIo(sqlite3_extended_errcode(db_))) {
    // The journal only grows between checkpoints; folded into the database, its space is used again
    // from its start, which is often all a nearly full disk needs.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
      written = WritePending();
  }
  if (!written) {
    // The cause, before the rollback replaces it (a full disk has often rolled back already).
    const std::string cause = Cause(sqlite3_errmsg(db_), file_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    // Said once per run of failures: a full disk would otherwise fill the log every frame.
    if (!lastCommitFailed_ && !closing_) {
      log::Error(fmt::format("Key-value store: writing {} failed ({}); the changes are kept and retried",
                             file_.string(), cause));
    }
    lastCommitCause_ = cause;
    lastCommitFailed_ = true;
    return false;
  }
  if (lastCommitFailed_) log::Info(fmt::format("Key-value store: writing {} works again", file_.string()));
  lastCommitFailed_ = false;
  pending_.clear();
  pendingDeleteAll_ = false;
  return true;
}

void KeyValueStore::BindValue(sqlite3_stmt* stmt, const Value& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(stmt, 2, *number);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(stmt, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  } else {
    const auto& other = std::get<OtherKind>(value);
    switch (other.kind) {
      case Kind::Real: sqlite3_bind_double(stmt, 2, other.real); break;
      case Kind::Blob:
        sqlite3_bind_blob(stmt, 2, other.bytes.data(), static_cast<int>(other.bytes.size()), SQLITE_STATIC);
        break;
      default: sqlite3_bind_null(stmt, 2); break;
    }
  }
}

bool KeyValueStore::WritePending() {
  if (Exec(db_, "BEGIN") != SQLITE_OK) return false;
  if (pendingDeleteAll_ && Exec(db_, "DELETE FROM kv") != SQLITE_OK) return false;
  for (const auto& [key, value] : pending_) {
    sqlite3_stmt* stmt = value ? upsert_ : remove_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      BindValue(stmt, *value);
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return false;
  }
  return Exec(db_, "COMMIT") == SQLITE_OK;
}

void KeyValueStore::Flush() {
  CommitIfDirty();
  std::lock_guard lock(mutex_);
  if (!persistent_) return;
  // With synchronous=NORMAL a checkpoint syncs the journal before copying and the database after.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    log::Warning(fmt::format("Key-value store: flushing {} to disk failed ({})", file_.string(), sqlite3_errmsg(db_)));
  }
}

}  // namespace platform
