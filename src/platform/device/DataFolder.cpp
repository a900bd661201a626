#include "platform/device/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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
  std::optional<std::filesystem::path> chosen;
};

DataFolderState& State() {
  static DataFolderState state;
  return state;
}

bool IsSet(const char* value) { return value && *value; }

std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

std::filesystem::path HomeFromPasswordDatabase() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && IsSet(found->pw_dir)) {
    return found->pw_dir;
  }
  return {};
}

void CreatePrivateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return;
  std::filesystem::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && !std::filesystem::is_directory(folder, ec)) {
    log::Error(fmt::format("Data folder: cannot create {}; nothing will be saved", folder.string()));
  }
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

std::filesystem::path DataFolder() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.chosen) {
    state.chosen = ChooseDataFolder(state.override, std::getenv(state.names.variable.c_str()),
                                    std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), state.names.folderName);
    CreatePrivateFolder(*state.chosen);
  }
  return *state.chosen;
}

}  // namespace platform::device
