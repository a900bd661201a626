#pragma once
// The game's tuning for this run: downloaded once from the configuration host during the loading
// routine, or read from the copy packaged with the game when the build is local, the device is
// offline, or the download fails in any way. Every path ends initialised, because the loading
// routine waits for that without a limit.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/ConfigData.h"
#include "data/EnvironmentType.h"
#include "platform/events/Event.h"
#include "platform/core/Routine.h"

namespace Config {

class GameConfigManager {
 public:
  static constexpr float kDownloadTimeoutSeconds = 5;
  static constexpr const char* kProductionCopy = "Configs/config";
  static constexpr const char* kDevelopmentCopy = "Configs/config_development";

  GameConfigManager();
  // Stops a download still under way: its answer is dropped.
  ~GameConfigManager();
  GameConfigManager(const GameConfigManager&) = delete;
  GameConfigManager& operator=(const GameConfigManager&) = delete;

  // Raised each time a configuration has been taken over.
  platform::Event<> OnConfigLoaded;

  // Starts loading: at once from the packaged copy (Local, or offline), else by a download routine on
  // the run-wide routine host.
  void OnInitialize(std::string gameName, Environment::EnvironmentType environmentType);

  bool IsInitialized() const { return _isInitialized; }
  const std::string& GameVersion() const { return _gameVersion; }
  // The record taken over last; nullptr before.
  std::shared_ptr<Config::ConfigData> ConfigData() const { return _configData; }
  Environment::EnvironmentType environmentType() const { return _environmentType; }

  // Compares the running app version with the configuration's latest one. The flags are only ever set
  // to true, the version string only to the configured target; a version that does not read as a
  // decimal number ends the check silently with what was set so far.
  void IsUpdateAvailable(bool& updateAvailable, bool& updateNecessary, std::string& targetVersionString) const;
  // The same for a given app version and platform.
  static void CheckForUpdate(std::string_view appVersion, const std::optional<LatestVersionData>& latest, bool ios,
                             bool& updateAvailable, bool& updateNecessary, std::string& targetVersionString);

  // The packaged copy of the environment's configuration, in the resources.
  static const char* PackagedCopyPath(Environment::EnvironmentType environmentType);
  // Whether the packaged copy is there, can be read and lists an episode, checked before anything
  // else starts; when not, the run ends with one line naming the file (see platform/app/StartFailure.h).
  static bool PackagedCopyCanStart(Environment::EnvironmentType environmentType);
  // --config FILE: the run plays this file in place of the packaged or downloaded configuration
  // (an operator's tuning, the balance simulator's runs); no request is sent. A file that cannot be
  // read or fails the check is said in one error line and the packaged copy is played.
  static void SetConfigFile(std::optional<std::string> file);

  static std::string ProductionAddress(std::string_view gameName);
  static std::string DevelopmentAddress(std::string_view gameName);

  // Tests only: a time-out a test can afford to wait for.
  void SetDownloadTimeoutForTests(float seconds) { _downloadTimeoutSeconds = seconds; }

 private:
  platform::Routine DownloadRoutine(std::string address);
  // `why` follows the information line when the reason is not the environment or the network.
  void ReadPackagedCopy(std::string_view why = {});
  bool ReadConfigFile(const std::string& file);
  void TakeOver(Config::ConfigData record);
  void UpdateGameVersion(const Config::ConfigData& record);

  std::shared_ptr<Config::ConfigData> _configData;
  Environment::EnvironmentType _environmentType = Environment::EnvironmentType::Production;
  bool _isInitialized = false;
  std::string _gameVersion;
  float _downloadTimeoutSeconds = kDownloadTimeoutSeconds;
  // The download runs on the run-wide routine host and is stopped when this manager goes.
  platform::RoutineHandle _download;
};

}  // namespace Config
