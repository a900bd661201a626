// The real binary started on a data folder whose stored records nest a million arrays deep, against a
// configuration host that answers with the same shape: the run reaches the Game scene, the stored
// text is kept aside byte for byte, and the log holds no stored content.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/storage/Store.h"
#include "support/LoopbackConfigHost.h"
#include "wiring/Splash.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string& MillionDeep() {
  static const std::string text = std::string(1000000, '[') + std::string(1000000, ']');
  return text;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HostileInputRun, DeeplyNestedStoredDataAndConfigurationStartTheGame) {
  platform::log::SetStderrEnabled(false);
  const fs::path data = testing_support::MakeTempFolder("quobble-e2e-hostile");
  testing_support::LoopbackConfigHost host(
      R"({"version":"x:1","episodeConfigs":[{"id":"Chinese","numLevels":)" + MillionDeep() + "}]}");
  const std::string storedGame = R"({"userId":)" + MillionDeep() + "}";
  const std::string storedSettings = R"({"music":)" + MillionDeep() + "}";
  {
    platform::OpenStore(data);
    platform::Store().SetInt(Splash::kUserAgreementKey, 1);
    platform::Store().SetString("game_data", storedGame);
    platform::Store().SetString("settings", storedSettings);
    platform::CloseStore();
  }
  const fs::path binary = fs::path(QUOBBLE_BINARY_DIR) / "quobble";
  std::string command = binary.string();
  for (const char* arg : {"--headless", "--realtime", "--fixed-dt", "0.016", "--frames", "600", "--data-dir"})
    command += std::string(" ") + arg;
  command += " '" + data.string() + "' --config-url-prefix " + host.Prefix() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  EXPECT_EQ(host.requests, 1);
  const std::string logText = ReadFile(data / "quobble.log");
  EXPECT_NE(logText.find("[VeltSceneManager] => loading complete for Game"), std::string::npos) << logText;
  EXPECT_NE(logText.find("Local Config Loaded!"), std::string::npos) << logText;
  EXPECT_NE(logText.find("stored \"game_data\" cannot be read (the text nests arrays and objects deeper than"),
            std::string::npos)
      << logText;
  EXPECT_NE(logText.find("stored \"settings\" cannot be read"), std::string::npos) << logText;
  EXPECT_EQ(logText.find("[[[["), std::string::npos) << "no stored or served content in the log";
  // One line for each: the stored game data, the stored settings, the downloaded configuration.
  int errors = 0;
  for (auto at = logText.find("ERROR"); at != std::string::npos; at = logText.find("ERROR", at + 1)) ++errors;
  EXPECT_EQ(errors, 3) << logText;
  EXPECT_NE(logText.find("the downloaded configuration cannot be read: the text nests"), std::string::npos) << logText;

  platform::OpenStore(data);
  EXPECT_EQ(platform::Store().GetString("game_data_unreadable"), storedGame);
  EXPECT_EQ(platform::Store().GetString("settings_unreadable"), storedSettings);
  EXPECT_NE(platform::Store().GetString("game_data"), storedGame) << "a new game was stored";
  platform::CloseStore();
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
