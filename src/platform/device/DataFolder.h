#pragma once
// The folder that holds everything the game writes: the store, the log, the device id and the files
// of later services. Chosen from --data-dir, else QUOBBLE_DATA_DIR, else $XDG_DATA_HOME/quobble, else
// ~/.local/share/quobble, and created private (0700) when it does not exist.
#include <filesystem>

namespace platform::device {

// The --data-dir flag; an empty path removes the override. The folder is chosen again on next use.
void SetDataFolderOverride(const std::filesystem::path& folder);

// The chosen folder, absolute and created. A folder that cannot be created is still returned, with
// one error line; what is written there then fails in its own service, which says so.
std::filesystem::path DataFolder();

// The choice itself, for given flag and environment values (null when unset).
std::filesystem::path ChooseDataFolder(const std::filesystem::path& override, const char* dataDirVariable,
                                       const char* xdgDataHome, const char* home);

}  // namespace platform::device
