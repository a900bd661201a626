/*
 * Picks the folder for the program's files, prepares it on disk, remembers the answer and can lock
 * a folder against a second holder. The two setters store the names and the override and drop the
 * remembered choice; the next DataFolderCheck asks ChooseDataFolder for the path and PrepareFolder
 * for what the run may do there. Setters and check share one state object under its mutex.
 * ChooseDataFolder reads none of that state, and DataFolderLock works on whatever folder its
 * caller passes in.
 */
#include "platform/device/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/log/Log.h"

namespace platform::device {
namespace {

struct DataFolderState {
  std::mutex mutex;
  DataFolderNames names;
  std::filesystem::path override;
  // Empty until the first check and again after either setter, so the disk is examined, and an
  // unusable folder logged, once per choice.
  std::optional<DataFolderStatus> chosen;
};

DataFolderState& State() {
  static DataFolderState state;
  return state;
}

bool IsSet(const char* value) { return value && *value; }

// The clean-up is purely textual: "/a/b/../c" becomes "/a/c" without following links. If the path
// cannot be made absolute, it is normalised as given.
std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

std::filesystem::path HomeFromPasswordDatabase() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // getpwuid_r can return 0 with found still null when the user has no entry, so both are tested.
  // pw_dir points into the local buffer, so it must become a path before the return.
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && IsSet(found->pw_dir)) {
    return found->pw_dir;
  }
  return {};
}

std::string CreationProblem(int error) {
  if (error == ENOTDIR || error == EEXIST) return "a part of its path is a file, not a folder";
  return std::strerror(error);
}

// Creates the folder private when it is missing, and says how the run may use it.
DataFolderStatus PrepareFolder(const std::filesystem::path& folder) {
  DataFolderStatus status{folder, FolderAccess::Writable, {}};
  std::error_code ec;
  const auto kind = std::filesystem::status(folder, ec).type();
  if (kind == std::filesystem::file_type::not_found) {
    std::filesystem::create_directories(folder.parent_path(), ec);
    const int made = ::mkdir(folder.c_str(), 0700);
    // Saved at once, because the is_directory call below may overwrite errno.
    const int error = errno;
    // A failed mkdir is fine if the folder is there by now, for instance because another process
    // made it in between.
    if (made != 0 && !std::filesystem::is_directory(folder, ec)) {
      status.access = FolderAccess::Unusable;
      status.problem = "cannot be created: " + CreationProblem(error);
    }
  } else if (kind == std::filesystem::file_type::regular) {
    status.access = FolderAccess::Unusable;
    status.problem = "is a file, not a folder";
  } else if (kind != std::filesystem::file_type::directory) {
    status.access = FolderAccess::Unusable;
    // When the status query itself failed, ec holds the reason; otherwise the path is something
    // like a socket or a device.
    status.problem = ec ? "cannot be reached: " + ec.message() : "is not a folder";
  } else if (::access(folder.c_str(), R_OK | X_OK) != 0) {
    // Listing a folder needs read permission and reaching the files in it needs search permission,
    // so lacking either makes it unusable.
    status.access = FolderAccess::Unusable;
    status.problem = "cannot be read";
  } else if (::access(folder.c_str(), W_OK) != 0) {
    status.access = FolderAccess::ReadOnly;
    status.problem = "is read-only";
  }
  if (status.access == FolderAccess::Unusable) {
    log::Error(fmt::format("Data folder: {} {}; nothing is saved this run, everything is kept in memory",
                           folder.string(), status.problem));
  }
  return status;
}

}  // namespace

std::filesystem::path ChooseDataFolder(const std::filesystem::path& override, const char* dataDirVariable,
                                       const char* xdgDataHome, const char* home, const std::string& folderName) {
  if (!override.empty()) return Absolute(override);
  if (IsSet(dataDirVariable)) return Absolute(dataDirVariable);
  // XDG base directories must be absolute; a relative value is ignored.
  if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') return Absolute(std::filesystem::path(xdgDataHome) / folderName);
  std::filesystem::path homeFolder = IsSet(home) ? std::filesystem::path(home) : HomeFromPasswordDatabase();
  if (homeFolder.empty()) {
    // With no home at all, user 1000 and folder name "app" get "app-home-1000" under the temporary
    // folder; the user id keeps different users apart.
    homeFolder = std::filesystem::temp_directory_path() / fmt::format("{}-home-{}", folderName, ::getuid());
  }
  return Absolute(homeFolder / ".local/share" / folderName);
}

void SetDataFolderNames(DataFolderNames names) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.names = std::move(names);
  state.chosen.reset();
}

void SetDataFolderOverride(const std::filesystem::path& folder) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.override = folder;
  state.chosen.reset();
}

DataFolderStatus DataFolderCheck() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.chosen) {
    state.chosen = PrepareFolder(ChooseDataFolder(state.override, std::getenv(state.names.variable.c_str()),
                                                  std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                                  state.names.folderName));
  }
  // Returned as a copy, since a setter on another thread may reset the stored one once the lock is
  // released.
  return *state.chosen;
}

// inUse is reset on every call, while problem is written only on failure. The descriptor is
// close-on-exec, so a program started from this one cannot inherit it and keep the folder locked.
std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, bool& inUse,
                                                     std::string& problem) {
  inUse = false;
#if defined(__EMSCRIPTEN__)
  // A page's files are its own copy: there is no other process to keep out.
  (void)folder;
  (void)problem;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
#endif
  // The folder's own descriptor carries the lock: a read-only folder can be locked too, and there is
  // no lock file to leave behind or to clean up after a crash.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem = std::string("cannot be opened to lock it: ") + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to this opening of
  // the folder, so a second Take in the same process is refused too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    inUse = error == EWOULDBLOCK;
    problem = inUse ? "is in use by another process" : std::string("cannot be locked: ") + std::strerror(error);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path DataFolder() { return DataFolderCheck().path; }

}  // namespace platform::device
