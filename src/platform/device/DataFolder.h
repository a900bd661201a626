#pragma once
// The folder that holds everything the program writes: the store, the log, the device id and the
// files of later services. Chosen from --data-dir, else the program's data-folder variable (say
// MYGAME_DATA_DIR), else $XDG_DATA_HOME/NAME, else ~/.local/share/NAME, and created private (0700)
// when it does not exist. NAME and the variable are the program's (SetDataFolderNames).
#include <filesystem>
#include <string>

namespace platform::device {

struct DataFolderNames {
  std::string folderName = "app";         // the folder under the data home
  std::string variable = "APP_DATA_DIR";  // the environment variable that names the folder outright
};

// The program's names; the folder is chosen again on next use.
void SetDataFolderNames(DataFolderNames names);

// The --data-dir flag; an empty path removes the override. The folder is chosen again on next use.
void SetDataFolderOverride(const std::filesystem::path& folder);

// The chosen folder, absolute and created. A folder that cannot be created is still returned, with
// one error line; what is written there then fails in its own service, which says so.
std::filesystem::path DataFolder();

// The choice itself, for given flag and environment values (null when unset).
std::filesystem::path ChooseDataFolder(const std::filesystem::path& override, const char* dataDirVariable,
                                       const char* xdgDataHome, const char* home, const std::string& folderName);

}  // namespace platform::device
