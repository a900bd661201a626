#pragma once
// The run's services brought up from the command line: data folder, log file, store, device,
// reachability and resources; and their frame hooks (the store commits at the end of every frame
// that changed it, releasing unused assets reaches the resources cache). The data folder, the log
// file and the device's names come from the program's identity.
#include <filesystem>
#include <memory>

#include "platform/app/AppIdentity.h"
#include "platform/app/LaunchOptions.h"

namespace platform {

class App;
namespace device {
class DataFolderLock;
}
namespace log {
class FileLog;
}

class PlatformServices {
 public:
  PlatformServices(const LaunchOptions& options, const AppIdentity& identity);
  ~PlatformServices();  // flushes and closes the store
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  // False when the run must not go on: a window run with no display, or the data folder is in use by
  // another run of the program (said in one error line; nothing was opened or written). The caller
  // exits with 1.
  bool Started() const { return started_; }

  // Hooks the services into the frame loop of app.
  void Attach(App& app);
  // Forces everything written so far to disk (going to the background, a clean exit).
  static void FlushStorage();

 private:
  bool TakeBackFolder(const std::filesystem::path& folder, const AppIdentity& identity);

  std::unique_ptr<device::DataFolderLock> folderLock_;
  std::unique_ptr<log::FileLog> fileLog_;
  bool started_ = true;
  App* app_ = nullptr;
  int commitToken_ = 0;
  // The haptics device scan waits until the first frame is shown.
  bool openHapticsAfterFirstFrame_ = false;
  int hapticsToken_ = 0;
};

}  // namespace platform
