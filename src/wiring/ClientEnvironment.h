#pragma once
// The build's environment as a scene object, and the build-preparation step that puts the analytics
// SDK's configuration files of that environment in place.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/EnvironmentType.h"
#include "platform/core/GameObject.h"

class ClientEnvironment : public platform::Component {
 public:
  // Set per build: the run's environment when the object is made.
  Environment::EnvironmentType EnvironmentType = RunEnvironment();

  // The build's environment unless the command line chose another (--env).
  static Environment::EnvironmentType RunEnvironment();
  static void SetRunEnvironment(std::optional<Environment::EnvironmentType> environmentType);

  // The files the analytics SDK reads, by the name it expects, and where the copies are kept.
  static constexpr const char* kToolsFolder = "Tools/ClientEnvironment";
  static constexpr const char* kAndroidFile = "analytics-android.json";
  static constexpr const char* kIosFile = "analytics-ios.json";
  static constexpr const char* kDesktopFile = "analytics-desktop.json";
  static constexpr const char* kStreamingAssetsFolder = "StreamingAssets";

  // Copies the "dev-" (Local, Development) or "prod-" (Production) files of the tools folder under
  // `dataFolder` to its root, overwriting, and the Android file once more into the streaming-assets
  // folder under the desktop name. Returns the files written; nothing is written when a source is
  // missing (one error line names it), so a half-switched build never happens.
  static std::vector<std::filesystem::path> ChangeClientEnvironment(Environment::EnvironmentType environmentType,
                                                                    const std::filesystem::path& dataFolder);
  static std::string PrefixFor(Environment::EnvironmentType environmentType);
};
