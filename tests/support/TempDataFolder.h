#pragma once
// A fresh data folder for one test: the process-wide store opens in it and the device reads its id
// from it (a new id per folder); everything goes when it goes.
//
//   testing_support::TempDataFolder data;   // before the App, so its store outlives the run
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/storage/Store.h"

namespace testing_support {

// A new empty folder under the system's temporary folder, named "<prefix>-XXXXXX".
inline std::filesystem::path MakeTempFolder(const std::string& prefix = "quobble-test") {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  const char* made = ::mkdtemp(name.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

class TempDataFolder {
 public:
  explicit TempDataFolder(const std::string& prefix = "quobble-data") : path(MakeTempFolder(prefix)) {
    platform::device::SetDataFolderOverride(path);
    platform::device::ForgetDeviceIdForTests();
    platform::OpenStore(path);
  }
  ~TempDataFolder() {
    platform::CloseStore();
    platform::device::SetDataFolderOverride({});
    platform::device::ForgetDeviceIdForTests();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  std::filesystem::path path;
};

}  // namespace testing_support
