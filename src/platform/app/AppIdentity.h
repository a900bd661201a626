#pragma once
// The names a program gives the engine's services: the data folder and the log file are named after
// it, the window shows its title, the device reports its identifier, and its environment variables
// carry its prefix. The engine itself names no program.
#include <string>

namespace platform {

struct AppIdentity {
  std::string name = "app";                    // the data folder ($XDG_DATA_HOME/NAME) and the log (NAME.log)
  std::string displayName = "App";             // the window's title, the device's display name
  std::string appIdentifier = "org.example.app";
  std::string environmentPrefix = "APP";       // PREFIX_DATA_DIR names the data folder, PREFIX_RESOURCES the resources

  std::string LogFileName() const { return name + ".log"; }
  std::string DataDirVariable() const { return environmentPrefix + "_DATA_DIR"; }
  std::string ResourcesVariable() const { return environmentPrefix + "_RESOURCES"; }
};

}  // namespace platform
