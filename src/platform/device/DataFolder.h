#pragma once
// The folder that holds everything the program writes: the store, the log, the device id and the
// files of later services. Chosen from --data-dir, else the program's data-folder variable (say
// MYGAME_DATA_DIR), else $XDG_DATA_HOME/NAME, else ~/.local/share/NAME, and created private (0700)
// when it does not exist. NAME and the variable are the program's (SetDataFolderNames).
//
// A folder that cannot be used (the path is a file, or it cannot be created) is said in one error line
// and the run keeps everything in memory: nothing is written there or anywhere else. A folder that can
// be read but not written is used read-only: the store's values are read, and nothing is kept.
#include <filesystem>
#include <memory>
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

enum class FolderAccess { Writable, ReadOnly, Unusable };

struct DataFolderStatus {
  std::filesystem::path path;  // absolute
  FolderAccess access = FolderAccess::Writable;
  std::string problem;  // why it is not writable, e.g. "is a file, not a folder"; empty when writable
};

// The chosen folder, absolute and created when it can be. A folder that cannot be created is still
// returned, with one error line (said once per choice); DataFolderCheck says whether it can be used.
std::filesystem::path DataFolder();
// The chosen folder and whether the run may read and write there.
DataFolderStatus DataFolderCheck();

// One program per data folder: an exclusive lock on the folder itself, held while the returned
// object lives. The kernel drops it when the process ends in any way, so a killed run never leaves
// a lock behind, and nothing is written into the folder for it. Empty when another process holds
// the folder (`inUse`) or it cannot be locked at all (`problem` says why).
class DataFolderLock {
 public:
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, bool& inUse, std::string& problem);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The choice itself, for given flag and environment values (null when unset).
std::filesystem::path ChooseDataFolder(const std::filesystem::path& override, const char* dataDirVariable,
                                       const char* xdgDataHome, const char* home, const std::string& folderName);

}  // namespace platform::device
