#pragma once
// The run's services brought up from the command line: data folder, log file, store, device,
// reachability and resources; and their frame hooks (the store commits at the end of every frame
// that changed it, releasing unused assets reaches the resources cache).
#include <memory>

#include "platform/app/LaunchOptions.h"

namespace platform {

class App;
namespace log {
class FileLog;
}

class PlatformServices {
 public:
  explicit PlatformServices(const LaunchOptions& options);
  ~PlatformServices();  // flushes and closes the store
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  // Hooks the services into the frame loop of app.
  void Attach(App& app);
  // Forces everything written so far to disk (going to the background, a clean exit).
  static void FlushStorage();

 private:
  std::unique_ptr<log::FileLog> fileLog_;
  App* app_ = nullptr;
  int commitToken_ = 0;
};

}  // namespace platform
